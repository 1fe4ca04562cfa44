// A claimed task and a claimed achievement granted on the client, in their
// order: gold, premium currency, experience (a level rise opens the level-up
// pop-up on the node given), then stamina for a task, then the goods. The
// pop-up's "after" values show where experience stands in that order.
#include <gmock/gmock.h>

#include "RewardsFixture.h"

namespace rewards_test {
namespace {

class ClaimTest : public RewardsTest {
protected:
    // A node of the running screen that hosts the pop-up.
    engine::NodePtr host() {
        auto node = engine::Node::create();
        node->setName("claim_host");
        game->runningScene()->addChild(node);
        return node;
    }
    static engine::NodePtr popupIn(const engine::NodePtr& parent) {
        for (const auto& child : parent->getChildren())
            if (engine::ui::Helper::seekWidgetByName(child, "player_own_class")) return child;
        return nullptr;
    }
};

// 25 experience from level 1: levels 1 (10) and 2 (13) are left behind, each granting 10 stamina; 2 are left.
TEST_F(ClaimTest, ATaskRewardGrantsInOrderAndARiseOpensThePopupOnTheGivenNode) {
    setPlayer(1, 30, 60, 1000, 100);
    ManagerTask& tasks = ManagerTask::getInstance();
    tasks.initData(taskReply({taskEntry(
        1, g_enum_n_task_type::SKILL_UP,
        {{"status", 1},
         {"reward",
          {{"gold", 10}, {"money", 2}, {"exp", 25}, {"stamina", 70}, {"prop", {{{"id", 60001}, {"num", 3}}}}}}})}));
    const int held = heldOf(60001);
    engine::NodePtr parent = host();
    tasks.receiveAwards(tasks.getBasetaskById(1), parent.get());

    UserData& u = UserData::getInstance();
    EXPECT_EQ(u.getUserGold(), 1010);
    EXPECT_EQ(u.getUserRmb(), 102);
    EXPECT_EQ(u.getUserLevel(), 3);
    EXPECT_EQ(u.getUserExp(), 2);
    EXPECT_EQ(u.getUserStamina(), 30 + 20 + 70);
    EXPECT_EQ(heldOf(60001), held + 3);

    engine::NodePtr popup = popupIn(parent);
    ASSERT_TRUE(popup) << "the pop-up opens on the node the claim was given";
    EXPECT_EQ(popup->getLocalZOrder(), g_enum_n_global_order_value::LAYER);
    EXPECT_EQ(textIn(popup, "po_class_num_be"), "1");
    EXPECT_EQ(textIn(popup, "po_class_num_af"), "3");
    EXPECT_EQ(textIn(popup, "po_physical_num_be"), "30");
    EXPECT_EQ(textIn(popup, "po_physical_num_af"), "50") << "the task's stamina comes after the experience";
    EXPECT_EQ(textIn(popup, "physical_limit_num_be"), "60");
    EXPECT_EQ(textIn(popup, "physical_limit_num_af"), "62");
    EXPECT_EQ(textIn(popup, "pending_word_po"), "新功能");
    EXPECT_EQ(textIn(popup, "content_po"), "每日任务") << "level 3 opens the daily tasks";
}

TEST_F(ClaimTest, AnAchievementRewardGrantsNoStaminaAndOneGood) {
    tablesFrom("tests/fixtures/rewards_achievements");
    setPlayer(1, 30, 60, 1000, 100);
    ManagerAchievement& store = ManagerAchievement::getInstance();
    store.initData(Json{{"achievementInfo", {{"a", {{"id", 31}, {"completeNum", 1}}}}}});
    BaseAchievementPtr record = store.getBaseAchievementkById(31);
    ASSERT_TRUE(record->b_finish);
    record->n_reward_gold = 5;
    record->n_reward_money = 1;
    record->n_reward_exp = 10;
    const int held = heldOf(60001);
    engine::NodePtr parent = host();
    store.receiveAwards(record, parent.get());

    UserData& u = UserData::getInstance();
    EXPECT_EQ(u.getUserGold(), 1005);
    EXPECT_EQ(u.getUserRmb(), 101);
    EXPECT_EQ(u.getUserLevel(), 2);
    EXPECT_EQ(u.getUserStamina(), 40) << "only the level left behind grants stamina";
    EXPECT_EQ(heldOf(60001), held + 2);
    engine::NodePtr popup = popupIn(parent);
    ASSERT_TRUE(popup);
    EXPECT_EQ(textIn(popup, "po_physical_num_af"), "40");

    // A record that is not finished grants nothing.
    BaseAchievementPtr open = store.getBaseAchievementkById(32);
    open->n_reward_gold = 500;
    store.receiveAwards(open, parent.get());
    EXPECT_EQ(u.getUserGold(), 1005);
}

} // namespace
} // namespace rewards_test
