// The ways a later guide starts again from its first step: the battle of guide 2003 lost (the defeat
// panel's way back) or given up in the pause menu, and a logout in the middle of guide 2004. Each
// time the guide runs again from the start and still finishes, marked once.
#include "RouteFixture.h"
#include "SceneSwitcher.h"
#include "scene/BattleStageScene.h"

namespace route_test {
namespace {

struct LeaveCase {
    const char* name;
    std::function<void(RouteTest&, velmora::test::TestGame&)> leave;
};

std::string leaveName(const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; }

class BattleLeftInGuide : public RouteTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(BattleLeftInGuide, StartsGuide2003AgainFromItsFirstStepAndItStillFinishes) {
    startAt("111000000");
    ASSERT_TRUE(game->run(scriptUntil(2003, "autofight on"))) << game->lastError();
    // Past the loading screen and the opening, into the fight.
    ASSERT_TRUE(until([&] { return game->runner().findTopmost("pause_button", true) != nullptr; }, 60 * 30));
    game->runFor(2);
    GetParam().leave(*this, *game);
    ASSERT_TRUE(until([&] { return guideNow() == "2003 2"; })) << guideNow() << " scene " << sceneId();
    game->runFor(1); // the switch its first step asked for takes place at the frame's end
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_TRUE(marks().empty());

    ASSERT_TRUE(game->run(scriptOf(2003))) << game->lastError() << "\nguide " << guideNow() << "; " << touchable();
    settle();
    EXPECT_EQ(marks(), std::vector<int>{3});
    EXPECT_EQ(player().value("guide", ""), "111100000");
}

const LeaveCase kLeaves[] = {
    {"Lost",
     [](RouteTest&, velmora::test::TestGame&) {
         // What the defeat panel's way back runs once the team has fallen.
         auto battle = std::static_pointer_cast<BattleStageScene>(
             getSceneScreen(engine::Director::getInstance().getRunningScene()));
         ASSERT_TRUE(battle);
         battle->finishLostBattle();
     }},
    {"GivenUp",
     [](RouteTest&, velmora::test::TestGame& game) {
         for (const char* name : {"pause_button", "give_up_bt_pause", "ok_two_give_up"}) {
             ASSERT_TRUE(game.tap(name)) << game.lastError();
             game.runFor(0.6);
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Guide2003, BattleLeftInGuide, testing::ValuesIn(kLeaves), leaveName);

TEST_F(RouteTest, ALogoutInTheMiddleOfGuide2004StartsItAgainFromItsFirstStepAtTheNextLogin) {
    startAt("111100000");
    ASSERT_TRUE(game->run(scriptUntil(2004, "expect-guide 2004 4"))) << game->lastError();
    ASSERT_EQ(guideNow(), "2004 4") << "the drop-source pop-up is open";

    relogin();
    EXPECT_EQ(guideNow(), "2004 2") << "its first step has switched to the hero list";
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
    ASSERT_TRUE(game->run(scriptOf(2004))) << game->lastError() << "\nguide " << guideNow() << "; " << touchable();
    settle();
    EXPECT_EQ(marks(), std::vector<int>{4});
    EXPECT_EQ(player().value("guide", ""), "111110000");
}

} // namespace
} // namespace route_test
