// The details screen as a player reaches it: from the hero list's row, the
// levelling bar with three uses and a close, the server agreeing with the
// screen; round trips between the list and the details leave the director's
// stack as it was.
#include "DetailsFixture.h"

namespace details_test {
namespace {

TEST_F(DetailsTest, FromTheListThroughThreeUsesTheServerAndTheScreenAgree) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100), heroRecord(104, 3, 80)};
    s.goods = {{60002, 5}};
    load(s);
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    push(g_enum_scene_id::GENERALS_LIST, {});
    auto row = rowOf(kHero);
    ASSERT_TRUE(row);
    tapNth("State_bar", 1);
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_DETAILS);
    EXPECT_EQ(text("name_wp_3"), hero()->getName());

    ASSERT_TRUE(game->tap("grade_progress_bgwp"));
    game->runFor(0.3); // popped in
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game->press("Button_eat_eatbook"));
        ASSERT_TRUE(game->release());
        game->frames(2);
    }
    game->runFor(2); // the bar runs through the levels passed
    ASSERT_TRUE(game->tap("Button_return_eatbook"));
    settle();
    game->frames(5);

    auto sent = requestsOf("upHeroLevel");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]["supplys"].size(), 1u);
    EXPECT_EQ(sent[0]["supplys"][0]["propid"], "60002");
    EXPECT_EQ(sent[0]["supplys"][0]["num"], 3);
    // 1500 experience from level 5: 730 (5) and 960 (6) need 1690, so level 6 with 770.
    EXPECT_EQ(serverHero()["level"], 6);
    EXPECT_EQ(serverHero()["exp"], 770);
    EXPECT_EQ(serverHolds(60002), 2);
    EXPECT_EQ(hero()->getLevelCurrent(), 6);
    EXPECT_EQ(hero()->getExperienceCurrent(), 770);
    EXPECT_EQ(held(60002), 2);
    EXPECT_EQ(text("hero_levelwp"), "6");
    EXPECT_FALSE(shown("lv_up_eatbook"));
}

TEST_F(DetailsTest, TenRoundTripsBetweenTheListAndTheDetailsLeaveTheStackAsItWas) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100)};
    load(s);
    // As the bottom bar opens it: the list alone on the stack.
    open(g_enum_scene_id::GENERALS_LIST);
    const std::size_t depth = engine::Director::getInstance().getSceneStackDepth();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        tapNth("State_bar", 1);
        game->frames(2);
        ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_DETAILS);
        ASSERT_TRUE(game->tap("back_bt"));
        game->frames(2);
        ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
        EXPECT_EQ(engine::Director::getInstance().getSceneStackDepth(), depth);
    }
    // The bottom bar from the pushed details takes the stack with it too.
    tapNth("State_bar", 1);
    game->frames(2);
    ASSERT_TRUE(game->tap("navi_home_bt"));
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_EQ(engine::Director::getInstance().getSceneStackDepth(), depth);
}

} // namespace
} // namespace details_test
