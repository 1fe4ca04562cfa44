// The dragon-boss encounter: the weak-point marks, the card only after the
// alarm, fight straight into the dragon battle with the encounter and the
// granting battle's hired hero, and back without a word to the server.
#include <gmock/gmock.h>

#include "base/BaseGenerals.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "login/LoginFixture.h"
#include "manager/ManagerWeapon.h"
#include "scene/BaiLong.h"
#include "scene/BattleSettlement.h"

namespace result_test {
namespace {

using engine::Json;

TEST(BaiLongMarks, WeakAtAFactorOfOneOrMore) {
    const struct {
        double factor;
        const char* mark;
    } cases[] = {{1.2, "res/ui/point_of_junction.png"},
                 {1, "res/ui/point_of_junction.png"},
                 {0.8, "res/ui/point_of_junction_sanjiao.png"},
                 {0.5, "res/ui/point_of_junction_sanjiao.png"}};
    // EXPECT_STREQ compares the characters rather than the pointers, so the mark may come from any
    // storage as long as the path matches.
    for (const auto& c : cases) EXPECT_STREQ(weakPointMark(c.factor), c.mark) << c.factor;
}

class BaiLongTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("dragon01", "pass01");
        // The starter is static and the lambda captures this fixture, so it must be taken back
        // before the fixture is destroyed. While it is set, a fight ends up in the list and no
        // battle scene is opened.
        BaiLong::setFightStarter([this](const std::shared_ptr<BaiLongEncounter>& e) { fights.push_back(e); });
    }
    void TearDown() override {
        BaiLong::setFightStarter(nullptr);
        LoginTest::TearDown();
    }
    // The encounter travels as the scene value, the same way the settlement passes it on. The card
    // is not up yet when this returns, so a test that taps must first run the alarm out.
    void openEncounter() {
        auto encounter = std::make_shared<BaiLongEncounter>();
        // The sample dragon 8001 takes 0.6, 1.2, 1.0 and 0.6 of sword, spear, fan and bow.
        encounter->bailong = {{"monster", {{"id", 8001}}}, {"record", {{"id", 42}}}};
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::NBBOSS_ENTER_SCENE, encounter);
        game->frames(2);
    }
    std::vector<std::shared_ptr<BaiLongEncounter>> fights;
};

TEST_F(BaiLongTest, TheCardComesAfterTheAlarmWithTheDragonsMarks) {
    openEncounter();
    // At 2.3 seconds the card is still hidden, and 0.4 later it must be up. The other tests wait
    // 2.6, so a longer alarm would break their taps too.
    game->runFor(2.3);
    EXPECT_FALSE(visibleWidget("OK_long_1"));
    // Both buttons must refuse a tap during the alarm, so neither the fight nor the way back can
    // be triggered early.
    EXPECT_FALSE(game->tap("OK_long_1"));
    EXPECT_FALSE(game->tap("fanhui_long_2"));
    game->runFor(0.4);
    ASSERT_TRUE(visibleWidget("OK_long_1"));
    EXPECT_EQ(textOf("name"), "赤焰神龙");
    const char* marks[] = {"res/ui/point_of_junction_sanjiao.png", "res/ui/point_of_junction.png",
                           "res/ui/point_of_junction.png", "res/ui/point_of_junction_sanjiao.png"};
    // Widget names count from 1 and the array from 0, hence k - 1. Factors 0.6, 1.2, 1.0 and 0.6
    // give sanjiao, plain, plain, sanjiao.
    for (int k = 1; k <= 4; ++k) {
        auto* mark = dynamic_cast<engine::ui::ImageView*>(visibleWidget("point_long_" + std::to_string(k)));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->getImage(), marks[k - 1]) << "weapon kind " << k;
    }
    EXPECT_TRUE(fights.empty());
}

TEST_F(BaiLongTest, FightStartsTheDragonBattleOnceWithoutARequest) {
    openEncounter();
    game->runFor(2.6);
    // Counted after the login and the opening, so that their own requests do not enter the
    // comparison.
    const auto before = wordsSent().size();
    run("tap OK_long_1");
    game->runFor(6);
    // The result of the second tap is ignored on purpose: whether or not the button still takes
    // it, the list must stay at one fight.
    game->tap("OK_long_1");
    game->frames(2);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]->bailong["record"]["id"], 42);
    EXPECT_EQ(wordsSent().size(), before);
}

TEST_F(BaiLongTest, FightEntersTheDragonBattleThroughTheBattleStart) {
    // Takes away the recorder from SetUp, so the tap runs the real path into the battle scene.
    BaiLong::setFightStarter(nullptr);
    openEncounter();
    game->runFor(2.6);
    const auto before = wordsSent().size();
    run("tap OK_long_1");
    game->runFor(1);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
    EXPECT_EQ(wordsSent().size(), before);
}

TEST_F(BaiLongTest, BackLeavesTheWayBackFromABattle) {
    openEncounter();
    game->runFor(2.6);
    const auto before = wordsSent().size();
    run("tap fanhui_long_2");
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_TRUE(fights.empty());
    EXPECT_EQ(wordsSent().size(), before);
}

TEST_F(BaiLongTest, TheGrantingBattlesHiredHeroGoesWithTheEncounter) {
    auto owned = ManagerWeapon::getInstance().getAllPlayerHeroList(0);
    ASSERT_TRUE(owned && !owned->empty());
    // A second object with the id of an owned hero. The pointer comparison at the end can then
    // tell the hired hero from the player's own one, which comparing ids could not.
    auto hired = ManagerWeapon::getInstance().createBaseGeneralsById((*owned)[0]->getId());
    auto d = std::make_shared<BattleResultData>();
    d->generals[0] = (*owned)[0];
    d->generals[3] = hired;
    // The slot counts from 0, so 3 names the same place as generals[3] above.
    d->hiredSlot = 3;
    d->bailong = Json{{"monster", {{"id", 8001}}}, {"record", {{"id", 9}}}};
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, d);
    game->frames(2);
    run("tap settlement_nextpage");
    game->runFor(2.6);
    ASSERT_EQ(sceneId(), g_enum_scene_id::NBBOSS_ENTER_SCENE);
    run("tap OK_long_1");
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]->hiredHero, hired);
    EXPECT_EQ(fights[0]->bailong["record"]["id"], 9);
}

} // namespace
} // namespace result_test
