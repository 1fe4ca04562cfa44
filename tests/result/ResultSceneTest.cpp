// The result scene for a new player at home: what it shows at once and after
// its count-ups, the hero rows with their level-ups and the roster applied,
// the merged drops, the details pop-up and where next leads.
#include <gmock/gmock.h>

#include <algorithm>

#include "base/BaseGenerals.h"
#include "base/RewardBundle.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "login/LoginFixture.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BaiLong.h"
#include "ui/battle/BattleResult.h"

namespace result_test {
namespace {

using engine::Json;

// Claims that a guide is running whenever it is asked, which sends the next button down its guide
// branch. Steps are counted instead of carried out, so the scene stays where it was.
class RecordingGuide : public ManagerGuide {
public:
    bool isGuideDoing() const override { return true; }
    void nextGuideStep(engine::Node* root, const SceneValue&) override {
        ++steps;
        // Sticky: one step with a root is enough to keep it true, even if later steps pass null.
        rootGiven = rootGiven || root != nullptr;
    }
    int steps = 0;
    bool rootGiven = false;
};

class ResultSceneTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("result01", "pass01");
        auto owned = ManagerWeapon::getInstance().getAllPlayerHeroList(0);
        // Three heroes are the least these tests need, and a failed ASSERT in SetUp keeps the test
        // body from running with a short list.
        ASSERT_TRUE(owned && owned->size() >= 3);
        // These are the roster's own objects, not copies, so a level the scene applies to the
        // roster can be read through them.
        for (size_t i = 0; i < 3; ++i) heroes.push_back((*owned)[i]);
    }
    // Fills slots 0 to 2 and leaves the fourth empty with nobody hired, so a test that needs a
    // hired hero sets both the slot and its index.
    std::shared_ptr<BattleResultData> data() {
        auto d = std::make_shared<BattleResultData>();
        d->star = 3;
        for (size_t i = 0; i < heroes.size(); ++i) d->generals[i] = heroes[i];
        return d;
    }
    Json record(const std::shared_ptr<BaseGenerals>& h, int level, long long exp) {
        return {{"heroid", h->getId()}, {"level", level}, {"exp", exp}};
    }
    void TearDown() override {
        // The registered factory captures this fixture, so it must be cleared before the fixture
        // is gone.
        registerSceneFactory(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, nullptr);
        LoginTest::TearDown();
    }
    // Opened through the switcher, as the settlement opens it; the screen object is kept for the test.
    std::shared_ptr<BattleResult> open(const std::shared_ptr<BattleResultData>& d) {
        // Wraps the real makeScreen, so the scene is built as usual and the test merely keeps a
        // pointer to it. The static cast holds because makeScreen is BattleResult's own.
        registerSceneFactory(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, [this](const SceneValue& v) {
            ScreenResult made = BattleResult::makeScreen(v);
            screen = std::static_pointer_cast<BattleResult>(made.screen);
            return made;
        });
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, d);
        game->frames(2);
        return screen;
    }
    static std::string text(const engine::NodePtr& root, const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(root, name));
        return t ? t->getString() : "<none>";
    }
    // Counts from the last clearing of the audio records, so a test that wants an exact number
    // clears them before it opens the scene.
    int effectsPlayed(const std::string& sound) {
        auto played = game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect);
        return int(std::count_if(played.begin(), played.end(), [&](const engine::AudioRecord& r) {
            return r.file.find(sound + ".mp3") != std::string::npos;
        }));
    }

    std::vector<std::shared_ptr<BaseGenerals>> heroes;
    std::shared_ptr<BattleResult> screen;
};

TEST_F(ResultSceneTest, RewardsStarsAndLevelAreShownAndCountedUp) {
    const struct {
        const char* what;
        long long gold, exp;
        int stars;
    } cases[] = {
        {"a reward of 10 or less is shown at once and never counts", 10, 3, 1},
        {"larger rewards count up to the reward", 500, 240, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = data();
        d->rewardGold = c.gold;
        d->rewardExp = c.exp;
        d->star = c.stars;
        auto shown = open(d);
        ASSERT_TRUE(shown);
        EXPECT_EQ(text(shown->widget, "player_level"),
                  std::to_string(g_manageruserdata->getUserData().getUserLevel()));
        // Before the first tick even a large reward stands there in full; the count-up then drops
        // it to a small number and climbs back.
        EXPECT_EQ(text(shown->widget, "coin"), std::to_string(c.gold));
        game->runFor(0.15);
        if (c.gold <= 10) {
            EXPECT_EQ(text(shown->widget, "coin"), std::to_string(c.gold));
            EXPECT_EQ(text(shown->widget, "player_exp"), std::to_string(c.exp));
        } else {
            // The first tick writes 10 plus a tenth of the target: 10 + 500 / 10 = 60. The 0.15
            // seconds must cover that tick and not the next, so a change of the tick length has to
            // change this wait.
            EXPECT_EQ(text(shown->widget, "coin"), std::to_string(10 + c.gold / 10));
        }
        // Long enough for the whole climb, which must end on the exact reward and not on a rounded
        // step.
        game->runFor(2);
        EXPECT_EQ(text(shown->widget, "coin"), std::to_string(c.gold));
        EXPECT_EQ(text(shown->widget, "player_exp"), std::to_string(c.exp));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(engine::ui::Helper::seekWidgetByName(shown->widget, "star_" + std::to_string(i))->isVisible(),
                      i <= c.stars);
    }
}

TEST_F(ResultSceneTest, HeroRowsLevelUpOncePerLevelAndTheRosterTakesTheRecords) {
    auto d = data();
    // Both levels are read before the scene opens, because opening writes the records into these
    // same hero objects.
    const int start = heroes[0]->getLevelCurrent();
    const int lowerFrom = heroes[2]->getLevelCurrent();
    // Hero 1 gains three levels; hero 2 has no record; hero 3 is hired (slot 4 holds it) and also
    // has a record in slot 3; a record for a hero not in the battle shows nothing.
    d->generals[3] = heroes[2];
    // Slot 3 counts from 0 and is the fourth place. Hero 3 now stands in slots 2 and 3, and
    // marking the latter as hired leaves one row, for the player's own slot.
    d->hiredSlot = 3;
    d->generals_data = {record(heroes[0], start + 3, 0), {{"heroid", 999999}, {"level", 5}},
                        record(heroes[2], lowerFrom, 0)};
    // Drops sounds from the login and the home page, so the level-up count starts at zero.
    game->audio().clear();
    auto shown = open(d);
    ASSERT_TRUE(shown);
    // Three records give two rows: id 999999 matches no hero in the battle and is skipped, and the
    // rest keep the order of the records.
    ASSERT_EQ(shown->getRows().size(), 2u);
    EXPECT_EQ(shown->getRows()[0].hero, heroes[0]);
    EXPECT_EQ(shown->getRows()[1].hero, heroes[2]);
    // The roster holds the new level at once; the row shows the old one until its bar climbs.
    EXPECT_EQ(heroes[0]->getLevelCurrent(), start + 3);
    EXPECT_EQ(text(shown->getRows()[0].widget, "hero_level_1"), std::to_string(start));
    EXPECT_GT(shown->getRows()[0].gainedExp, 0);

    game->runFor(10); // about 400 % of bar at 1 % a frame
    EXPECT_EQ(shown->getRows()[0].levelUps, 3);
    // Each level-up adds one child to this node, so three levels leave three.
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName(shown->getRows()[0].widget, "Point_1")->getChildrenCount(), 3u);
    EXPECT_EQ(text(shown->getRows()[0].widget, "hero_level_1"), std::to_string(start + 3));
    // Hero 3's record repeats the level it already had, so its bar may move but never passes a
    // level.
    EXPECT_EQ(shown->getRows()[1].levelUps, 0);
    EXPECT_EQ(effectsPlayed("level_up"), 3);
    EXPECT_EQ(text(shown->getRows()[0].widget, "hero_exp_1"), std::to_string(shown->getRows()[0].gainedExp));
    // Settled bars never level up again.
    game->runFor(5);
    // Another five seconds with the bars at rest: the scene goes on updating, and a bar that
    // wrapped again would raise this count.
    EXPECT_EQ(effectsPlayed("level_up"), 3);
}

TEST_F(ResultSceneTest, DropsAreMergedWithTheirCounts) {
    auto d = data();
    // Each call makes a new good object, so equal drops can be matched by their id but not by
    // pointer.
    auto piece = [](int id) { return ResultGood{createRewardGood(id, 1), 1}; };
    // Good 20111 falls twice in two groups and 40211 once and then twice in one group, which makes
    // counts of 2 and 3. The empty-handed order of first appearance puts 20111 in front.
    d->rewardGoods = {{piece(20111), piece(40211)}, {piece(20111)}, {piece(40211), piece(40211)}};
    auto shown = open(d);
    ASSERT_TRUE(shown);
    auto drops = std::dynamic_pointer_cast<engine::ui::ListView>(
        engine::ui::Helper::seekWidgetByName(shown->widget, "drop_list"));
    ASSERT_TRUE(drops);
    ASSERT_EQ(drops->getItems().size(), 2u);
    EXPECT_EQ(text(drops->getItems()[0], "num_icon_1"), "2");
    EXPECT_EQ(text(drops->getItems()[1], "num_icon_5"), "3");
    // The fragment's picture is cut by the goods mask.
    EXPECT_TRUE(drops->getItems()[1]->findChildByNameRecursive("equip_icon"));
}

TEST_F(ResultSceneTest, DetailsShowTheScoreWithTheRevivesMinusSign) {
    const struct {
        const char* what;
        long long total, revives;
        const char* shownTotal;
        bool minus;
    } cases[] = {
        {"a negative total shows 0, one revive the minus", -200, 1, "0", true},
        {"a total of 0 shows 0, no revive no minus", 0, 0, "0", false},
        {"a positive total", 1234, 0, "1234", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = data();
        d->battleDelailed.totalScord = c.total;
        d->battleDelailed.resurrectionTimes = c.revives;
        // One revive makes 300, the same factor the case's minus sign stands for; with no revive
        // it is 0 and the sign must be hidden.
        d->battleDelailed.resurrectionScore = 300 * c.revives;
        d->battleDelailed.useTime = 75;
        open(d);
        run("tap battle_detail");
        game->frames(2);
        // The total is cut off at 0 for display: -200 is shown as "0", while 1234 passes
        // unchanged.
        EXPECT_EQ(textOf("total_score"), c.shownTotal);
        EXPECT_EQ(textOf("clear_time"), "75");
        EXPECT_EQ(textOf("parry_total_fuhuo"), std::to_string(c.revives));
        EXPECT_EQ(visibleWidget("jianhao") != nullptr, c.minus);
        EXPECT_FALSE(visibleWidget("highscore_update"));
        run("tap back_bt");
        game->frames(3);
        // The pop-up must really be gone, as the next case opens the scene again and looks its
        // widgets up by the same names.
        EXPECT_FALSE(visibleWidget("clear_time"));
    }
}

TEST_F(ResultSceneTest, NextLeadsToTheDragonBackFromTheBattleOrOnlyOnInTheGuide) {
    const struct {
        const char* what;
        bool guide, dragon;
        int scene, guideSteps;
    } cases[] = {
        {"a running guide only advances, even with a dragon", true, true, g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, 1},
        {"a granted dragon opens its encounter", false, true, g_enum_scene_id::NBBOSS_ENTER_SCENE, 0},
        // No battle list in the history: the way back from a battle is the home page.
        {"otherwise the way back from a battle", false, false, g_enum_scene_id::HOME_PAGE_SCENE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = data();
        // Without a dragon the field keeps its default, and that is what sends the next button on
        // to the way back.
        if (c.dragon) d->bailong = Json{{"monster", {{"id", 8001}}}, {"record", {{"id", 7}}}};
        open(d);
        RecordingGuide* guide = nullptr;
        if (c.guide) {
            auto owned = std::make_unique<RecordingGuide>();
            guide = owned.get();
            // Installed after the scene has opened, so a step taken during opening cannot be
            // counted and the one expected step comes from the tap.
            g_managerguide = std::move(owned);
        }
        run("tap settlement_nextpage");
        settle();
        game->frames(3);
        // The first case has both a guide and a dragon and must stay on the result scene, which
        // shows that the guide is asked before the dragon.
        EXPECT_EQ(sceneId(), c.scene);
        if (guide) {
            EXPECT_EQ(guide->steps, c.guideSteps);
            EXPECT_FALSE(guide->rootGiven) << "the result's scene goes with the step a guide takes from it";
        }
        // Ends the guide so that the next case is not held on the result scene by it. The raw
        // pointer must not be used after this.
        ManagerGuide::clear();
    }
}

} // namespace
} // namespace result_test
