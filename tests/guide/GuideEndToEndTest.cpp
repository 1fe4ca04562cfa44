// A new player through the real client and the local server, as far as the
// screens that exist take him: register, log in, the loading screen, the home
// page; guide 1001 starts there and the tutorial battle opens behind its loading
// screen without a start request. A logout inside the tutorial battle and a new
// login of the same account: the home page, then the battle again from step 1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "engine/Director.h"
#include "engine/ui/TextField.h"
#include "login/LoginFixture.h"
#include "manager/ManagerGuide.h"
#include "SceneSwitcher.h"
#include "base/BaseGuide.h"
#include "http/HttpJson.h"
#include "scene/BattleStageScene.h"
#include "support/TutorialPlayer.h"

namespace guide_test {
namespace {

class GuideEndToEnd : public login_test::LoginTest {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.newPlayerGuide = "000000000";
        return o;
    }
    void TearDown() override {
        ManagerGuide::b_guide_close = false;
        login_test::LoginTest::TearDown();
    }
    int wordCount(const std::string& word) const {
        int n = 0;
        for (const auto& w : game->requestWords())
            n += w == word;
        return n;
    }
    // Frames (a little real time apart, so that replies land) until the tutorial battle runs.
    bool untilTutorialBattle() {
        for (int i = 0; i < 600; ++i) {
            if (sceneId() == g_enum_scene_id::GAME_BATTLE_SCENE) return true;
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(GuideEndToEnd, ANewPlayersFirstLoginStartsTheTutorialBattleFromTheHomePage) {
    openLoginPanel();
    fillRegister("fight01", "pass01", "pass01");
    run("tap registration_bt_land");
    ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts()) << " scene " << sceneId() << " words "
                                      << testing::PrintToString(game->requestWords());
    ASSERT_TRUE(untilTutorialBattle()) << "scene " << sceneId();
    ASSERT_TRUE(game->run("expect-guide 1001 1")) << game->lastError();
    EXPECT_NE(find(LoadingFight::kLayerName), nullptr) << "the battle opens behind its loading screen";
    settle();
    EXPECT_EQ(wordCount("userDoBattle"), 0);
    EXPECT_EQ(wordCount("setGuide"), 0);
    EXPECT_FALSE(game->run("expect-guide none"));
}

TEST_F(GuideEndToEnd, ALoginAfterALogoutInTheTutorialBattleStartsItAgainFromItsFirstStep) {
    openLoginPanel();
    fillRegister("fight02", "pass02", "pass02");
    run("tap registration_bt_land");
    ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts());
    ASSERT_TRUE(untilTutorialBattle());
    // Deep in the battle's script when the session ends.
    for (int i = 0; i < 3; ++i)
        g_managerguide->nextGuideStep(nullptr);
    ASSERT_FALSE(game->run("expect-guide 1001 1"));

    // The account logged in elsewhere: the next heartbeat is refused and the player is sent to the title.
    game->server().scriptFault("heartbeat", devserver::Fault::refuse(4004), 1);
    for (int i = 0; i < 200 && sceneId() != -1; ++i) {
        game->runFor(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(sceneId(), -1) << "the title";

    run("touch 360 1150");
    game->runFor(0.4);
    // The panel remembers the account: cleared, then typed as the player would.
    for (const char* field : {"TextField_zh_lan", "TextField_mm_land"}) {
        auto* f = dynamic_cast<engine::ui::TextField*>(visibleWidget(field));
        ASSERT_NE(f, nullptr) << field;
        while (f->getStringLength() > 0)
            f->deleteBackward();
    }
    typeLogin("fight02", "pass02");
    run("tap Button_land");
    ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts());
    ASSERT_TRUE(untilTutorialBattle()) << "never a loading screen that stays";
    EXPECT_TRUE(game->run("expect-guide 1001 1")) << game->lastError();
}

// The script commands a tutorial script is built of: each fails, naming what it found, instead of hanging or
// tapping past its bound; the lock check tells the freed control from a locked one.
TEST_F(GuideEndToEnd, TheGuideScriptCommandsStopAtTheirBoundsAndSayWhatTheyFound) {
    openLoginPanel();
    fillRegister("fight04", "pass04", "pass04");
    run("tap registration_bt_land");
    ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts());
    ASSERT_TRUE(untilTutorialBattle());
    ASSERT_TRUE(game->run("wait-guide 1001 2")) << game->lastError();

    struct Case {
        const char* line;
        const char* error; // empty: the line passes
    } atTheDialog[] = {
        {"wait-guide 1001 2", ""},
        {"wait-guide 1001 9 0.2", "expected guide 1001 step 9 within 0.2 s, found guide 1001 step 2"},
        {"wait-guide none 0.2", "expected no guide within 0.2 s, found guide 1001 step 2"},
        {"wait-guide 1001", "expected \"ID STEP [SECONDS]\" or \"none [SECONDS]\""},
        {"tap-during-guide attack_bt 1001 3", "expected guide 1001 step 3, found guide 1001 step 2"},
        {"tap-during-guide attack_bt 1001 2 0", "expected \"NAME ID STEP [TAPS]\""},
        {"expect-locked no_such_node", "expected a visible node named \"no_such_node\", found none"},
        {"expect-locked newbie_guide_next", "to take no touches, found it touch-enabled"},
    };
    for (const Case& c : atTheDialog) {
        SCOPED_TRACE(c.line);
        const bool passed = game->run(c.line);
        EXPECT_EQ(passed, *c.error == 0) << game->lastError();
        if (*c.error) {
            EXPECT_NE(game->lastError().find(c.error), std::string::npos) << game->lastError();
        }
    }

    ASSERT_TRUE(game->run("tap newbie_guide_next")) << game->lastError();
    ASSERT_TRUE(game->run("wait-guide 1001 3")) << game->lastError();
    EXPECT_TRUE(game->run("expect-locked defense_bt")) << game->lastError();
    EXPECT_FALSE(game->run("expect-locked attack_bt"));
    ASSERT_TRUE(game->run("tap-during-guide attack_bt 1001 3")) << game->lastError();
    ASSERT_TRUE(game->run("wait-guide 1001 4")) << game->lastError();
    ASSERT_TRUE(game->run("wait 1"));
    ASSERT_TRUE(game->run("tap newbie_guide_next")) << game->lastError();
    ASSERT_TRUE(game->run("expect-guide 1001 5")) << game->lastError();
    // One more blow does not fell the first monster: the command stops after its last tap, at the same step.
    EXPECT_FALSE(game->run("tap-during-guide attack_bt 1001 5 1"));
    EXPECT_NE(game->lastError().find("expected the guide to leave guide 1001 step 5 within 1 taps"), std::string::npos)
        << game->lastError();
    EXPECT_TRUE(game->run("expect-guide 1001 5")) << game->lastError();
    EXPECT_TRUE(game->run("tap-during-guide attack_bt 1001 5")) << game->lastError();
    EXPECT_FALSE(game->run("expect-guide 1001 5")) << "the monster fell and the guide moved on";
}

// The whole of guide 1001 as a new player plays it: the tutorial battle through every dialog and
// every control its arrows point at, then the home page and on into the next guide's mall, one report
// of the finished guide, and the server's progress string with it.
TEST_F(GuideEndToEnd, ANewPlayerPlaysTheTutorialBattleAndIsLedHomeAndOnIntoTheMall) {
    openLoginPanel();
    fillRegister("fight03", "pass03", "pass03");
    run("tap registration_bt_land");
    ASSERT_TRUE(untilLoadingScreen()) << testing::PrintToString(toasts());
    ASSERT_TRUE(untilTutorialBattle());
    auto battle = std::static_pointer_cast<BattleStageScene>(
        getSceneScreen(engine::Director::getInstance().getRunningScene()));
    ASSERT_TRUE(battle);
    // The loading screen sets the battle up one step a frame.
    for (int i = 0; i < 600 && !(battle->player && battle->enemy && battle->skilleffects); ++i)
        game->frames(1);
    ASSERT_TRUE(battle->player && battle->enemy && battle->skilleffects);

    auto stepNow = [] {
        const BaseGuide* s = g_managerguide && g_managerguide->isGuideDoing() ? g_managerguide->getGuideStepCurent()
                                                                               : nullptr;
        return s && s->getId() == 1001 ? s->getStepIndex() : 0;
    };
    const testsupport::TutorialGuideSide side{
        [] { return g_managerguide && g_managerguide->isGuideDoing(); }, stepNow,
        [&] {
            if (visibleWidget("newbie_guide_next")) run("tap newbie_guide_next");
        },
        [] {}};
    // Step 34 ends by the guide's own clock (whole wall-clock seconds): frames a little real time apart.
    const auto played = testsupport::playTutorialBattle(*battle, side, [&] {
        game->frames(1);
        if (stepNow() == 34) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }, 38);
    EXPECT_TRUE(played.lastStep == 0 || played.lastStep >= 38) << "stopped at step " << played.lastStep;
    EXPECT_EQ(played.fallSteps.size(), 4u);
    EXPECT_GT(played.lowestHeroHp, 0);
    // Back home, whose switch starts the next guide: it opens the mall.
    for (int i = 0; i < 600 && sceneId() != g_enum_scene_id::MALL_SCENE; ++i) {
        game->frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    settle();
    EXPECT_EQ(sceneId(), g_enum_scene_id::MALL_SCENE);
    EXPECT_TRUE(game->run("expect-guide 2001 2")) << game->lastError();
    EXPECT_EQ(wordCount("userDoBattle"), 0) << "the tutorial battle starts without a request";
    EXPECT_EQ(wordCount("finishBattle"), 0) << "and reports nothing";
    ASSERT_EQ(wordCount("setGuide"), 1);
    for (const auto& r : game->requests())
        if (r.word == "setGuide") {
            EXPECT_EQ(r.data.value("completeType", -1), 0);
        }
    const auto keys = getLoginKeys();
    ASSERT_TRUE(keys);
    std::string progress;
    game->server().updateAccount(keys->userId, [&](devserver::Account& a) { progress = a.player.value("guide", ""); });
    EXPECT_EQ(progress, "100000000");
}

} // namespace
} // namespace guide_test
