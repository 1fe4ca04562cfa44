// The daily task screen and its reward popup: the rows' slot rule and looks,
// the popup's slots, a claim the local server accepts (popup, level-up popup
// above it, next link, row gone, badge), the refusals that leave the row, a
// meal claimed inside its window, and a claim answered after the player left.
#include "ClaimsFixture.h"
#include "base/RewardBundle.h"
#include "engine/ui/ImageView.h"
#include "rewards/RewardsFixture.h"
#include "ui/BottomMenu.h"
#include "ui/dailytask/DailyTaskReward.h"

namespace claims_test {
namespace {

using rewards_test::mealTime;
using rewards_test::taskEntry;
using rewards_test::taskReply;
using ::testing::ElementsAre;
namespace kind = g_enum_n_task_type;

// 2026-01-01 12:30 in China (UTC+8): the midday meal's window is open.
constexpr std::int64_t kMiddayMeal = 1'767'241'800;

// Drives the daily task screen of a logged-in player and reads it back as plain strings, so
// expectations compare whole lists. The two using-declarations make inherited protected helpers
// public: the arrange lambdas of the refusal test call them through a DailyTaskScreenTest
// reference, which protected access would not allow from the derived class that TEST_F generates.
class DailyTaskScreenTest : public ClaimsTest {
public:
    using ClaimsTest::changeAccount;
    using ClaimsTest::heartbeat;

protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("task01");
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& row : rows("ListView_21"))
            out.push_back(textIn(row, "the_task_name"));
        return out;
    }
    // Returns the first row with that title, or null, on which tapNode() fails the test.
    static engine::ui::WidgetPtr rowNamed(const std::string& name) {
        for (const auto& row : rows("ListView_21"))
            if (textIn(row, "the_task_name") == name) return row;
        return nullptr;
    }
    // The shown slot groups of a row, as "small_5=20:daily_activities_tiao_exp.png" or "big_4=2".
    static std::vector<std::string> slots(const engine::ui::WidgetPtr& row) {
        std::vector<std::string> out;
        for (int n = 1; n <= 6; ++n)
            for (const char* size : {"small", "big"}) {
                const std::string key = std::string(size) + "_" + std::to_string(n);
                // shownIn() also checks the parents up to the row, so a slot inside a hidden group
                // is left out.
                if (!shownIn(row, "reward_" + key)) continue;
                std::string entry = key + "=" + textIn(row, "reward_" + std::string(size) + "_number_" + std::to_string(n));
                // A small slot is identified by its picture's file name; a big one holds a good
                // and is recorded by its number alone.
                if (std::string(size) == "small")
                    entry += ":" + std::dynamic_pointer_cast<engine::ui::ImageView>(
                                       in(row, "reward_small_picture_" + std::to_string(n)))->getImage();
                out.push_back(entry);
            }
        return out;
    }
    // The store is filled before the scene opens, because the rows are built from it.
    void showTasks(const std::vector<Json>& entries) {
        g_managertask->initData(taskReply(entries));
        open(g_enum_scene_id::DAILYTASK_SCENE);
    }
    // Also false when the bar or the badge is missing, so a false result means more after an
    // earlier true one.
    bool taskBadge() {
        engine::NodePtr bar = game->runningScene()->getChildByTag(kBottomMenuTag);
        return bar && in(bar, "a_new_content_0") && in(bar, "a_new_content_0")->isVisible();
    }
};

// Rewards are placed in the fixed order stamina, experience, money, goods, gold, whatever the
// order of the JSON keys. With one or two of them filling starts at slot 5, so gold 50 and
// experience 20 give small_5=20 and small_6=50. With three or more it starts at slot 1, so five
// kinds end with gold in small_5. Amounts of zero or less take no slot.
TEST_F(DailyTaskScreenTest, OneOrTwoRewardsTakeSlotsFiveAndSixMoreTakeOneUpwardInTheirOrder) {
    struct Case {
        const char* name;
        Json reward;
        std::vector<std::string> slots;
    } cases[] = {
        {"gold and experience", {{"gold", 50}, {"exp", 20}},
         {"small_5=20:daily_activities_tiao_exp.png", "small_6=50:REWARD_TYPE_2.png"}},
        {"four kinds", {{"stamina", 5}, {"exp", 6}, {"money", 7}, {"prop", {{{"id", 60001}, {"num", 2}}}}},
         {"small_1=5:physical_icon.png", "small_2=6:daily_activities_tiao_exp.png", "small_3=7:REWARD_TYPE_5.png",
          "big_4=2"}},
        {"five kinds",
         {{"stamina", 5}, {"exp", 6}, {"money", 7}, {"gold", 8}, {"prop", {{{"id", 60001}, {"num", 2}}}}},
         {"small_1=5:physical_icon.png", "small_2=6:daily_activities_tiao_exp.png", "small_3=7:REWARD_TYPE_5.png",
          "big_4=2", "small_5=8:REWARD_TYPE_2.png"}},
        {"one good", {{"prop", {{{"id", 60005}, {"num", 1}}}}}, {"big_5=1"}},
        {"nothing above zero", {{"gold", 0}, {"exp", -3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showTasks({taskEntry(31, kind::SKILL_UP, {{"reward", c.reward}, {"sum", 1}})});
        // Must be an ASSERT, since the next line indexes the first row.
        ASSERT_EQ(rows("ListView_21").size(), 1u);
        EXPECT_EQ(slots(rows("ListView_21")[0]), c.slots);
    }
}

// Finished rows go to the top, and within each half the rows keep the order in which they were
// given: tasks 2 and 5 are finished, 1 and 3 are not, so the list reads 2, 5, 1, 3.
TEST_F(DailyTaskScreenTest, FinishedRowsComeFirstAndMealsShowTheNotYetLabelInPlaceOfProgress) {
    const long long later = 3600;
    // Task 1 opens an hour from now; task 2 is already in its window, which alone makes a meal
    // count as finished. Task 5 is finished by its status, without any progress given.
    showTasks({taskEntry(1, kind::FOOD, mealTime(later, later + 7200)),
               taskEntry(2, kind::FOOD, Json{{"time", {{"startTime", 0}, {"effectiveTime", 600}}}}),
               taskEntry(3, kind::FIGHTING_NORMAL, {{"sum", 3}, {"processing", 1}}),
               taskEntry(5, kind::LOTTERY, {{"sum", 1}, {"status", 1}})});
    // Short titles replace the configured ones in the stored records; the scene is then opened
    // again so that its rows are built with them.
    for (auto& [id, title] : std::vector<std::pair<int, const char*>>{{1, "meal later"}, {2, "meal now"}, {3, "battles"}, {5, "draw"}})
        g_managertask->getBasetaskById(id)->s_title = title;
    open(g_enum_scene_id::DAILYTASK_SCENE);
    EXPECT_THAT(names(), ElementsAre("meal now", "draw", "meal later", "battles"));
    // The expected looks exclude each other: a finished row shows neither progress nor the go-to
    // button, a meal still to come shows just the not-yet label, and an unfinished task shows its
    // progress and the button.
    struct Look {
        const char* name;
        bool progress, goTo, untime, finished;
    } looks[] = {
        {"meal now", false, false, false, true},
        {"draw", false, false, false, true},
        {"meal later", false, false, true, false},
        {"battles", true, true, false, false},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        auto row = rowNamed(l.name);
        EXPECT_EQ(shownIn(row, "the_number_of_times"), l.progress);
        EXPECT_EQ(shownIn(row, "go_to"), l.goTo);
        EXPECT_EQ(shownIn(row, "untime"), l.untime);
        EXPECT_EQ(shownIn(row, "daily_activities_tiao_bj_1"), l.finished);
    }
    // The two labels are the count so far and the count needed, here 1 of 3.
    EXPECT_EQ(textIn(rowNamed("battles"), "brackets_number"), "1");
    EXPECT_EQ(textIn(rowNamed("battles"), "brackets_number_1"), "3");
}

// Builds the popup straight from records, without a claim or a request. Kinds with no amount are
// skipped and the rest close up, so with stamina 3, money 4 and one good the money stands in slot
// 2 and the good in slot 3.
TEST_F(DailyTaskScreenTest, ThePopupListsWhatIsAboveZeroInItsOrderAndAnAchievementNeverListsStamina) {
    auto taskRecord = BaseTask::create();
    taskRecord->s_title = "试试手气";
    taskRecord->b_finish = true;
    taskRecord->n_reward_stamina = 3;
    taskRecord->n_reward_money = 4;
    taskRecord->t_basegood.push_back(createRewardGood(60001, 2));
    auto popup = DailyTaskReward::create();
    engine::NodePtr layer = popup->showGoodsInfo(taskRecord);
    EXPECT_EQ(textIn(layer, "to_complete_the_task_1"), "完成试试手气");
    EXPECT_EQ(textIn(layer, "to_complete_the_task_5"), "完成试试手气");
    EXPECT_EQ(textIn(layer, "reward_number_1"), "3");
    EXPECT_EQ(textIn(layer, "reward_number_2"), "4");
    EXPECT_EQ(textIn(layer, "reward_number_3"), "2");
    // A good is drawn as an icon inside the big picture frame, not as a plain image like the other
    // kinds.
    EXPECT_TRUE(in(in(layer, "reward_picture_3_big"), "canvas_icon"));
    EXPECT_FALSE(in(layer, "reward_4")->isVisible()) << "no gold: no gold slot";
    EXPECT_EQ(popup->getPanelName(), "gold_coin_bj");
    EXPECT_EQ(popup->getClosePanelName(), "Panel_6");

    auto record = BaseAchievement::create();
    record->s_title = "招兵买马";
    record->b_finish = true;
    record->n_reward_exp = 100;
    record->n_reward_money = 20;
    record->n_reward_gold = 500;
    // Has to be read before showGoodsInfo(), because that call already adds the record's 500 gold
    // to the local store.
    const long long gold0 = gold();
    auto achievementPopup = DailyTaskReward::create();
    engine::NodePtr achievementLayer = achievementPopup->showGoodsInfo(record);
    EXPECT_EQ(achievementPopup->s_info, "Achievement");
    std::vector<std::string> pictures;
    // Hidden slots are skipped, so the list below proves both the order and that no fourth reward
    // is shown.
    for (int n = 1; n <= 6; ++n)
        if (in(achievementLayer, "reward_" + std::to_string(n))->isVisible())
            pictures.push_back(std::dynamic_pointer_cast<engine::ui::ImageView>(
                                   in(achievementLayer, "reward_picture_" + std::to_string(n)))->getImage() +
                               "=" + textIn(achievementLayer, "reward_number_" + std::to_string(n)));
    EXPECT_THAT(pictures, ElementsAre("daily_activities_tiao_exp.png=100", "REWARD_TYPE_5.png=20",
                                      "REWARD_TYPE_2.png=500"));
    EXPECT_EQ(gold(), gold0 + 500) << "building the popup grants";
}

// Follows one claim through the whole chain: progress is set on the server, a heartbeat brings it
// to the client's store, the tap sends the claim, and the answer changes popup, store, list and
// badge together.
TEST_F(DailyTaskScreenTest, AnAcceptedClaimShowsThePopupWithTheLevelUpAboveRevealsTheNextLinkAndRemovesTheRow) {
    changeAccount([](Json& p) { p["taskProgress"]["3"] = 3; });
    heartbeat();
    open(g_enum_scene_id::DAILYTASK_SCENE);
    EXPECT_TRUE(taskBadge());
    // The finished task is first because finished rows are sorted to the top.
    ASSERT_EQ(names().front(), "初试锋芒");
    EXPECT_THAT(names(), ::testing::Not(::testing::Contains("百战不殆"))) << "the chain's next link is hidden";
    const long long gold0 = gold();
    tapNode(rowNamed("初试锋芒"));
    untilAnswered();
    // untilAnswered() stops at the frame that brought the answer, so the popups get some frames of
    // their own before they are looked for.
    game->frames(10);

    engine::NodePtr popup = popupWith("sure_up");
    ASSERT_TRUE(popup);
    EXPECT_EQ(textIn(popup, "to_complete_the_task_1"), "完成初试锋芒");
    // 20 experience from level 1 passes level 1 (10): the level-up popup stands in the reward popup's layer.
    EXPECT_TRUE(in(popup, "player_own_class_upbg")) << "the level-up popup above the reward popup";
    EXPECT_EQ(UserData::getInstance().getUserLevel(), 2);
    EXPECT_EQ(gold(), gold0 + 2000);
    EXPECT_THAT(names(), ::testing::Not(::testing::Contains("初试锋芒")));
    EXPECT_THAT(names(), ::testing::Contains("百战不殆"));
    EXPECT_FALSE(taskBadge()) << "nothing is left to claim";
    // The record must leave the store as well, not just the list.
    EXPECT_FALSE(g_managertask->getBasetaskById(3));

    // The level-up popup covers the reward popup: it is closed first, then the reward popup.
    run("tap OK_down_po");
    game->frames(5);
    EXPECT_FALSE(popupWith("player_own_class_upbg"));
    EXPECT_TRUE(popupWith("sure_up"));
    run("tap sure_up");
    game->frames(3);
    EXPECT_FALSE(popupWith("sure_up"));
    // The same result is checked in the server's own account, as the client adds its rewards
    // itself.
    const Json player = serverPlayer();
    EXPECT_EQ(player["level"], 2);
    EXPECT_EQ(player["gold"], 20000 + 2000);
    // The heartbeat replaces the local tasks with the server's, so this shows that the server
    // omits the task too, beyond the client's own removal.
    heartbeat();
    EXPECT_FALSE(g_managertask->getBasetaskById(3)) << "the server leaves today's claimed task out";
}

// In each case the client believes the task can be claimed while the server disagrees; otherwise
// the tap would not send a request. A refusal must leave rows, gold and stamina as they were.
TEST_F(DailyTaskScreenTest, RefusedClaimsShowTheirCodeAndLeaveTheRow) {
    struct Case {
        const char* name;
        std::function<void(DailyTaskScreenTest&)> arrange;
        const char* toast;
    } cases[] = {
        {"claimed today",
         [](DailyTaskScreenTest& t) {
             // The heartbeat sits between the two changes on purpose: the client learns that task
             // 5 is finished, but not that it has since been claimed.
             t.changeAccount([](Json& p) { p["taskProgress"]["5"] = 1; });
             t.heartbeat();
             t.changeAccount([](Json& p) { p["taskClaimed"].push_back(5); });
         },
         "该任务已经领取"},
        {"not a task at this level",
         [](DailyTaskScreenTest&) {
             // Status 1 makes task 4 look finished locally, though the server does not offer it at
             // this player's level.
             g_managertask->initData(taskReply({taskEntry(4, kind::FIGHTING_ELITE, {{"status", 1}})}));
         },
         "该任务不存在"},
        {"a meal outside its window",
         [](DailyTaskScreenTest&) {
             // Locally the meal's window is open, while the server's clock stands at 08:30,
             // outside every meal.
             g_managertask->initData(
                 taskReply({taskEntry(1, kind::FOOD, Json{{"time", {{"startTime", 0}, {"effectiveTime", 600}}}})}));
         },
         "该任务不在时间范围内"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The toast list keeps the earlier cases' entries, so the count taken here lets the check
        // below look at the new ones alone.
        const std::size_t toasts0 = toasts().size();
        c.arrange(*this);
        open(g_enum_scene_id::DAILYTASK_SCENE);
        const std::vector<std::string> before = names();
        // The tap below takes the first row, which needs a non-empty list.
        ASSERT_FALSE(before.empty());
        const long long gold0 = gold();
        const auto stamina0 = UserData::getInstance().getUserStamina();
        tapNode(rows("ListView_21").front());
        untilAnswered();
        game->frames(3);
        const std::vector<std::string> all = toasts();
        EXPECT_THAT(std::vector<std::string>(all.begin() + std::ptrdiff_t(toasts0), all.end()),
                    ::testing::Contains(c.toast));
        EXPECT_EQ(names(), before);
        EXPECT_FALSE(popupWith("sure_up"));
        EXPECT_EQ(gold(), gold0);
        EXPECT_EQ(UserData::getInstance().getUserStamina(), stamina0);
        game->runFor(1.1); // the blocking toast goes
    }
}

// A new account has no progress on this task, so the client answers the tap itself with a toast.
TEST_F(DailyTaskScreenTest, AnUnfinishedRowToastsAndSendsNothing) {
    open(g_enum_scene_id::DAILYTASK_SCENE);
    tapNode(rowNamed("初试锋芒"));
    game->frames(2);
    EXPECT_THAT(toasts(), ::testing::Contains("任务尚未完成"));
    // Gives a wrongly sent request time to arrive, so that the zero count below means something.
    settle();
    EXPECT_EQ(count("getDailyAward"), 0u);
}

TEST_F(DailyTaskScreenTest, AMealIsClaimedWhileTheServersClockIsInsideItsWindow) {
    // Replaces the 08:30 set during SetUp(); the heartbeat that follows must come after it, since
    // it brings the meal as the server sees it at this hour.
    game->server().clock().set(kMiddayMeal);
    heartbeat();
    game->frames(2);
    open(g_enum_scene_id::DAILYTASK_SCENE);
    ASSERT_EQ(names().front(), "午间饭团") << "the open meal is finished and listed first";
    const Json before = serverPlayer();
    tapNode(rowNamed("午间饭团"));
    untilAnswered();
    game->frames(5);
    EXPECT_TRUE(popupWith("sure_up"));
    EXPECT_EQ(lastRequest("getDailyAward")["taskId"], 1);
    // The meal gives 30 stamina, limited to 999: 980 would end at 999, not 1010.
    EXPECT_EQ(serverPlayer()["stamina"], std::min<long long>(999, before["stamina"].get<long long>() + 30));
    EXPECT_THAT(names(), ::testing::Not(::testing::Contains("午间饭团")));
}

// Separates what a claim's answer does to the store from what it does to the screen: rewards,
// removal and the next link must happen even when the task screen is gone, while the reward popup
// must not appear.
TEST_F(DailyTaskScreenTest, AClaimAnsweredAfterThePlayerLeftGrantsOnceAndChangesTheStoreOnly) {
    changeAccount([](Json& p) { p["taskProgress"]["3"] = 3; });
    heartbeat();
    open(g_enum_scene_id::DAILYTASK_SCENE);
    // Set before the tap, so that this one claim is held back at the server.
    game->server().scriptFault("getDailyAward", devserver::Fault::hold(), 1);
    const long long gold0 = gold();
    tapNode(rowNamed("初试锋芒"));
    // Leaving before the request has reached the server would test a different order of events.
    untilHeld("getDailyAward");
    open(g_enum_scene_id::EMAIL_SCENE);
    game->frames(3);
    game->server().releaseHeld("getDailyAward");
    untilAnswered();
    game->frames(5);
    EXPECT_EQ(sceneId(), g_enum_scene_id::EMAIL_SCENE);
    // Exactly one grant: a second one would show as 4000 more.
    EXPECT_EQ(gold(), gold0 + 2000);
    EXPECT_FALSE(g_managertask->getBasetaskById(3));
    // Stops the test before the next line would dereference a missing record.
    ASSERT_TRUE(g_managertask->getBasetaskById(8));
    // With no task list on screen, the revealed link is visible just as a changed priority in the
    // store.
    EXPECT_EQ(g_managertask->getBasetaskById(8)->n_show_priority, g_enum_n_task_priority_value::DISPLAY);
    EXPECT_FALSE(popupWith("sure_up")) << "no reward popup on another screen";
    EXPECT_TRUE(popupWith("player_own_class_upbg")) << "the level-up popup opens on the running scene";
}

} // namespace
} // namespace claims_test
