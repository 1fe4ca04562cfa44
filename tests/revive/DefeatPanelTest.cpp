// The defeat panel over a lost battle: the retry's request by kind and its reply
// completed from the lost battle's data, a refused retry (by the server or by the
// start check) bringing the panel back, the dragon battle without a retry, fight
// again and back excluding each other, and the hero-list shortcuts that report
// nothing and leave no battle behind in the history. The server is answered in
// process; the retry's battle start is recorded.
#include <gmock/gmock.h>

#include "SceneSequence.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"
#include "engine/ui/LayoutReader.h"
#include "login/LoginFixture.h"
#include "manager/ManagerFightConfig.h"
#include "scene/Failure.h"

namespace revive_test {
namespace {

using engine::Json;

// Each call builds a new object, because open() writes the back callback into the data and some
// tests add to it. The numbers differ from one another and from the replies (history_id 31 here,
// 32 there), so a field that was swapped or kept from the wrong side shows up in a comparison.
std::shared_ptr<BattleStartData> lostCampaign() {
    auto d = std::make_shared<BattleStartData>();
    d->battleid = 10101;
    d->history_id = 31;
    d->stage_id = 101;
    d->battle_scene = "battle_bg_1";
    d->stamina = 5;
    d->lose_stamina = 1;
    d->monster_normal_gold = 10;
    d->monster_boss_gold = 50;
    d->exp_award = 8;
    d->bElite = true;
    d->defaultBattle = true;
    return d;
}
// An activity battle is known by its record_id and has no history_id. Stamina, scene and
// experience stay as in lostCampaign(), while both gold values change, so the two cases cannot
// pass on the same constants.
std::shared_ptr<BattleStartData> lostActivity() {
    auto d = lostCampaign();
    d->history_id.reset();
    d->record_id = 44;
    d->bElite = false;
    d->battleid = 20203;
    d->stage_id = 2;
    d->activities = true;
    d->countries = 3;
    d->defaultBattle = false;
    d->monster_normal_gold = 17;
    d->monster_boss_gold = 90;
    return d;
}

class DefeatPanelTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The login has to come before the responder is replaced: from then on any request gets
        // the canned reply and lands in sent.
        registerAndEnter("defeat01", "pass01");
        engine::HttpClient::getInstance().setResponder([this](const std::string& url, const std::string& body) {
            const std::string word = url.substr(url.rfind('/') + 1);
            engine::HttpResponse r{true, 200, R"({"status":200})", ""};
            // The first five characters of the body stand before the encoded JSON and are cut off
            // before decoding.
            Json b = Json::parse(engine::formDecode(body.substr(5)));
            // These keys are dropped so that the tests can compare the rest of the body as a
            // whole.
            for (const char* k : {"userId", "token", "v"}) b.erase(k);
            sent.push_back({word, b});
            // The reply is read when the request arrives, so a test may change it between two
            // taps.
            r.body = reply.dump();
            return r;
        });
        // Takes the place of the real battle start: it keeps the completed data and answers with
        // startAccepted, so the tests can refuse a start without loading a battle.
        Failure::setRetryStarter([this](const std::shared_ptr<BattleStartData>& data, const std::shared_ptr<LoadingFight>&) {
            started.push_back(data);
            return startAccepted;
        });
    }
    void TearDown() override {
        // The responder and the starter both capture this fixture and are held outside it, so they
        // must be cleared before it is destroyed.
        engine::HttpClient::getInstance().setResponder(nullptr);
        Failure::setRetryStarter(nullptr);
        panel.reset();
        LoginTest::TearDown();
    }
    void open(std::shared_ptr<BattleStartData> data) {
        // Back is only counted and changes no scene. The callback goes into the caller's own
        // object, so a test's lost data has fun set after this call.
        data->fun = [this] { ++backs; };
        panel = Failure::create();
        engine::Director::getInstance().getRunningScene()->addChild(panel->showInfo(data), 100);
    }
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    void tap(const std::string& name) { ASSERT_TRUE(game->tap(name)) << game->lastError(); }
    // Past the repeat guard of a button pressed a moment ago.
    void later() { game->advanceClock(5); }
    // Gives the request, its reply and whatever the reply sets off a few frames to run. Checks
    // that nothing was sent call it too, so that a late request would be seen.
    void answer() {
        for (int i = 0; i < 5; ++i) game->frames(1);
    }
    engine::ui::WidgetPtr widget(const std::string& name) {
        return engine::ui::Helper::seekWidgetByName(panel->widget, name);
    }

    struct Sent {
        std::string word;
        Json body;
    };
    std::vector<Sent> sent;
    // By default a campaign retry is accepted, with a history_id that differs from the lost
    // battle's 31.
    Json reply = {{"status", 200}, {"monsters", {{{"id", 1001}, {"props", Json::array()}}}}, {"history_id", 32}};
    bool startAccepted = true;
    std::vector<std::shared_ptr<BattleStartData>> started;
    std::shared_ptr<Failure> panel;
    int backs = 0;
};

TEST_F(DefeatPanelTest, FightAgainSendsTheBattleStartOfTheLostBattlesKindWithoutHireKeys) {
    // The current set is read from the manager instead of being assumed, since both requests carry
    // it as curSet.
    const int set = ManagerFightConfig::getInstance().getCurrentFightIndex();
    const struct {
        const char* what;
        std::shared_ptr<BattleStartData> lost;
        const char* word;
        Json body;
    } cases[] = {
        {"campaign", lostCampaign(), "userDoBattle", {{"battleId", 10101}, {"xinshou", 0}, {"curSet", set}}},
        {"activity", lostActivity(), "userDoActivity", {{"battleId", 20203}, {"curSet", set}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the record starts empty for each.
        sent.clear();
        open(c.lost);
        tap("try_again");
        // Checked before answer(), so the hiding cannot be the work of the reply.
        EXPECT_FALSE(panel->layer->isVisible()) << "the panel goes when the request goes out";
        answer();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].word, c.word);
        // The whole body is compared, so an extra key fails as surely as a missing one; that is
        // what rules out the hire keys.
        EXPECT_EQ(sent[0].body, c.body) << sent[0].body.dump();
        // Taps go by widget name, and the next case opens another panel with a try_again of its
        // own.
        panel->layer->removeFromParent();
    }
}

TEST_F(DefeatPanelTest, AnAcceptedRetryStartsFromTheReplyWithTheLostBattlesKeys) {
    const struct {
        const char* what;
        std::shared_ptr<BattleStartData> lost;
        Json reply;
    } cases[] = {
        {"campaign", lostCampaign(), {{"status", 200}, {"monsters", {{{"id", 1001}}}}, {"history_id", 32}}},
        {"activity", lostActivity(), {{"status", 200}, {"monsters", {{{"id", 1001}}}}, {"record_id", 45}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        reply = c.reply;
        open(c.lost);
        tap("try_again");
        answer();
        ASSERT_EQ(started.size(), 1u);
        const BattleStartData& d = *started[0];
        const BattleStartData& lost = *c.lost;
        // The identity of the new battle comes from the reply: 32 for the campaign instead of the
        // lost 31, and for the activity no history_id but record_id 45 instead of 44.
        EXPECT_EQ(d.history_id, c.reply.contains("history_id") ? std::optional<long long>(32) : std::nullopt);
        EXPECT_EQ(d.record_id, c.reply.contains("record_id") ? std::optional<long long>(45) : std::nullopt);
        // Must be fatal, as the next line dereferences the monsters.
        ASSERT_TRUE(d.monsters);
        EXPECT_EQ(d.monsters->size(), 1u);
        EXPECT_EQ(d.battleid, lost.battleid);
        EXPECT_EQ(d.stage_id, lost.stage_id);
        EXPECT_EQ(d.battle_scene, lost.battle_scene);
        EXPECT_EQ(d.stamina, lost.stamina);
        EXPECT_EQ(d.lose_stamina, lost.lose_stamina);
        EXPECT_EQ(d.monster_normal_gold, lost.monster_normal_gold);
        EXPECT_EQ(d.monster_boss_gold, lost.monster_boss_gold);
        EXPECT_EQ(d.exp_award, lost.exp_award);
        EXPECT_EQ(d.defaultBattle, lost.defaultBattle);
        EXPECT_EQ(d.activities, lost.activities);
        // Only an activity hands countries on; for the campaign the field must stay empty.
        EXPECT_EQ(d.countries, lost.activities ? lost.countries : std::nullopt);
        EXPECT_EQ(d.bElite, lost.activities ? false : lost.bElite);
        // Gold is the one amount taken from the player's present state, not from the lost battle.
        EXPECT_EQ(d.gold, double(UserData::getInstance().getUserGold()));
        EXPECT_FALSE(d.fun) << "the new battle makes its own way back";
        panel->layer->removeFromParent();
    }
}

// A retry can fail at two points. A server refusal never reaches the starter, so started stays
// empty; a refused start check comes after an accepted reply, so the starter has been called once.
TEST_F(DefeatPanelTest, ARefusedRetryBringsThePanelBackWithBothButtonsFree) {
    const struct {
        const char* what;
        Json reply;
        bool startAccepted;
        size_t starts;
    } cases[] = {
        {"refused by the server", {{"status", 500}, {"msg", 4012}}, true, 0},
        {"refused by the start check", {{"status", 200}, {"monsters", Json::array()}, {"history_id", 32}}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        started.clear();
        reply = c.reply;
        startAccepted = c.startAccepted;
        backs = 0;
        open(lostCampaign());
        tap("try_again");
        answer();
        EXPECT_EQ(started.size(), c.starts);
        // The toast is expected for the server's refusal only, since the recorded starter shows
        // none itself.
        if (c.starts == 0) {
            EXPECT_THAT(toasts(), testing::Not(testing::IsEmpty())) << "the refusal's toast";
        }
        EXPECT_TRUE(panel->layer->isVisible());
        EXPECT_FALSE(panel->isTryAgainPressed());
        game->runFor(4); // the toast goes
        // The refusing reply and startAccepted are still in force, so this second try is refused
        // as well and the panel returns once more for the back tap below.
        tap("try_again");
        answer();
        EXPECT_EQ(sent.size(), 2u) << "fight again works again at once";
        game->runFor(4);
        tap("returns_the_level");
        EXPECT_EQ(backs, 1) << "and so does back";
        panel->layer->removeFromParent();
    }
}

TEST_F(DefeatPanelTest, FightAgainAndBackExcludeEachOtherAndBackActsOnce) {
    reply = {{"status", 200}, {"monsters", {{{"id", 1001}}}}, {"history_id", 32}};
    startAccepted = true;
    open(lostCampaign());
    tap("returns_the_level");
    EXPECT_EQ(backs, 1);
    // Without this wait the button's repeat guard could swallow the second tap, and the test would
    // not reach the panel's own rule.
    later();
    tap("returns_the_level");
    tap("try_again");
    answer();
    EXPECT_EQ(backs, 1) << "a second back would report the loss again";
    EXPECT_TRUE(sent.empty()) << "no retry after back";

    // The other way round: the hidden panel takes no touch, and the call itself is refused.
    open(lostCampaign());
    // The first half left one back in the counter; sent is still empty and needs no reset.
    backs = 0;
    tap("try_again");
    panel->onBack(nullptr);
    answer();
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(DefeatPanelTest, ADragonBattleHasNoRetry) {
    auto lost = lostCampaign();
    // The campaign data with these two records set stands for the dragon battle.
    lost->monster = BattleStartRecord{8001};
    lost->bailong = BattleStartRecord{8001};
    open(lost);
    EXPECT_FALSE(widget("try_again")->isBright());
    EXPECT_FALSE(widget("try_again")->acceptsTouches());
    // Calls the handler directly, so its own refusal is tested and not just the disabled button.
    panel->onTryAgain(widget("try_again").get());
    answer();
    EXPECT_TRUE(sent.empty());
    tap("returns_the_level");
    EXPECT_EQ(backs, 1);
}

TEST_F(DefeatPanelTest, AShortcutReportsNothingAndBackFromTheHeroListPassesTheBattleBy) {
    g_scenesequence->removeAll();
    g_scenesequence->addScene(g_enum_scene_id::DAILYTASK_SCENE, {});
    g_scenesequence->addScene(g_enum_scene_id::GAME_BATTLE_SCENE, {});
    open(lostCampaign());
    // Read after the panel is open, so only what the shortcut does can change it.
    const long long stamina = UserData::getInstance().getUserStamina();
    tap("butten_3");
    answer();
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
    EXPECT_TRUE(sent.empty()) << "no loss reported";
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(UserData::getInstance().getUserStamina(), stamina);
    for (const auto& e : g_scenesequence->entries())
        EXPECT_NE(e.id, g_enum_scene_id::GAME_BATTLE_SCENE);
    // Going back from the hero list must land on the daily tasks, the entry that stood below the
    // battle.
    g_scenesequence->showLastScene();
    answer();
    EXPECT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
}

TEST_F(DefeatPanelTest, BackOverAnOldBattleEntryNeverShowsABattleScene) {
    g_scenesequence->removeAll();
    g_scenesequence->addScene(g_enum_scene_id::DAILYTASK_SCENE, {});
    g_scenesequence->addScene(g_enum_scene_id::GAME_BATTLE_SCENE, {});
    // The battle entry now lies between two others, put there by hand, so showLastScene() itself
    // has to step over it.
    g_scenesequence->addScene(g_enum_scene_id::GENERALS_LIST, {});
    g_scenesequence->showLastScene();
    answer();
    EXPECT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
}

TEST_F(DefeatPanelTest, AShortcutAfterBackDoesNothing) {
    open(lostCampaign());
    const int before = sceneId();
    tap("returns_the_level");
    // Waits out the repeat guard, so that the panel and not the guard has to stop the shortcut.
    later();
    tap("butten_1");
    answer();
    EXPECT_EQ(backs, 1);
    // Back's callback only counts, so a changed scene could come only from the shortcut.
    EXPECT_EQ(sceneId(), before);
}

} // namespace
} // namespace revive_test
