// Mutual exclusion: which of two buffs of one group stays, and what a replace keeps.
#include "BuffTestSupport.h"

namespace bufftest {
namespace {

struct MutexCase {
    const char* name;
    std::string active; // the package of the active buff
    double age;         // seconds the active buff has run
    std::string fresh;  // the package fired now
    int answer;
};

class MutexVerdict : public BuffFixture, public ::testing::WithParamInterface<MutexCase> {};

TEST_P(MutexVerdict, AnswersByValueKindPriorityAndTimeLeft) {
    const auto& c = GetParam();
    putHero(1, 11);
    field(1);
    putMonster();
    auto active = pkg(c.active);
    ASSERT_EQ(apply(active), 0);
    if (c.age > 0) buffs().handleContinueBuffer(c.age);
    auto fresh = pkg(c.fresh);
    const auto m = buffs().isMutex(*fresh);
    EXPECT_EQ(m.answer, c.answer);
    if (m.answer == 2)
        EXPECT_EQ(m.package, buffOf(active->n_id)->baseSkillPackage);
    else
        EXPECT_EQ(m.package, nullptr);
}

// Group 5, value 0.2, kinds 4 FOREVER, 3 ROUND, 2 CONTINUE.
const MutexCase kMutexCases[] = {
    {"NewLarger", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.3,"continue_type":4})", 2},
    {"NewSmaller", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.1,"continue_type":4})", 1},
    {"NewLargerThoughShorter", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.3,"continue_type":2,"continue_time":1})", 2},
    {"ForeverPairHigherPriority",
     R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":1})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":2})", 2},
    {"ForeverPairSamePriority",
     R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":1})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":1})", 1},
    {"ForeverPairLowerPriority",
     R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":1})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":4,"buff_priority":0})", 1},
    {"RoundPairHigherPriority",
     R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":3,"buff_priority":0})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":3,"buff_priority":4})", 2},
    {"RoundPairSamePriority", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":3})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":3})", 1},
    {"NewForeverOverRound", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":3})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 2},
    {"ForeverBuffOverNewRound", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":3,"buff_priority":9})", 1},
    {"NewRoundOverTimed", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":2})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":3})", 2},
    {"RoundBuffOverNewTimed", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":3})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":2,"continue_time":1})", 1},
    {"NewForeverOverTimed", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":2})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 2},
    {"ForeverBuffOverNewTimed", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_type":4})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_type":2})", 1},
    // 8 s buff aged 3 s: 5 s left.
    {"TimedShorterThanLeft", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_time":8})", 3,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_time":4})", 2},
    {"TimedLongerThanLeft", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_time":8})", 3,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_time":6})", 1},
    {"TimedExactlyLeft", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2,"continue_time":8})", 3,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.2,"continue_time":5})", 0},
    {"NewWithoutGroup", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2})", 0,
     R"({"effect_id":2,"buff_type":null,"effect_value1":0.9})", 0},
    {"OtherGroup", R"({"effect_id":1,"buff_type":5,"effect_value1":0.2})", 0,
     R"({"effect_id":2,"buff_type":6,"effect_value1":0.9})", 0},
    {"BuffWithoutGroup", R"({"effect_id":1,"buff_type":null,"effect_value1":0.2})", 0,
     R"({"effect_id":2,"buff_type":5,"effect_value1":0.9})", 0},
    // A row without the column is in group 0, like any other group.
    {"MissingColumnIsGroupZero", R"({"effect_id":1,"buff_type":0,"effect_value1":0.5})", 0,
     R"({"effect_id":2,"buff_type":0,"effect_value1":0.4})", 1},
    // Its own buff, one frame old: equal value, kind and priority, and a full duration
    // longer than the time left.
    {"OwnBuffRefires", R"({"effect_id":7,"buff_type":5,"effect_value1":0.2})", 1.0 / 60,
     R"({"effect_id":7,"buff_type":5,"effect_value1":0.2})", 1},
};

INSTANTIATE_TEST_SUITE_P(Buffs, MutexVerdict, ::testing::ValuesIn(kMutexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffFixture, MutexCountsStacksInBothValues) {
    putHero(1, 11);
    field(1);
    auto stacked = pkg(R"({"effect_id":1,"buff_type":5,"effect_value1":10,"overlay_type":2,"overlay_max":2})");
    apply(stacked);
    frames(1);
    apply(stacked); // refused by its own group: no stack through the mutex
    EXPECT_EQ(buffOf(1)->baseSkillPackage->n_overlay_count, 0);
    buffOf(1)->baseSkillPackage->n_overlay_count = 2; // 30 now
    EXPECT_EQ(buffs().isMutex(*pkg(R"({"effect_id":2,"buff_type":5,"effect_value1":25})")).answer, 1);
    EXPECT_EQ(buffs().isMutex(*pkg(R"({"effect_id":2,"buff_type":5,"effect_value1":31})")).answer, 2);
}

// What the old buff keeps when a package of its group replaces it.
struct ReplaceCase {
    const char* name;
    std::string active, fresh;
    int listAfter;
    double ageAfter;
    int ticksAfter;
    int stacksAfter;
    double secondsLeft; // the buff ends this long after the replace (< 0: it never does)
};

class Replace : public BuffFixture, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replace, KeepsWhatItsKindAllows) {
    const auto& c = GetParam();
    auto owner = putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    auto active = pkg(c.active, 1, 11);
    ASSERT_EQ(apply(active), 0);
    auto b = buffOf(active->n_id);
    b->baseSkillPackage->n_overlay_count = 2;     // value 1 three times its base
    b->baseSkillPackage->n_invincible_value = 40; // a shield that took 60 of its 100
    frames(180);                                  // 3 s: ticks at 0, 1 and 2 s
    const double age = b->n_start_time;
    ASSERT_EQ(b->baseSkillPackage->n_buf_continue_count, 3);
    const auto targets = b->t_target_info;

    auto fresh = pkg(c.fresh, 1, 11);
    ASSERT_EQ(apply(fresh), 2);
    ASSERT_EQ(countBuffs(), 1);
    EXPECT_EQ(buffOf(fresh->n_id), b);
    EXPECT_EQ(b->baseSkillPackage->n_effect_type, fresh->n_effect_type);
    EXPECT_EQ(b->n_list_type, c.listAfter);
    EXPECT_NEAR(b->n_start_time, c.ageAfter < 0 ? age : c.ageAfter, 1e-6);
    EXPECT_EQ(b->baseSkillPackage->n_buf_continue_count, c.ticksAfter);
    EXPECT_EQ(b->baseSkillPackage->n_overlay_count, c.stacksAfter);
    EXPECT_EQ(b->baseSkillPackage->n_invincible_value, 40);
    ASSERT_EQ(b->t_target_info.size(), targets.size());
    EXPECT_EQ(b->t_target_info[0].hero, owner);

    if (c.secondsLeft < 0) {
        frames(60 * 20);
        EXPECT_EQ(countBuffs(), 1);
    } else {
        const int n = int(c.secondsLeft * 60 + 0.5);
        frames(n);
        EXPECT_EQ(countBuffs(), 1) << "ended early";
        frames(1);
        EXPECT_EQ(countBuffs(), 0) << "did not end";
    }
}

const ReplaceCase kReplaceCases[] = {
    // Same kind: list, age and ticks stay; 4 s minus its 3 s of age leaves 1 s.
    {"SameKindKeepsAge",
     R"({"effect_id":1,"buff_type":5,"effect_type":55,"effect_value1":100,"continue_time":8,"buff_interval_time":1,
        "overlay_type":2,"overlay_max":2})",
     R"({"effect_id":2,"buff_type":5,"effect_type":55,"effect_value1":400,"continue_time":4,"overlay_max":2})",
     L::CONTINUE, -1, 3, 2, 1},
    // A package that never stacks takes over no stacks.
    {"StacksCappedByNewMaximum",
     R"({"effect_id":1,"buff_type":5,"effect_type":55,"effect_value1":30,"continue_time":8,"buff_interval_time":1,
        "overlay_type":2,"overlay_max":2})",
     R"({"effect_id":2,"buff_type":5,"effect_type":55,"effect_value1":95,"continue_time":4,"overlay_max":0})",
     L::CONTINUE, -1, 3, 0, 1},
    // Timed to permanent: the buff moves to the permanent list and starts again.
    {"TimedToForeverMoves",
     R"({"effect_id":1,"buff_type":5,"effect_type":55,"effect_value1":100,"continue_time":8,"buff_interval_time":1})",
     R"({"effect_id":2,"buff_type":5,"effect_type":55,"effect_value1":400,"continue_type":4})",
     L::FOREVER_BATTLE_GENERALS, 0, 0, 0, -1},
    {"TimedToRoundMoves",
     R"({"effect_id":1,"buff_type":5,"effect_type":55,"effect_value1":100,"continue_time":8,"buff_interval_time":1})",
     R"({"effect_id":2,"buff_type":5,"effect_type":55,"effect_value1":300,"continue_type":3})", L::ROUND, 0, 0, 0, -1},
    // Permanent to timed: it now ends after the new duration, counted from the replace.
    {"ForeverToTimedMoves",
     R"({"effect_id":1,"buff_type":5,"effect_type":55,"effect_value1":100,"continue_type":4,"buff_interval_time":1})",
     R"({"effect_id":2,"buff_type":5,"effect_type":55,"effect_value1":400,"continue_time":2})", L::CONTINUE, 0, 0, 0,
     2},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Replace, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped packages 10073 (permanent) and 10075 (timed) of one hero share group 1.
TEST_F(BuffFixture, ShippedPermanentAndTimedOfOneGroupMeet) {
    putHero(1, 11);
    field(1);
    auto forever = pkg(R"({"effect_id":10073,"effect_type":66,"effect_value1":0.5,"continue_type":4,
                           "buff_type":1,"buff_priority":1})",
                       1, 11);
    auto timed = pkg(R"({"effect_id":10075,"effect_type":9,"effect_value1":1.15,"continue_type":2,
                         "continue_time":5,"buff_type":1,"buff_priority":3})",
                     1, 11);
    ASSERT_EQ(apply(forever), 0);
    frames(60);
    // The timed package is worth more: it replaces the permanent buff and ends in its 5 s.
    ASSERT_EQ(apply(timed), 2);
    EXPECT_EQ(buffOf(10075)->n_list_type, L::CONTINUE);
    frames(300);
    EXPECT_EQ(countBuffs(), 1);
    frames(1);
    EXPECT_EQ(countBuffs(), 0);
    // And the other way round: the permanent package loses to the timed one while it lasts.
    ASSERT_EQ(apply(timed), 0);
    EXPECT_EQ(apply(forever), 1);
}

} // namespace
} // namespace bufftest
