// The achievement store over a small table: the records it builds from the
// table and the login's section, the goals re-tested from the player's state,
// the counter, the next link of a chain, the badge and the go-to.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "base/BaseGood.h"
#include "ui/level/SelectLevelData.h"

namespace rewards_test {
namespace {

using namespace g_enum_n_achievement_type;
using g_enum_n_achievement_priority_value::DISPLAY;
using g_enum_n_achievement_priority_value::NO_DISPLAY;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The open ones of the fixture table with their progress, and members the store must pass over.
Json loginReply() {
    // Entry a11 has no completeNum and a21 has a null one, and both must read as progress 0. Ids
    // 12, 32, 42 and 81 are left out, so their records are built closed. The last three entries
    // fail in different ways: progress without an id, an id with no table row, and a value that is
    // not an object.
    return Json{{"achievementInfo",
                 {{"a11", {{"id", 11}}},
                  {"a21", {{"id", 21}, {"completeNum", nullptr}}},
                  {"a31", {{"id", 31}, {"completeNum", 0}}},
                  {"a41", {{"id", 41}, {"completeNum", 2}}},
                  {"a51", {{"id", 51}}},
                  {"a61", {{"id", 61}}},
                  {"a71", {{"id", 71}}},
                  {"a72", {{"id", 72}, {"completeNum", 120}}},
                  {"noid", {{"completeNum", 3}}},
                  {"stray", {{"id", 999}}},
                  {"text", "not an entry"}}}};
}

// Puts the store on a small table of its own. A test calls logIn to build the records, then drives
// the store and reads the records back by id.
class AchievementStoreTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        tablesFrom("tests/fixtures/rewards_achievements");
        // The result is dropped because the call is made to bring the roster into being: the
        // hero-count goal depends on it, and the tests reach it through g_managerweapon.
        ManagerWeapon::getInstance();
        store = &ManagerAchievement::getInstance();
    }
    // The player's level and campaign progress (next battles to fight), then the login.
    void logIn(int level, long long nextNormal = 10101, long long nextElite = 10104) {
        // After the level come stamina, its limit, gold and premium currency.
        setPlayer(level, 60, 60, 1000, 100);
        UserData::getInstance().setTopBattleId(nextNormal);
        UserData::getInstance().setTopExtraId(nextElite);
        // Must come after the setters above, since the goals are tested while the records are
        // built: a login at level 10 finds LEVEL 10 finished at once. Calling logIn again starts
        // the progress and the marks afresh.
        store->initData(loginReply());
    }
    BaseAchievementPtr byId(int id) const { return store->getBaseAchievementkById(id); }
    ManagerAchievement* store = nullptr;
};

TEST_F(AchievementStoreTest, OneRecordPerTableRowOpenWhenTheLoginNamesIt) {
    logIn(1);
    std::vector<int> ids;
    for (const auto& a : store->getAchievementList())
        ids.push_back(a->getId());
    // Eight of the twelve records are named by the login; the other four exist but are closed, so
    // that a claim can open them later. Id 999 adds no record.
    EXPECT_THAT(ids, ElementsAre(11, 12, 21, 31, 32, 41, 42, 51, 61, 71, 72, 81)) << "a row without an id is left out";

    struct Row {
        int id;
        int priority;
        // The target is a count, a level or a battle id, depending on the kind. The second value
        // is a further condition, such as grade 4 for achievement 31.
        long long target, second, progress;
        bool narrow;
        std::vector<std::pair<int, int>> goods;
    };
    const std::vector<Row> expected = {
        {11, DISPLAY, 10, 0, 0, false, {}},
        {12, NO_DISPLAY, 20, 0, 0, false, {}},
        {21, DISPLAY, 2, 0, 0, false, {}},
        {31, DISPLAY, 1, 4, 0, true, {{60001, 2}}},
        {41, DISPLAY, 3, 0, 2, true, {}},
        {61, DISPLAY, 10104, 0, 0, true, {}},
        {71, DISPLAY, 99, 0, 0, true, {{60002, 5}}},
        {72, DISPLAY, 99, 0, 120, false, {}},
        {81, NO_DISPLAY, 0, 0, 0, false, {}},
    };
    for (const Row& r : expected) {
        SCOPED_TRACE("achievement " + std::to_string(r.id));
        const BaseAchievementPtr a = byId(r.id);
        // Ends the test on a missing record, before the checks below read through a null pointer.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->n_show_priority, r.priority);
        EXPECT_EQ(a->n_finish_need_length, r.target);
        EXPECT_EQ(a->conditions, r.second);
        EXPECT_EQ(a->n_finish_count, r.progress);
        EXPECT_EQ(a->isNarrow, r.narrow);
        std::vector<std::pair<int, int>> goods;
        for (const auto& g : a->t_basegood)
            goods.emplace_back(g->getId(), g->getHoldNumber());
        EXPECT_EQ(goods, r.goods) << "the first column naming a good gives the one reward good";
    }
    EXPECT_EQ(byId(11)->n_reward_gold, 100);
    EXPECT_TRUE(byId(72)->b_finish) << "a counted kind past its target is finished at build";

    // A login without the section keeps everything.
    byId(41)->n_finish_count = 7;
    // The login reply gives 41 a progress of 2, so still reading 7 shows that the record was not
    // rebuilt.
    store->initData(Json{{"taskInfo", Json::object()}});
    EXPECT_EQ(byId(41)->n_finish_count, 7);
}

TEST_F(AchievementStoreTest, StateGoalsAreReTestedAndAMarkIsNeverTakenBack) {
    struct GoalCase {
        const char* what;
        int level;
        long long nextNormal, nextElite;
        int id;
        bool finished;
    };
    // A level goal is met on reaching its value, but a battle goal needs the next battle to lie
    // past it: with 10101 still to fight, 10101 is not won; with 10102 next, it is.
    const std::vector<GoalCase> cases = {
        {"LEVEL 10 at level 9", 9, 10101, 10104, 11, false},
        {"LEVEL 10 at level 10", 10, 10101, 10104, 11, true},
        {"NORMAL 10101 while 10101 is the next to fight", 1, 10101, 10104, 51, false},
        {"NORMAL 10101 once 10102 is the next", 1, 10102, 10104, 51, true},
        {"ELITE 10104 while 10104 is the next", 1, 10101, 10104, 61, false},
        {"ELITE 10104 once 10105 is the next", 1, 10101, 10105, 61, true},
        {"COUNTNUM 2 with no hero", 30, 10101, 10104, 21, false},
    };
    for (const auto& c : cases) {
        logIn(c.level, c.nextNormal, c.nextElite);
        EXPECT_EQ(byId(c.id)->b_finish, c.finished) << c.what;
    }

    // Level 9, then the rise: finished at the next re-test, which every read of the experience runs.
    logIn(9);
    UserData::getInstance().setUserLevel(10);
    // The setter alone marks nothing. It also shows that the login cleared the mark 11 got in the
    // level 10 case above.
    EXPECT_FALSE(byId(11)->b_finish);
    (void)UserData::getInstance().getUserExp();
    EXPECT_TRUE(byId(11)->b_finish);
    UserData::getInstance().setUserLevel(9);
    // At level 9 the goal of 10 no longer holds, so a re-test that simply stored the comparison's
    // result would clear the mark here.
    store->update();
    EXPECT_TRUE(byId(11)->b_finish) << "a finished record stays finished";

    // Two heroes granted: the roster asks for the re-test.
    EXPECT_FALSE(byId(21)->b_finish);
    // The target is 2 and the roster starts empty. update() is not called here, so the mark has to
    // come from adding the heroes.
    g_managerweapon->addGeneralsInfoById(101);
    g_managerweapon->addGeneralsInfoById(104);
    EXPECT_TRUE(byId(21)->b_finish);
}

TEST_F(AchievementStoreTest, TheReTestLeavesTheGoalsWhoseManagerIsGone) {
    logIn(9, 10101);
    clearLoginData(); // the player data and the roster go; the store stays
    // Level 20 is past 11's goal of 10, and battle 20000 is past 51's 10101. Both would be marked
    // if the re-test still compared them.
    UserData::getInstance().setUserLevel(20);
    UserData::getInstance().setTopBattleId(20000);
    store->update();
    EXPECT_FALSE(byId(11)->b_finish);
    EXPECT_FALSE(byId(51)->b_finish);
    EXPECT_FALSE(byId(21)->b_finish);
    // The re-test skips such goals but drops no record.
    EXPECT_EQ(store->getAchievementList().size(), 12u);
}

TEST_F(AchievementStoreTest, TheCounterTakesTheFirstOpenRecordOfItsKind) {
    struct CountCase {
        const char* what;
        int kind, count, grade;
        int id;
        long long progress;
        bool finished;
    };
    // Each case starts from the login: 31 (grade 4, 0 of 1) and 41 (2 of 3) open, 32 and 42 closed.
    const std::vector<std::vector<CountCase>> cases = {
        {{"a grade-up to grade 5 counts nothing for grade 4", ADVANCED, 1, 5, 31, 0, false}},
        {{"a grade-up to grade 4 counts", ADVANCED, 1, 4, 31, 1, true}},
        {{"2 of 3 and a star-up: 3, finished", RISINGSTAR, 1, 0, 41, 3, true},
         {"a second star-up finds it finished", RISINGSTAR, 1, 0, 41, 3, true}},
        {{"a state kind counts nothing", LEVEL, 5, 0, 11, 0, false}},
        {{"no cap at the target", RISINGSTAR, 4, 0, 41, 6, true}},
    };
    for (const auto& steps : cases) {
        // One login for a whole group, so its steps build on each other: the first star-up takes
        // 41 from 2 to 3 of 3, and the second finds it finished and leaves it at 3. The next group
        // starts from 2 again, hence 2 + 4 = 6.
        logIn(1);
        for (const CountCase& c : steps) {
            store->addAchievementValueByType(c.kind, c.count, c.grade);
            EXPECT_EQ(byId(c.id)->n_finish_count, c.progress) << c.what;
            EXPECT_EQ(byId(c.id)->b_finish, c.finished) << c.what;
        }
        EXPECT_EQ(byId(42)->n_finish_count, 0) << "a closed link is not counted";
    }
    // Nothing open of the kind: nothing happens.
    logIn(1);
    // With 41 gone, the closed 42 is what remains of this kind, and the count must not fall
    // through to it.
    store->removeBaseAchievementById(41);
    store->addAchievementValueByType(RISINGSTAR);
    EXPECT_EQ(byId(42)->n_finish_count, 0);
}

TEST_F(AchievementStoreTest, AClaimClosesTheRecordAndOpensTheNextLink) {
    // Level 25 meets both LEVEL goals, 10 for achievement 11 and 20 for 12, so 11 can be claimed
    // straight away.
    logIn(25);
    store->addAchievementValueByType(RISINGSTAR); // 41 finished
    // 31 stands at 0 of 1, so the call must change neither link, whatever progress is passed.
    store->nextStepAchievement(byId(31), 32, 9);
    EXPECT_EQ(byId(31)->n_show_priority, DISPLAY) << "an unfinished record is not closed";
    EXPECT_EQ(byId(32)->n_show_priority, NO_DISPLAY);

    struct LinkCase {
        const char* what;
        int claimed, next;
        long long nextProgress;
        long long progressAfter;
        bool finishedAfter;
    };
    // The target of 42 is 5, so 4 leaves it open and 5 finishes it. For 12 the given 3 is ignored:
    // its progress stays 0, and level 25 finishes it.
    const std::vector<LinkCase> cases = {
        {"a counted kind starts at the progress given", 41, 42, 4, 4, false},
        {"and is finished when that reaches its target", 41, 42, 5, 5, true},
        {"a state kind keeps what its re-test gave", 11, 12, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logIn(25);
        // Brings 41 from 2 to its target of 3. The fresh login before it is needed because the
        // previous case closed 41.
        store->addAchievementValueByType(RISINGSTAR);
        ASSERT_TRUE(byId(c.claimed)->b_finish);
        store->nextStepAchievement(byId(c.claimed), c.next, c.nextProgress);
        EXPECT_EQ(byId(c.claimed)->n_show_priority, NO_DISPLAY);
        EXPECT_EQ(byId(c.next)->n_show_priority, DISPLAY);
        EXPECT_EQ(byId(c.next)->n_finish_count, c.progressAfter);
        EXPECT_EQ(byId(c.next)->b_finish, c.finishedAfter);
    }
    // No next link: only the close.
    logIn(25);
    // A next id of 0 marks the end of a chain.
    store->nextStepAchievement(byId(11), 0, 0);
    EXPECT_EQ(byId(11)->n_show_priority, NO_DISPLAY);
    store->nextStepAchievement(byId(21), 4242, 0);
}

TEST_F(AchievementStoreTest, TheBadgeAndTheOpenListSeeOnlyOpenRecords) {
    logIn(1);
    EXPECT_TRUE(store->isFinish()) << "72 is open and past its target";
    store->removeBaseAchievementById(72);
    EXPECT_FALSE(store->isFinish());
    // Set by hand on a closed record, to separate being finished from being open.
    byId(12)->b_finish = true;
    EXPECT_FALSE(store->isFinish()) << "a finished record that is not open lights nothing";
    EXPECT_FALSE(store->isFinish(byId(12)));
    EXPECT_FALSE(store->isFinish(BaseAchievementPtr()));

    // Enough for 11, but not yet marked: the mark comes from the re-test that
    // getDisplyBaseAchievement runs below.
    UserData::getInstance().setUserLevel(10);
    std::vector<std::pair<int, int>> open; // kind, id
    for (const auto& a : store->getDisplyBaseAchievement())
        open.emplace_back(a->getType(), a->getId());
    // The list is grouped by kind, not ordered by id, so 71 stands before 31. Missing are 72,
    // which was removed, and 12, which is finished but closed.
    EXPECT_THAT(open, ElementsAre(std::pair{LEVEL, 11}, std::pair{COUNTNUM, 21}, std::pair{COUNTNUM, 71},
                                  std::pair{ADVANCED, 31}, std::pair{RISINGSTAR, 41}, std::pair{NORMAL, 51},
                                  std::pair{ELITE, 61}));
    EXPECT_TRUE(store->isFinish(byId(11))) << "the open list re-tests first";
}

TEST_F(AchievementStoreTest, TheGoToLeadsEachKindToItsScreen) {
    recordScreens();
    logIn(1);
    struct GoToCase {
        int id;
        int scene; // -1: nowhere
        int elite; // -1: no chapter-map data
    };
    const std::vector<GoToCase> cases = {
        {11, -1, -1},
        {21, -1, -1},
        {31, g_enum_scene_id::GENERALS_LIST, -1},
        {41, g_enum_scene_id::GENERALS_LIST, -1},
        {51, g_enum_scene_id::SELECT_LEVLE, 0},
        {61, g_enum_scene_id::SELECT_LEVLE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("achievement " + std::to_string(c.id));
        // Screens recorded for the previous case would otherwise be counted in this one.
        opened.clear();
        store->gotoUI(byId(c.id));
        // A frame passes before the check, so a screen that opens with a delay is also caught in
        // the cases that expect none.
        game->frames(1);
        if (c.scene < 0) {
            EXPECT_THAT(opened, IsEmpty());
            // Nothing was opened, so there is no opened[0] to look at.
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].id, c.scene);
        if (c.elite < 0) {
            EXPECT_TRUE(opened[0].data.isNil());
        } else {
            auto data = opened[0].data.as<SelectLevelData>();
            ASSERT_TRUE(data);
            // The value -1 was handled above, leaving 0 for the normal map and 1 for the elite
            // one.
            EXPECT_EQ(data->bElite, c.elite == 1);
        }
    }
}

} // namespace
} // namespace rewards_test
