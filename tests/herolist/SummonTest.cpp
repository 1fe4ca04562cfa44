// Summoning from the hero list against the local server: an accepted summon
// owns the hero at the reply, plays its light and burst, shows the card at the
// burst and rebuilds the tab once the card is confirmed; a refused one and a
// reply without a usable record change nothing and free the button; one summon
// at a time; the souls a button lacks; a reply that finds the list gone.
#include "HeroListFixture.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/anim/Armature.h"
#include "util/PopupHooks.h"

namespace herolist_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

PlayerState summonState() {
    PlayerState s;
    s.heroes = {heroRecord(101, 12, 100), heroRecord(104, 8, 90), heroRecord(107, 8, 95)};
    s.goods = {{50102, 30}, {50105, 35}, {50108, 29}};
    return s;
}

class SummonTest : public HeroScreensTest {
protected:
    void SetUp() override {
        HeroScreensTest::SetUp();
        load(summonState());
        g_managerguide = std::make_unique<StepGuide>();
        open(g_enum_scene_id::GENERALS_LIST);
        listScene = game->runningScene();
    }
    StepGuide& guide() { return static_cast<StepGuide&>(*g_managerguide); }
    // The summon button of the k-th row to summon (102, 105, 108 in soul order).
    void pressSummon(int k) { tapNth("Button_can_summon", k); }
    bool serverOwns(int heroId) {
        bool owned = false;
        game->server().updateAccount(
            keys.userId, [&](devserver::Account& a) { owned = a.player["heros"].contains(std::to_string(heroId)); });
        return owned;
    }
    int serverHolds(int goodId) {
        int n = 0;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) {
            const Json& props = a.player["props"];
            if (props.contains(std::to_string(goodId))) n = props[std::to_string(goodId)]["num"].get<int>();
        });
        return n;
    }
    static bool animationUp() {
        auto light = engine::nodeCast<engine::Armature>(root()->getChildByTag(1));
        return light && light->getArmatureName() == "choujiangguang";
    }
    engine::Scene* listScene = nullptr;
};

TEST_F(SummonTest, AnAcceptedSummonOwnsTheHeroAtTheReplyAndRebuildsTheTabOnceTheCardIsConfirmed) {
    pressSummon(1);
    untilAnswered();
    // In the frame of the reply: the hero is owned and its souls are gone, the card not yet confirmed.
    EXPECT_EQ(requestsOf("summonHero").size(), 1u);
    EXPECT_EQ(requestsOf("summonHero")[0]["heroId"], 102);
    EXPECT_EQ(held(50102), 0);
    ASSERT_TRUE(g_managerweapon->getObjectWeaponWidthId(102));
    EXPECT_EQ(g_managerweapon->getObjectWeaponWidthId(102)->getLevelCurrent(), 1);
    EXPECT_TRUE(animationUp());
    EXPECT_FALSE(find("sure")) << "the card waits for the burst";
    EXPECT_TRUE(serverOwns(102));
    EXPECT_EQ(serverHolds(50102), 0);

    game->audio().clear();
    game->runFor(1.0); // the burst's "baozha"
    ASSERT_TRUE(find("sure"));
    bool sound = false;
    for (const auto& r : game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect))
        sound = sound || r.file == "res/sound/good_wujiang.mp3";
    EXPECT_TRUE(sound);
    EXPECT_EQ(rowIds().front(), 101) << "the rows stay as they were until the card is confirmed";
    EXPECT_THAT(rowIds(), Contains(-102));

    guide().steps.clear();
    run("tap sure");
    game->runFor(0.1);
    // The new hero stands among the owned at its place in the level order; the rest re-sort by their souls.
    EXPECT_THAT(rowIds(), ElementsAreArray({101, 107, 104, 102, 0, -105, -108, -112, -111, -110, -109, -106, -103}));
    EXPECT_FALSE(animationUp());
    EXPECT_FALSE(find("sure"));
    EXPECT_THAT(guide().steps, ElementsAre(listScene)) << "the card's sure hands the tutorial the list's scene";
}

TEST_F(SummonTest, ARefusedSummonKeepsTheSoulsAndTheButtonAnswersAtOnce) {
    game->server().scriptFault("summonHero", devserver::Fault::refuse(8000), 1);
    pressSummon(1);
    untilAnswered();
    EXPECT_THAT(toasts(), Contains("将魂不足，无法召唤武将"));
    EXPECT_EQ(held(50102), 30);
    EXPECT_FALSE(g_managerweapon->getObjectWeaponWidthId(102));
    EXPECT_FALSE(animationUp());
    game->runFor(1.2); // the toast goes
    pressSummon(1);
    untilAnswered();
    EXPECT_EQ(requestsOf("summonHero").size(), 2u) << "no ten seconds' wait after a refusal";
}

TEST_F(SummonTest, AReplyWithoutAUsableRecordOfTheHeroChangesNothing) {
    struct ReplyCase {
        const char* what;
        Json reply;
    };
    const std::vector<ReplyCase> cases = {
        {"no record", Json::object()},
        {"a record that is no object", Json{{"hero", 5}}},
        {"the record of another hero", Json{{"hero", heroRecord(105, 1, 66)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->server().registerWord(
            "summonHero", [reply = c.reply](devserver::RequestContext&) { return reply; }, true);
        log.clear();
        const std::size_t before = requestsOf("summonHero").size();
        pressSummon(1);
        untilAnswered();
        EXPECT_EQ(held(50102), 30);
        EXPECT_EQ(held(50105), 35);
        EXPECT_FALSE(g_managerweapon->getObjectWeaponWidthId(102));
        EXPECT_FALSE(g_managerweapon->getObjectWeaponWidthId(105));
        EXPECT_FALSE(animationUp());
        game->runFor(1.0);
        EXPECT_FALSE(find("sure"));
        EXPECT_TRUE(logged("carries no record of hero 102"));
        pressSummon(1);
        untilAnswered();
        EXPECT_EQ(requestsOf("summonHero").size(), before + 2) << "the button is free again";
    }
}

TEST_F(SummonTest, OneSummonIsOnItsWayAtATime) {
    std::function<void()> summon;
    bool callOk = false;
    popupHooks().showSummonInfo = [&](engine::Node*, const std::shared_ptr<BaseGenerals>&, int,
                                      std::function<void()> fn, bool ok) {
        summon = std::move(fn);
        callOk = ok;
        return PopupLayer{engine::Layer::create(), nullptr};
    };
    game->server().scriptFault("summonHero", devserver::Fault::delay(200), 1);
    tapNth("State_bar", 4); // the first row to summon: 102, below the three owned
    ASSERT_TRUE(summon);
    EXPECT_TRUE(callOk);
    // The pop-up's button acts on every release while it shrinks, and the row's own button has its own guard.
    summon();
    summon();
    pressSummon(1);
    untilAnswered();
    EXPECT_EQ(requestsOf("summonHero").size(), 1u);
    popupHooks().showSummonInfo = nullptr;
}

TEST_F(SummonTest, WithoutTheSummonInformationARowTapOnlyLetsTheRowsAnswerAgain) {
    popupHooks().showSummonInfo = nullptr;
    tapNth("State_bar", 4);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
    tapNth("State_bar", 1); // at once: an owned row's details
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_DETAILS);
}

TEST_F(SummonTest, TooFewSoulsToastAndSendNothing) {
    heroList()->jumpToItem(6); // three owned, the separator, 102, 105, then 108 with 29 of 30
    pressSummon(3);
    EXPECT_THAT(toasts(), ElementsAre("将魂不足，无法召唤武将。"));
    game->frames(2);
    EXPECT_TRUE(requestsOf("summonHero").empty());
    game->runFor(1.2);
    pressSummon(3);
    EXPECT_EQ(toasts().size(), 1u) << "the stamp was cleared, so the press was taken again";
}

TEST_F(SummonTest, AReplyThatFindsTheListGoneStillOwnsTheHero) {
    game->server().scriptFault("summonHero", devserver::Fault::delay(300), 1);
    pressSummon(1);
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    untilAnswered();
    game->runFor(1.0);
    EXPECT_EQ(held(50102), 0);
    EXPECT_TRUE(g_managerweapon->getObjectWeaponWidthId(102));
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_FALSE(find("sure"));
}

} // namespace
} // namespace herolist_test
