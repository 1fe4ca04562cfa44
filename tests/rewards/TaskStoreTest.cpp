// The daily task store: the section it is built from, the counter, chains, the
// meal windows on the fake clock, the badge, claims granted on the client and
// the way to the screen where a task is advanced.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "base/BaseDataActivities.h"
#include "base/BaseGood.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "ui/level/ActivitySceneData.h"
#include "ui/level/SelectLevelData.h"

namespace rewards_test {
namespace {

using namespace g_enum_n_task_type;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Works on the global store, so frames run by the game update the same list the tests fill with
// initData. Two id lists make the outcome readable: the stored records and the displayed ones. A
// record in the first but not the second is hidden; one in neither is gone.
class TaskStoreTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // Fetched anew for each test, after the base SetUp, because the base TearDown clears the
        // store.
        tasks = &ManagerTask::getInstance();
    }
    // Ids of the stored records in list order, hidden chain links included.
    std::vector<int> listIds() const {
        std::vector<int> ids;
        for (const auto& t : tasks->getTaskList())
            ids.push_back(t->n_id);
        return ids;
    }
    // Ids of the records meant for display. Hidden links are missing, and the order is by kind
    // rather than the order read.
    std::vector<int> shownIds() const {
        std::vector<int> ids;
        for (const auto& t : tasks->getDisplyBasetask())
            ids.push_back(t->n_id);
        return ids;
    }
    ManagerTask* tasks = nullptr;
};

// --- the section ---

struct SectionCase {
    const char* what;
    Json reply;
    std::vector<int> ids; // the list afterwards, in order
};

TEST_F(TaskStoreTest, EachObjectMemberOfTheSectionIsOneTaskInTheOrderRead) {
    // In the third row the entries become task_1 to task_6. The second lacks an id, the third a
    // type, the fourth has its id as text and the fifth a null type, so only ids 1 and 8 remain: a
    // task's id must be a real number.
    const std::vector<SectionCase> cases = {
        {"uptime and one task", taskReply({taskEntry(7, GARRISON)}), {7}},
        {"members that are not objects are skipped",
         Json{{"taskInfo", {{"uptime", 5}, {"note", "text"}, {"list", {1, 2}}, {"a", taskEntry(3, LOTTERY)}}}},
         {3}},
        {"an entry without its id or its type is left out",
         taskReply({taskEntry(1, FOOD), Json{{"type", 2}, {"sum", 1}}, Json{{"id", 4}, {"sum", 1}},
                    taskEntry(5, SHOPPING, {{"id", "5"}}), taskEntry(6, SKILL_UP, {{"type", nullptr}}),
                    taskEntry(8, FIGHTING_ELITE)}),
         {1, 8}},
        {"a section that is no object empties the list", Json{{"taskInfo", 12}}, {}},
    };
    for (const auto& c : cases) {
        // Seeds the list with another task first. Each reply must replace it, and the row that
        // expects an empty list would prove nothing on a list that was empty before.
        tasks->initData(taskReply({taskEntry(99, FIGHTING_NORMAL)}));
        tasks->initData(c.reply);
        EXPECT_EQ(listIds(), c.ids) << c.what;
    }
    // The log names the member by its key, and taskReply numbers keys from 1, so the second entry
    // is task_2.
    EXPECT_TRUE(logged("taskInfo: member \"task_2\" has no id; left out"));
    EXPECT_TRUE(logged("taskInfo: member \"task_3\" has no type; left out"));

    // No section, or a null one, keeps the list and what was counted on it.
    tasks->initData(taskReply({taskEntry(1, FIGHTING_NORMAL, {{"sum", 3}})}));
    tasks->addTaskValueByType(FIGHTING_NORMAL, 2);
    // Unlike the section 12 above, which emptied the list, an absent or null section leaves it
    // alone: the count of 2 made on the client has to survive both calls.
    tasks->initData(Json{{"emailInfo", Json::array()}});
    tasks->initData(Json{{"taskInfo", nullptr}});
    ASSERT_THAT(listIds(), ElementsAre(1));
    EXPECT_EQ(tasks->getBasetaskById(1)->n_finish_count, 2);
}

TEST_F(TaskStoreTest, ATaskRecordReadsEveryFieldWithItsDefault) {
    tasks->initData(taskReply({
        taskEntry(1, FIGHTING_NORMAL,
                  {{"sum", 10},
                   {"processing", 8},
                   {"icon", "task_battle-2"},
                   {"conditions", {{"min_level", 12}}},
                   {"reward",
                    {{"gold", 100},
                     {"money", 2},
                     {"exp", 3},
                     {"stamina", 4},
                     {"prop",
                      {{{"id", 60001}, {"num", 2}}, {{"id", 99999}, {"num", 1}}, {{"id", "60002"}, {"num", 1500}}}}}}}),
        taskEntry(2, FIGHTING_ELITE, {{"conditions", nullptr}, {"reward", nullptr}}),
        taskEntry(3, LOTTERY, {{"sum", 5}, {"processing", 1}, {"status", 1}}),
        taskEntry(4, SKILL_UP, {{"icon", "../../../etc/passwd"}}),
        taskEntry(5, SHOPPING, {{"icon", "task icon"}, {"title", 12}, {"sum", "9"}}),
    }));
    struct Row {
        int id;
        long long target, progress;
        bool finished;
        std::string icon;
        int joinLevel;
        long long gold, money, exp, stamina;
        std::vector<std::pair<int, int>> goods;
    };
    // Task 1 loses the unknown good 99999, keeps 60002 although its id came as text, and has 1500
    // cut to 999. Task 2 shows that null conditions and a null reward read as level 1 and zeros.
    // Task 3 is finished at 1 of 5. The icons of tasks 4 and 5 contain slashes and a space and
    // become empty, and the text "9" is no sum, so that target is 0.
    const std::vector<Row> expected = {
        {1, 10, 8, false, "task_battle-2", 12, 100, 2, 3, 4, {{60001, 2}, {60002, 999}}},
        {2, 0, 0, false, "task_icon", 1, 0, 0, 0, 0, {}},
        {3, 5, 1, true, "task_icon", 1, 0, 0, 0, 0, {}},
        {4, 0, 0, false, "", 1, 0, 0, 0, 0, {}},
        {5, 0, 0, false, "", 1, 0, 0, 0, 0, {}},
    };
    ASSERT_THAT(listIds(), ElementsAre(1, 2, 3, 4, 5));
    for (const Row& r : expected) {
        SCOPED_TRACE("task " + std::to_string(r.id));
        // The record is shared with the store, so what is read here is what the store itself
        // holds.
        const BaseTaskPtr t = tasks->getBasetaskById(r.id);
        EXPECT_EQ(t->n_finish_need_length, r.target);
        EXPECT_EQ(t->n_finish_count, r.progress);
        EXPECT_EQ(t->b_finish, r.finished) << "a status of 1 finishes it whatever the progress";
        EXPECT_EQ(t->s_icon_name, r.icon) << "only a plain name may become part of a file name";
        EXPECT_EQ(t->n_join_level, r.joinLevel);
        EXPECT_EQ(t->n_reward_gold, r.gold);
        EXPECT_EQ(t->n_reward_money, r.money);
        EXPECT_EQ(t->n_reward_exp, r.exp);
        EXPECT_EQ(t->n_reward_stamina, r.stamina);
        std::vector<std::pair<int, int>> goods;
        for (const auto& g : t->t_basegood)
            goods.emplace_back(g->getId(), g->getHoldNumber());
        EXPECT_EQ(goods, r.goods) << "an unknown good is left out; more than 999 is 999";
        EXPECT_TRUE(t->b_start) << "without a window the task counts at once";
    }
    EXPECT_EQ(tasks->getBasetaskById(5)->s_title, "") << "a title that is no text reads as none";
    EXPECT_EQ(heldOf(60001), 0) << "reward goods are fresh records, not held ones";
}

// --- the counter ---

struct Event {
    int kind;
    int count = 1;
    int removeId = 0; // instead of an event: the task of that id is claimed and removed
};
struct Progress {
    int id;
    long long count;
    bool finished;
};
struct CountCase {
    const char* what;
    std::vector<Json> entries;
    std::vector<Event> events;
    // Names just the records worth checking; one that a step has removed must not be listed, as
    // each id here has to be found.
    std::vector<Progress> expected;
};

TEST_F(TaskStoreTest, TheCounterLooksOnlyAtTheFirstRecordOfTheKindAndStopsAtTheTarget) {
    // Builds the extra fields of an entry with n as its sum; fields in more are added afterwards
    // and win over it.
    auto target = [](long long n, const Json& more = Json::object()) {
        Json j{{"sum", n}};
        for (auto& [k, v] : more.items())
            j[k] = v;
        return j;
    };
    // In the first case 8 + 5 would be 13, is held at 10 and finishes the task, so the later event
    // is dropped. The elite win is written as two events, elite and normal: each moves the first
    // task of its own kind. Were the elite event to count the normal task too, task 1 would stand
    // at 2 and not 1. In the hidden-link case the event reaches task 2 although it is not
    // displayed.
    const std::vector<CountCase> cases = {
        {"8 of 10 plus 5 ends at 10, finished; a further event changes nothing",
         {taskEntry(1, FIGHTING_NORMAL, target(10, {{"processing", 8}}))},
         {{FIGHTING_NORMAL, 5}, {FIGHTING_NORMAL, 1}},
         {{1, 10, true}}},
        {"without a sum the target is 0: the first event finishes it at 0",
         {taskEntry(1, SKILL_UP)},
         {{SKILL_UP, 1}},
         {{1, 0, true}}},
        {"an elite win counts the first elite task and the first normal one",
         {taskEntry(1, FIGHTING_NORMAL, target(3)), taskEntry(2, FIGHTING_ELITE, target(2)),
          taskEntry(3, FIGHTING_NORMAL, target(3))},
         {{FIGHTING_ELITE}, {FIGHTING_NORMAL}},
         {{1, 1, false}, {2, 1, false}, {3, 0, false}}},
        {"two tasks of one kind: only the first counts, and once it is finished the events are dropped",
         {taskEntry(1, GARRISON, target(1)), taskEntry(2, GARRISON, target(5))},
         {{GARRISON}, {GARRISON}, {GARRISON}},
         {{1, 1, true}, {2, 0, false}}},
        {"once the first is claimed and removed, the next of the kind counts",
         {taskEntry(1, GARRISON, target(1)), taskEntry(2, GARRISON, target(5))},
         {{GARRISON}, {0, 0, 1}, {GARRISON, 2}},
         {{2, 2, false}}},
        {"a meal, a kind outside 2 to 9 and no kind count nothing",
         {taskEntry(1, FOOD, target(1)), taskEntry(2, FIGHTING_NORMAL, target(2))},
         {{FOOD}, {10}, {0}, {-3}},
         {{1, 0, false}, {2, 0, false}}},
        {"a task whose window has not opened does not count",
         {taskEntry(1, LOTTERY, target(2, mealTime(50, 100)))},
         {{LOTTERY, 10}},
         {{1, 0, false}}},
        {"a hidden link counts like any other record",
         {taskEntry(1, SHOPPING, target(1, {{"nextStepId", 2}})), taskEntry(2, FIGHT_SAND, target(2))},
         {{FIGHT_SAND}},
         {{1, 0, false}, {2, 1, false}}},
        {"a ten-draw counts ten", {taskEntry(1, LOTTERY, target(12))}, {{LOTTERY, 10}}, {{1, 10, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so no count or finished mark is carried over.
        tasks->initData(taskReply(c.entries));
        for (const Event& e : c.events) {
            // Removal is a step among the events because its place matters: the second garrison
            // task receives events only after the first one has left the list.
            if (e.removeId)
                tasks->removeBasetaskById(e.removeId);
            else
                tasks->addTaskValueByType(e.kind, e.count);
        }
        for (const Progress& p : c.expected) {
            const BaseTaskPtr t = tasks->getBasetaskById(p.id);
            // Stops the test on a missing record before the lines below dereference it.
            ASSERT_TRUE(t) << "task " << p.id;
            EXPECT_EQ(t->n_finish_count, p.count) << "task " << p.id;
            EXPECT_EQ(t->b_finish, p.finished) << "task " << p.id;
        }
    }
}

TEST_F(TaskStoreTest, TheCounterCountsOneWhenNoCountIsGiven) {
    tasks->initData(taskReply({taskEntry(1, FIGHT_THREE_BIOG, {{"sum", 2}})}));
    // Called without a count, unlike the table above, which passes one each time and so never
    // reaches the default.
    tasks->addTaskValueByType(FIGHT_THREE_BIOG);
    EXPECT_EQ(tasks->getBasetaskById(1)->n_finish_count, 1);
}

// --- chains ---

TEST_F(TaskStoreTest, AChainShowsItsNextLinkOnlyOnceTheTaskBeforeItIsDone) {
    // Task 1 names 2 as its next step, and that alone hides 2 when the list is read. Task 3 is a
    // meal, whose kind sorts before the others, so it is displayed ahead of task 1.
    tasks->initData(taskReply({taskEntry(1, FIGHTING_NORMAL, {{"sum", 1}, {"nextStepId", 2}}),
                               taskEntry(2, FIGHTING_NORMAL, {{"sum", 2}}), taskEntry(3, FOOD, mealTime(0, 600))}));
    const BaseTaskPtr a = tasks->getBasetaskById(1);
    // The same record is watched throughout: revealing a link changes its priority in place and
    // does not create a new record.
    const BaseTaskPtr b = tasks->getBasetaskById(2);
    EXPECT_EQ(b->n_show_priority, g_enum_n_task_priority_value::NO_DISPLAY);
    EXPECT_THAT(shownIds(), ElementsAre(3, 1)) << "shown ones only, by kind";

    tasks->nextStepTask(a);
    EXPECT_EQ(b->n_show_priority, g_enum_n_task_priority_value::NO_DISPLAY) << "an unfinished task reveals nothing";
    // One event meets the sum of 1. It goes to task 1 although task 2 is of the same kind, since
    // only the first record of a kind counts.
    tasks->addTaskValueByType(FIGHTING_NORMAL);
    ASSERT_TRUE(a->b_finish);
    // Claimed: the claimer reveals the next link, then removes the task.
    tasks->nextStepTask(a);
    // Removal goes by id and reveals nothing itself. Without the nextStepTask call before it, task
    // 2 would stay hidden with no predecessor left to finish.
    tasks->removeBasetaskById(a->getId());
    EXPECT_THAT(shownIds(), ElementsAre(3, 2));
    tasks->addTaskValueByType(FIGHTING_NORMAL);
    EXPECT_EQ(b->n_finish_count, 1) << "the revealed link is now the first of its kind";

    // A null record and an id that is not in the list are both accepted and change nothing.
    tasks->nextStepTask(nullptr);
    tasks->removeBasetaskById(42);
    EXPECT_THAT(listIds(), ElementsAre(2, 3));
}

TEST_F(TaskStoreTest, ARecordHeldAcrossAHeartbeatStillWorksButIsNoLongerInTheList) {
    tasks->initData(taskReply({taskEntry(1, SKILL_UP, {{"sum", 1}, {"nextStepId", 2}}), taskEntry(2, SKILL_UP)}));
    // A shared pointer, as a screen would hold it: it keeps the old record alive when the next
    // initData replaces the list.
    const BaseTaskPtr held = tasks->getBasetaskById(1);
    tasks->addTaskValueByType(SKILL_UP);
    // The same tasks arrive again with a progress of 0, so two records with id 1 now exist: the
    // finished one in hand and the unfinished one in the list.
    tasks->initData(taskReply(
        {taskEntry(1, SKILL_UP, {{"sum", 1}, {"processing", 0}, {"nextStepId", 2}}), taskEntry(2, SKILL_UP)}));
    EXPECT_TRUE(held->b_finish) << "the screen's record keeps what it had";
    EXPECT_FALSE(tasks->getBasetaskById(1)->b_finish) << "the server's list replaced the local count";
    // Operations on the old record reach the new list by id.
    tasks->nextStepTask(held);
    // The new record 1 is unfinished, so the reveal must have relied on the passed record's
    // finished mark and next id, and then looked up task 2 in the new list.
    EXPECT_EQ(tasks->getBasetaskById(2)->n_show_priority, g_enum_n_task_priority_value::DISPLAY);
    tasks->removeBasetaskById(held->getId());
    EXPECT_THAT(listIds(), ElementsAre(2));
}

// --- meal windows ---

TEST_F(TaskStoreTest, MealWindowsOpenOnTheNextFrameAndEndOnTheWallClock) {
    // Taken right before the reply is read, with no frame between, so both fall in the same second
    // and the window times can be counted from here.
    const long long replied = engine::clock().wallSeconds();
    // Two chains of meals, 1 to 2 and 3 to 4. Task 1 is open at once and ends after 120 s. Task 3
    // would open after 3600 s but ends after 60 s. Task 5 has no window, and task 6 is another
    // kind that the meal updates must leave alone.
    tasks->initData(taskReply({
        taskEntry(1, FOOD,
                  [] {
                      Json j = mealTime(0, 120);
                      j["nextStepId"] = 2;
                      return j;
                  }()),
        taskEntry(2, FOOD, mealTime(0, 3600)),
        taskEntry(3, FOOD,
                  [] {
                      Json j = mealTime(3600, 60);
                      j["nextStepId"] = 4;
                      return j;
                  }()),
        taskEntry(4, FOOD, mealTime(0, 7200)),
        taskEntry(5, FOOD),
        taskEntry(6, FIGHTING_NORMAL, {{"sum", 2}}),
    }));
    // These two records are held because they are still read after they may have left the list.
    const BaseTaskPtr lunch = tasks->getBasetaskById(1);
    const BaseTaskPtr later = tasks->getBasetaskById(3);
    // Reading the section already marks an open window as started, but the finished mark, which
    // makes the meal claimable, is set by the frame update.
    EXPECT_TRUE(lunch->b_start);
    EXPECT_FALSE(lunch->b_finish) << "claimable from the first frame, not before";

    game->frames(1);
    EXPECT_TRUE(lunch->b_finish);
    EXPECT_FALSE(later->b_start);
    EXPECT_FALSE(later->b_finish) << "a window that has not opened stays unclaimable";
    EXPECT_THAT(listIds(), ElementsAre(1, 2, 3, 4, 6)) << "a meal without a window ends at once";
    // Tasks 2 and 4 are in the list but hidden behind their predecessors.
    EXPECT_THAT(shownIds(), ElementsAre(1, 3, 6));

    // Advances frame by frame up to a given wall second, so the store's update runs on the way as
    // it does in play.
    auto untilSecond = [&](long long s) {
        while (engine::clock().wallSeconds() < s)
            game->frames(1);
    };
    // Both times of a window count from the reply: the end at 60 s comes although the opening at
    // 3600 s is far off. The end is not measured from the opening.
    untilSecond(replied + 60);
    EXPECT_THAT(listIds(), ElementsAre(1, 2, 4, 6)) << "ended before it opened";
    EXPECT_EQ(tasks->getBasetaskById(4)->n_show_priority, g_enum_n_task_priority_value::NO_DISPLAY)
        << "an unclaimed meal reveals no next meal";
    // The record is out of the list by now, but the held one still tells that its window is over.
    EXPECT_TRUE(later->b_over);

    // The limit is tested from both sides: at 119 s the meal is still there, at 120 s it is gone.
    untilSecond(replied + 119);
    EXPECT_TRUE(tasks->getBasetaskById(1));
    untilSecond(replied + 120);
    EXPECT_FALSE(tasks->getBasetaskById(1)) << "removed 120 s after the reply";
    // Task 1 had become claimable before it ended, and that is what separates it from task 3: a
    // finished meal hands over to its next one even when nobody claimed it.
    EXPECT_THAT(shownIds(), ElementsAre(2, 6)) << "the next meal is revealed as the claimable one ends";
    EXPECT_EQ(tasks->getBasetaskById(6)->n_finish_count, 0) << "other kinds are not touched";
}

TEST_F(TaskStoreTest, OnePassRemovesEveryMealWhoseWindowHasEnded) {
    ManagerTask store; // the tick's global is not this one: only the call below updates it
    // Ended meals stand next to each other, between others and at the end of the list. A pass that
    // removes while it walks, and skips the neighbour of a removed record, would leave task 2
    // behind.
    store.initData(taskReply({taskEntry(1, FOOD, mealTime(0, 60)), taskEntry(2, FOOD, mealTime(0, 60)),
                              taskEntry(3, FIGHTING_NORMAL), taskEntry(4, FOOD, mealTime(0, 30)),
                              taskEntry(5, FOOD, mealTime(0, 61)), taskEntry(6, FOOD, mealTime(0, 60))}));
    game->advanceClock(60);
    store.update();
    std::vector<int> left;
    for (const auto& t : store.getTaskList())
        left.push_back(t->n_id);
    // At exactly 60 s a 60 s window has ended and a 61 s one has not. Task 3 stays because it is
    // no meal.
    EXPECT_THAT(left, ElementsAre(3, 5));
}

// --- the badge ---

TEST_F(TaskStoreTest, TheBadgeIsLitByAnyFinishedRecordShownOrHidden) {
    struct BadgeCase {
        const char* what;
        std::vector<Json> entries;
        bool lit;
    };
    // The hidden-link row has to stay last: the single-record checks after the loop read tasks 1
    // and 2 from the list it leaves.
    const std::vector<BadgeCase> cases = {
        {"an empty list", {}, false},
        {"nothing finished", {taskEntry(1, SKILL_UP, {{"sum", 2}})}, false},
        {"a finished hidden link",
         {taskEntry(1, SKILL_UP, {{"sum", 2}, {"nextStepId", 2}}), taskEntry(2, SHOPPING, {{"status", 1}})},
         true},
    };
    for (const auto& c : cases) {
        tasks->initData(taskReply(c.entries));
        EXPECT_EQ(tasks->isFinish(), c.lit) << c.what;
    }
    // The overload for one record answers for that record alone, so task 1 stays unfinished while
    // the store as a whole is lit; a null record counts as unfinished.
    EXPECT_TRUE(tasks->isFinish(tasks->getBasetaskById(2)));
    EXPECT_FALSE(tasks->isFinish(tasks->getBasetaskById(1)));
    EXPECT_FALSE(tasks->isFinish(BaseTaskPtr()));
}

// --- claims ---

TEST_F(TaskStoreTest, AClaimGrantsTheRewardOnTheClientWithinTheLimits) {
    struct ClaimCase {
        const char* what;
        long long stamina, staminaMax, gold;
        Json entry;
        long long staminaAfter, goldAfter;
        std::vector<std::pair<int, int>> held; // good, held count afterwards
    };
    // A reward may carry stamina past the player's own maximum, 95 + 70 = 165 with a maximum of
    // 100, but not past 999: 990 + 70 = 1060 is cut. Likewise 999999990 + 100 ends at 999999999.
    // The last row has a target of 1 and no progress, so neither gold nor goods may move.
    const std::vector<ClaimCase> cases = {
        {"70 stamina at 95 of 100 gives 165",
         95,
         100,
         0,
         taskEntry(1, FOOD, {{"status", 1}, {"reward", {{"stamina", 70}}}}),
         165,
         0,
         {}},
        {"stamina stops at 999",
         990,
         100,
         0,
         taskEntry(1, FOOD, {{"status", 1}, {"reward", {{"stamina", 70}}}}),
         999,
         0,
         {}},
        {"gold stops at 999999999; a quantity above 999 is granted as 999",
         10,
         100,
         999999990,
         taskEntry(1, LOTTERY,
                   {{"status", 1}, {"reward", {{"gold", 100}, {"prop", {{{"id", 60003}, {"num", 5000}}}}}}}),
         10,
         999999999,
         {{60003, 999}}},
        {"an unfinished task grants nothing",
         10,
         100,
         5,
         taskEntry(1, LOTTERY, {{"sum", 1}, {"reward", {{"gold", 100}, {"prop", {{{"id", 60003}, {"num", 5}}}}}}}),
         10,
         5,
         {{60003, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the inventory before each claim. Without it the 999 pieces granted in the third
        // row would still be held in the fourth, which expects 0.
        g_managergood->initHoldGoods(Json{{"props", Json::object()}});
        setPlayer(20, c.stamina, c.staminaMax, c.gold, 0);
        tasks->initData(taskReply({c.entry}));
        // Called on the record directly, without any screen, so the changes below come from the
        // grant itself.
        tasks->receiveAwards(tasks->getBasetaskById(1), game->runningScene());
        EXPECT_EQ(UserData::getInstance().getUserStamina(), c.staminaAfter);
        EXPECT_EQ(UserData::getInstance().getUserGold(), c.goldAfter);
        for (auto [good, count] : c.held)
            EXPECT_EQ(heldOf(good), count) << "good " << good;
        EXPECT_THAT(listIds(), ElementsAre(1)) << "removing the task is the claimer's step";
    }
}

// --- the way to where a task is advanced ---

TEST_F(TaskStoreTest, TheGoToLeadsEachKindToItsScreenWithItsData) {
    // From here on each screen is a plain scene that notes its id and data in opened, so a go-to
    // can be judged without building the real screen.
    recordScreens();
    open(g_enum_scene_id::DAILYTASK_SCENE);
    struct GoToCase {
        int kind;
        int scene; // -1: nowhere
        // Checks the data handed to the screen. It may be null where scene is -1, as the loop
        // moves on before calling it.
        std::function<void(const SceneValue&)> check;
        int modeId = 0; // the activity request's mode, 0 for none
    };
    auto noData = [](const SceneValue& d) { EXPECT_TRUE(d.isNil()); };
    // Returns a check bound to the wanted flag. The flag is captured by value because the check
    // outlives this call.
    auto chapterMap = [](bool elite) {
        return [elite](const SceneValue& d) {
            auto data = d.as<SelectLevelData>();
            ASSERT_TRUE(data);
            EXPECT_EQ(data->bElite, elite);
        };
    };
    // Builds the check for an activity screen: the mode comes with the go-to, while the limits are
    // filled from the server's reply.
    auto activity = [](int mode, int limit) {
        return [mode, limit](const SceneValue& d) {
            auto data = d.as<ActivitySceneData>();
            ASSERT_TRUE(data);
            EXPECT_EQ(data->mode, mode);
            EXPECT_EQ(data->limitCountNum, limit);
            EXPECT_GE(data->limit.week, 1) << "the reply's `time` is the limit";
        };
    };
    // Lottery and shopping share the mall and differ only in the data, none against the number 3;
    // the two chapter maps differ only in the elite flag. A meal and the unknown kind 42 lead
    // nowhere.
    const std::vector<GoToCase> cases = {
        {FOOD, -1, nullptr},
        {FIGHTING_NORMAL, g_enum_scene_id::SELECT_LEVLE, chapterMap(false)},
        {FIGHTING_ELITE, g_enum_scene_id::SELECT_LEVLE, chapterMap(true)},
        {LOTTERY, g_enum_scene_id::MALL_SCENE, noData},
        {SKILL_UP, g_enum_scene_id::GENERALS_LIST, noData},
        {SHOPPING, g_enum_scene_id::MALL_SCENE, [](const SceneValue& d) { EXPECT_EQ(d.getNumber(), 3); }},
        {FIGHT_SAND, g_enum_scene_id::FORBIDDEN_AREA, activity(g_battle_mode::FORBIDDENAREA, 2), 1},
        {FIGHT_THREE_BIOG, g_enum_scene_id::BIOGRAPHIES_SCENE, activity(g_battle_mode::BIOGRAPHIES, 5), 2},
        {GARRISON, g_enum_scene_id::GENERALS_LIST, noData},
        {42, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Returning to the task screen was recorded as well, so both records are cleared to make
        // the counts below cover this go-to alone.
        opened.clear();
        game->server().clearReceivedRequests();
        tasks->initData(taskReply({taskEntry(1, c.kind)}));
        tasks->gotoUI(tasks->getBasetaskById(1));
        // An activity screen opens only once its request is answered, so the replies have to be in
        // before opened is read.
        settle();
        const auto limits = requestsOf("getActivityLDLimitInfo");
        if (c.modeId) {
            ASSERT_EQ(limits.size(), 1u);
            EXPECT_EQ(limits[0].value("mode_id", 0), c.modeId);
        } else {
            EXPECT_THAT(limits, IsEmpty()) << "no level test and no request for the others";
        }
        if (c.scene < 0) {
            EXPECT_THAT(opened, IsEmpty());
            // Nothing was opened, so the player is still on the task screen and needs no way back.
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].id, c.scene);
        c.check(opened[0].data);
        // Each go-to has to start from the task screen; an activity's answer is ignored once the
        // player has left the scene it was asked from.
        open(g_enum_scene_id::DAILYTASK_SCENE);
    }
}

TEST_F(TaskStoreTest, AnActivityGoToRefusedOrAnsweredAfterThePlayerLeftChangesNoScene) {
    recordScreens();
    open(g_enum_scene_id::DAILYTASK_SCENE);
    tasks->initData(taskReply({taskEntry(1, FIGHT_SAND), taskEntry(2, FIGHT_THREE_BIOG)}));

    // Applies to one request only, so the second go-to below meets the delay and not this refusal.
    game->server().scriptFault("getActivityLDLimitInfo", devserver::Fault::refuse(4003), 1);
    opened.clear();
    tasks->gotoUI(tasks->getBasetaskById(1));
    settle();
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_THAT(toasts(), ::testing::Contains("体力不足，请购买体力")) << "the refusal's code is shown";

    game->server().scriptFault("getActivityLDLimitInfo", devserver::Fault::delay(300), 1);
    tasks->gotoUI(tasks->getBasetaskById(2));
    // The player leaves while the answer is still held back. This opening is recorded too, which
    // is why opened is cleared after it and not before.
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    opened.clear();
    // Waits for the late answer to arrive; without it the check below would pass merely because
    // nothing had come yet.
    settle();
    EXPECT_THAT(opened, IsEmpty()) << "the answer came after the player had gone home";
    EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

} // namespace
} // namespace rewards_test
