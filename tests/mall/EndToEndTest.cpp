// A new player's way through the mall against the local server, as the player
// takes it: the mall from the bottom bar, the free golden single draw bringing
// a hero's card, the free wooden one, a ten-draw refused for short gold, then
// with gold given a ten-draw revealed to its end, and the lottery task of the
// daily task screen finished and claimed.
#include "MallFixture.h"
#include "base/BaseTask.h"
#include "manager/ManagerWeapon.h"

namespace mall_test {
namespace {

class MallEndToEndTest : public MallTest {
protected:
    std::string playerName() override { return "mall02"; }
};

TEST_F(MallEndToEndTest, FreeDrawsARefusalATenDrawAndTheLotteryTask) {
    ASSERT_TRUE(game->tap("navi_shop_bt"));
    game->frames(2);
    ASSERT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::MALL_SCENE);
    EXPECT_TRUE(shown("free_2"));

    // The golden chest's first draw is a hero the new player lacks: its card, then "sure" and OK.
    tap(find("chest_extraction_time_2"));
    openChest();
    game->runFor(1.5);
    auto popup = draw();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->getCard());
    const int drawn = popup->awards().at(0).general->getId();
    EXPECT_TRUE(ManagerWeapon::getInstance().getObjectWeaponWidthId(drawn));
    tap(in(popup->getCard(), "sure"));
    game->runFor(1.5);
    EXPECT_TRUE(shownIn(popup->getWidget(), "chest_free_bj_0"));
    tap(popup->find("queding"));
    game->runFor(0.3);
    EXPECT_FALSE(draw());
    EXPECT_TRUE(shown("jinbi_2")) << "the golden timer runs";

    // The wooden chest, free once.
    tap(find("chest_extraction_time"));
    openChest();
    closeDraw();
    EXPECT_EQ(text("shengyushu"), "4");
    EXPECT_TRUE(shown("jinbi_1"));

    // Ten wooden draws want 90000 gold: the dialog, no request.
    const int asked = requestsOf("doGacha");
    tap(find("chest_selected_ten_times"));
    EXPECT_EQ(dialogText(), "金币不足,请充值");
    EXPECT_EQ(requestsOf("doGacha"), asked);

    // Gold given on both sides; a fresh mall, since the dialog stands on this one.
    wallet(100'000, serverPlayer()["money"].get<long long>());
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE);
    game->frames(2);
    tap(find("chest_selected_ten_times"));
    openChest();
    finishReveal();
    popup = draw();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->state(), LuckDrawLayer::State::Done);
    EXPECT_TRUE(shownIn(popup->getWidget(), "chest_free_bj"));
    EXPECT_EQ(gold(), 10'000);
    EXPECT_EQ(gold(), serverPlayer()["gold"].get<long long>());
    tap(popup->find("queding_1"));
    game->runFor(0.3);

    // The lottery task: finished by the draws, claimed from its row.
    BaseTaskPtr lottery = g_managertask->getBasetaskByType(g_enum_n_finish_task_type::LOTTERY);
    ASSERT_TRUE(lottery);
    EXPECT_TRUE(lottery->b_finish);
    ASSERT_TRUE(game->tap("navi_options_bt"));
    game->frames(2);
    ASSERT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::DAILYTASK_SCENE);
    const long long before = gold();
    for (const auto& row : rows("ListView_21"))
        if (textIn(row, "the_task_name") == lottery->s_title) tap(row);
    untilAnswered();
    game->frames(2);
    EXPECT_EQ(textIn(game_scene(), "to_complete_the_task_1"), "完成" + lottery->s_title);
    EXPECT_GT(gold(), before);
    const Json claimed = serverPlayer()["taskClaimed"];
    EXPECT_NE(std::find(claimed.begin(), claimed.end(), Json(lottery->getId())), claimed.end());
}

} // namespace
} // namespace mall_test
