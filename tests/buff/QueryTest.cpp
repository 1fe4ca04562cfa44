// The buff queries: modifiers by group, one-shot values, HP limits, energy need, the
// HP-loss bonus, shields and the icon rows.
#include "BuffTestSupport.h"

namespace bufftest {
namespace {

// One row gives the buffs active at the same time and the single number getBufferValue must make
// of them. An empty list of values asks for the base answer of that effect type, which is 1 for
// some types and 0 for others.
struct ModifierCase {
    const char* name;
    int effectType;
    std::vector<double> values; // value 1 of each active buff of that type
    double answer;
};

class Modifier : public BuffFixture, public ::testing::WithParamInterface<ModifierCase> {};

// Fires one package per value, each with an effect_id of its own so that two values stand as two
// buffs rather than as one package fired again. The value goes into the JSON through
// std::to_string, which writes six decimals, so a table value with more digits would be changed on
// the way.
TEST_P(Modifier, AnswersByGroup) {
    const auto& c = GetParam();
    putHero(1, 11);
    field(1);
    putMonster();
    int id = 1;
    for (double v : c.values)
        apply(pkg(R"({"effect_id":)" + std::to_string(id++) + R"(,"effect_type":)" + std::to_string(c.effectType) +
                  R"(,"effect_value1":)" + std::to_string(v) + "}"));
    // A tolerance is needed because the percentage rows add fractions that have no exact binary
    // form: 0.2 + 0.1 does not equal 0.3 as doubles.
    EXPECT_NEAR(buffs().getBufferValue(c.effectType), c.answer, 1e-9);
    // A buff of another type changes nothing.
    apply(pkg(R"({"effect_id":99,"effect_type":47,"effect_value1":500})"));
    EXPECT_NEAR(buffs().getBufferValue(c.effectType), c.answer, 1e-9);
}

// How several buffs of one type combine depends on the type. Types 9, 1, 7 and 11 start at 1 and
// types 10, 8 and 3 at 0; the largest value wins, so 0.8 still answers 1 and -5 answers 0. Type 32
// sums its values, 50 + 20 = 70. Type 33 sums what each value has above 1: 1.2 and 1.1 give 0.2 +
// 0.1 = 0.3. Types 49 and 41 answer 1 for one buff or two. Types 50 and 57 answer 0, even with a
// value of 3.
const ModifierCase kModifierCases[] = {
    {"MultiplierNone", 9, {}, 1},
    {"MultiplierOne", 9, {1.3}, 1.3},
    {"MultiplierTwoTakesLarger", 9, {1.3, 1.5}, 1.5},
    {"MultiplierBelowOneNeverLowers", 9, {0.8}, 1},
    {"EnemyDefenceDivisorNone", 1, {}, 1},
    {"EnemyAttackDivisorTwo", 7, {1.4, 1.1}, 1.4},
    {"BaseAttackMultiplierOne", 11, {2}, 2},
    {"LargestNone", 10, {}, 0},
    {"LargestOne", 10, {30}, 30},
    {"LargestTwoNotSummed", 10, {30, 50}, 50},
    {"LargestNegativeNeverActs", 8, {-5}, 0},
    {"DefenceMultiplierHasBaseZero", 3, {}, 0},
    {"DefenceMultiplierOne", 3, {1.2}, 1.2},
    {"HpLimitPointsNone", 32, {}, 0},
    {"HpLimitPointsSummed", 32, {50, 20}, 70},
    {"HpLimitPercentSummed", 33, {1.2, 1.1}, 0.3},
    {"HpLimitPercentOne", 33, {1.5}, 0.5},
    {"SwitchNone", 49, {}, 0},
    {"SwitchOne", 49, {1}, 1},
    {"SwitchTwo", 41, {1, 1}, 1},
    {"NoModifierType", 50, {3}, 0},
    {"NoModifierTypeNone", 57, {}, 0},
};

// The lambda makes the row's name the suffix of the test name. GoogleTest wants these suffixes
// unique within a suite and free of spaces and punctuation, so a new row needs a fresh name of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Buffs, Modifier, ::testing::ValuesIn(kModifierCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-shot value waits beside the active buffs in a single place, and the query that reads it
// also spends it. The order of the expectations is therefore part of the test: an extra query in
// between would use the value up.
TEST_F(BuffFixture, OneShotValueUsedOnce) {
    putHero(1, 11);
    field(1);
    auto once = pkg(R"({"effect_id":5,"effect_type":10,"effect_value1":40,"continue_type":1})");
    buffs().addBufferOnce(*once);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 40);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 0);
    apply(pkg(R"({"effect_id":6,"effect_type":10,"effect_value1":30})"));
    buffs().addBufferOnce(*pkg(R"({"effect_id":7,"effect_type":10,"effect_value1":25,"continue_type":1})"));
    buffs().addBufferOnce(*once); // replaces the pending 25
    // The pending value is added to the answer of the active buffs instead of competing with it:
    // 30 + 40 = 70, where the largest alone would be 40. The next query is back to the 30 of the
    // active buff.
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 70);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 30);
    // A battle's init drops what is pending.
    buffs().addBufferOnce(*once);
    buffs().init(fx);
    // The active buff of 30 would still answer here if init dropped only the pending value, so 0
    // shows that the active buffs are cleared too.
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 0);
}

TEST_F(BuffFixture, HpLimitsSumIntoTheBattleHp) {
    auto h = putHero(1, 11, 1, 1, 500);
    auto other = putHero(2, 12, 1, 1, 800);
    field(2);
    EXPECT_EQ(buffs().getGeneralsHp(h), 500);
    apply(pkg(R"({"effect_id":1,"effect_type":33,"effect_value1":1.2,"need_battle":1})", 1, 11));
    apply(pkg(R"({"effect_id":2,"effect_type":33,"effect_value1":1.1,"need_battle":1})", 1, 11));
    // Hero 11 now gets 500 + 500 * (0.2 + 0.1) + 50 = 700. The percentages add up before they act
    // on his own HP, and the points are not scaled: compounding 1.2 and 1.1 would give 710,
    // scaling the points as well 715.
    apply(pkg(R"({"effect_id":3,"effect_type":32,"effect_value1":50,"need_battle":1})", 1, 11));
    // Hero 11's own buffs count for him while he is off stage, not for the hero fighting.
    EXPECT_EQ(buffs().getGeneralsHp(h), 700);
    EXPECT_EQ(buffs().getGeneralsHp(other), 800);
    // Without the need they count for every hero; the result is rounded down.
    apply(pkg(R"({"effect_id":4,"effect_type":32,"effect_value1":10.7})"));
    // 800 + 10.7 is 810.7, cut to 810. The three buffs that need hero 11 still add nothing for
    // this hero, although he is the one on stage.
    EXPECT_EQ(buffs().getGeneralsHp(other), 810);
    EXPECT_EQ(buffs().getGeneralsHp(nullptr), 0);
}

TEST_F(BuffFixture, EnergyNeedNeverBelowOne) {
    putHero(1, 11);
    field(1);
    auto skill = BaseSkill::create();
    skill->setEnergyMax(100);
    EXPECT_EQ(buffs().getEnergyMax(*skill), 100);
    apply(pkg(R"({"effect_id":1,"effect_type":46,"effect_value1":30})"));
    EXPECT_EQ(buffs().getEnergyMax(*skill), 70);
    // 150 alone takes the need of 100 below zero, so the floor of 1 answers. The row does not tell
    // whether two buffs of type 46 add up or the larger one counts.
    apply(pkg(R"({"effect_id":2,"effect_type":46,"effect_value1":150})"));
    EXPECT_EQ(buffs().getEnergyMax(*skill), 1);
    // With the buffs cleared by init, a skill whose own need is below 1 is still raised to 1: the
    // floor applies to the result, not just to a reduction.
    skill->setEnergyMax(0.5);
    buffs().init(fx);
    EXPECT_EQ(buffs().getEnergyMax(*skill), 1);
}

struct LossCase {
    const char* name;
    std::vector<double> slotHp; // current HP of slots 1.. (each hero has 1000)
    double answer;              // attack multiplier with a 1.2 buff and a 66 buff of 0.5
};

class HpLossBonus : public BuffFixture, public ::testing::WithParamInterface<LossCase> {};

// The type 66 buff turns the share of HP lost by the heroes into an attack multiplier of 1 + 0.5 *
// share. It competes with the plain 1.2 multiplier, and the larger of the two is the answer.
TEST_P(HpLossBonus, FollowsTheHpTheHeroesLost) {
    const auto& c = GetParam();
    for (size_t i = 0; i < c.slotHp.size(); ++i)
        putHero(int(i) + 1, 11 + int(i));
    for (size_t i = 0; i < c.slotHp.size(); ++i)
        stage->slotHp[i] = c.slotHp[i];
    field(1);
    apply(pkg(R"({"effect_id":1,"effect_type":9,"effect_value1":1.2})"));
    apply(pkg(R"({"effect_id":2,"effect_type":66,"effect_value1":0.5,"continue_type":4})"));
    EXPECT_NEAR(buffs().getBufferValue(E::GENERALS_AP_MULTIPLE_ADD), c.answer, 1e-9);
}

// HalfLost: 0 + 500 + 1000 of 3000 HP are gone, a share of 0.5, so 1 + 0.5 * 0.5 = 1.25 beats 1.2.
// A hero at 0 HP still counts in the share, while a slot without a hero does not: the lone hero's
// 500 is measured against his own 1000. With nothing lost the bonus is only 1, and 1.2 stays.
const LossCase kLossCases[] = {
    {"NothingLost", {1000, 1000, 1000}, 1.2},
    {"HalfLost", {1000, 500, 0}, 1.25},
    {"AllLost", {0, 0, 0}, 1.5},
    {"LoneHeroHalfLost", {500}, 1.25},
    {"HealedAboveStartCountsNoLoss", {1500, 1000}, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Buffs, HpLossBonus, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The blows of a row fall one after another on the same shields, so passed holds one entry per
// blow and each entry depends on the blows before it.
struct ShieldCase {
    const char* name;
    std::vector<double> shields;
    std::vector<double> blows;
    std::vector<double> passed;
    std::vector<double> left; // absorption left of the shields still up
};

class Shields : public BuffFixture, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(Shields, AbsorbInWalkOrderAndBreak) {
    const auto& c = GetParam();
    putHero(1, 11);
    field(1);
    int id = 1;
    for (double s : c.shields)
        apply(pkg(R"({"effect_id":)" + std::to_string(id++) + R"(,"effect_type":55,"effect_value1":)" +
                  std::to_string(s) + "}"));
    std::vector<double> passed;
    // This query changes state: it takes the absorbed damage off the shields and returns what gets
    // through. Calling it twice for one blow would wear the shields down twice.
    for (double d : c.blows)
        passed.push_back(buffs().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, d));
    EXPECT_EQ(passed, c.passed);
    std::vector<double> left;
    for (const auto& b : buffs().allBuffers())
        left.push_back(b->baseSkillPackage->n_invincible_value);
    EXPECT_EQ(left, c.left);
    // A shield that breaks leaves the buff lists and has its effect removed from the stage once;
    // shields still up must not cause such a call.
    EXPECT_EQ(callsOf("removeSkillEffectArmByBaseSkillPackage").size(), c.shields.size() - c.left.size());
}

// FirstBreaksSecondKeepsRest: the blow of 120 uses up the 100, and the remaining 20 come off the
// 50, leaving 30 and letting nothing through. A blow of exactly the shield's value removes it, so
// no shield stays up with 0 left.
const ShieldCase kShieldCases[] = {
    {"AbsorbsThenBreaks", {100}, {60, 50}, {0, 10}, {}},
    {"FirstBreaksSecondKeepsRest", {100, 50}, {120}, {0}, {30}},
    {"ExactlyItsValueBreaksIt", {100}, {100}, {0}, {}},
    {"BothBreak", {100, 50}, {200}, {50}, {}},
    {"NoShield", {}, {80}, {80}, {}},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Shields, ::testing::ValuesIn(kShieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffFixture, ShieldOfAnOffStageOwnerAbsorbsNothing) {
    putHero(1, 11);
    putHero(2, 12);
    field(1);
    apply(pkg(R"({"effect_id":1,"effect_type":55,"effect_value1":100,"need_battle":1})", 1, 11));
    field(2);
    EXPECT_EQ(buffs().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, 60), 60);
    // The blow passed whole and also cost the shield nothing, so all 100 are there when the owner
    // returns.
    EXPECT_EQ(buffOf(1)->baseSkillPackage->n_invincible_value, 100);
    field(1);
    EXPECT_EQ(buffs().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, 60), 0);
    // Other types pass the damage unchanged.
    EXPECT_EQ(buffs().getBufferValueAndHandle(E::GENERALS_HURT_POINT_REDUCE, 60), 60);
}

// Who counts: side by the selector now, owner by the given hero or the hero on stage.
TEST_F(BuffFixture, CountingFollowsSelectorAndOwner) {
    // Four buffs of four different effect types follow, so each query below reads exactly one of
    // them, and an answer of 0 means that this buff does not count at the moment.
    putHero(1, 11, 1, 2); // fire
    putHero(2, 12, 1, 3); // water
    field(1);
    auto fireMonster = putMonster(2);
    // Monster-side, of hero 11 needing him: timed counts off stage, per-monster only on.
    apply(pkg(R"({"effect_id":1,"effect_type":2,"effect_value1":7,"trigger_type":1,"need_battle":1})", 1, 11));
    apply(pkg(R"({"effect_id":2,"effect_type":8,"effect_value1":9,"trigger_type":1,"need_battle":1,
                  "continue_type":3})",
              1, 11));
    // Against fire monsters only.
    apply(pkg(R"({"effect_id":3,"effect_type":4,"effect_value1":5,"trigger_type":15})"));
    // Hero-side for fire heroes on stage.
    apply(pkg(R"({"effect_id":4,"effect_type":6,"effect_value1":3,"trigger_type":9})"));
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_DP_POINT_REDUCE), 7);
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_AP_POINT_REDUCE), 9);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_POINT_ADD), 5);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_BASE_POINT_ADD), 3);
    field(2);
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_DP_POINT_REDUCE), 7);
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_AP_POINT_REDUCE), 0);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_BASE_POINT_ADD), 0);
    // Asked for hero 11 while 12 fights: the owner test passes, the selector still looks
    // at the hero on stage.
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_AP_POINT_REDUCE, fx->t_basegenerals[0].get()), 9);
    // Hero 11 is a fire hero, but the selector checks the water hero now on stage, so naming him
    // does not bring the buff back.
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_BASE_POINT_ADD, fx->t_basegenerals[0].get()), 0);
    putMonster(3); // a water monster comes in
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_POINT_ADD), 0);
    // With the fire monster current again the buff answers 5 without being fired anew: the
    // selector is evaluated at each query, and a target that does not match only silences the
    // buff.
    enemy->currentEnemy = {fireMonster};
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_DP_POINT_ADD), 5);
}

TEST_F(BuffFixture, IconRowsListEveryBuffOfTheirSide) {
    putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    apply(pkg(R"({"effect_id":1,"buff_pos_type":2,"buff_icon":"buff_9","continue_type":4})"));
    apply(pkg(R"({"effect_id":2,"buff_pos_type":1,"buff_icon":"buff_59","trigger_type":1})"));
    apply(pkg(R"({"effect_id":3,"buff_pos_type":2,"buff_icon":"buff_9","need_battle":1})", 1, 12));
    apply(pkg(R"({"effect_id":4,"buff_pos_type":2,"buff_icon":""})"));
    apply(pkg(R"({"effect_id":5,"buff_pos_type":0,"buff_icon":"buff_1"})"));
    // Both rows of buff_9 are expected: icons shared by two buffs are not merged, and buff 3 is
    // listed although its owner, hero 12, is off stage.
    EXPECT_EQ(buffs().getEffectBuffIconNameList(2), (std::vector<std::string>{"buff_9", "buff_9"}));
    EXPECT_EQ(buffs().getEffectBuffIconNameList(1), (std::vector<std::string>{"buff_59"}));
    std::vector<int> ids;
    for (const auto& b : buffs().getBaseBuffListCur(2))
        ids.push_back(b->baseSkillPackage->n_id);
    // Buff 4 is in this list but added no entry to the icon names above, so the two lists can
    // differ in length and must not be matched by index.
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
}

TEST_F(BuffFixture, GoneBattleAnswersAsNoBuffs) {
    putHero(1, 11);
    field(1);
    putMonster();
    apply(pkg(R"({"effect_id":1,"effect_type":9,"effect_value1":2})"));
    apply(pkg(R"({"effect_id":2,"effect_type":55,"effect_value1":100})"));
    apply(pkg(R"({"effect_id":3,"effect_type":49,"effect_value1":1})"));
    // Makes sure the multiplier really acts first; otherwise the answer of 1 after the stage has
    // gone would prove nothing.
    ASSERT_EQ(buffs().getBufferValue(E::GENERALS_AP_MULTIPLE_ADD), 2);
    stage.reset(); // the battle scene has gone
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_MULTIPLE_ADD), 1);
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_VERTIGO), 0);
    EXPECT_EQ(buffs().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, 60), 60);
    frames(600);
    // The buffs neither age nor get removed without a stage. They are still in the lists, so the
    // base answers above come from the missing battle and not from buffs that ran out.
    EXPECT_EQ(countBuffs(), 3);
    // The player holds a shared pointer to the skill system as well as the fixture, so both must
    // let go before it is destroyed.
    player->skilleffects.reset();
    fx.reset(); // and the skill system
    auto h = BaseGenerals::create();
    h->setHp(500.5);
    EXPECT_EQ(buffs().getGeneralsHp(h), 500);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_MULTIPLE_ADD), 1);
    // No expectation follows: the test passes here if the call returns normally with both the
    // stage and the skill system gone.
    buffs().removeBufferByType(1);
}

// A battle whose monster list came out empty: monster-side selectors apply to nothing.
TEST_F(BuffFixture, NoMonsterGivesMonsterSideNothing) {
    putHero(1, 11);
    field(1);
    putMonster();
    apply(pkg(R"({"effect_id":1,"effect_type":2,"effect_value1":7,"trigger_type":1,"continue_type":3})"));
    apply(pkg(R"({"effect_id":2,"effect_type":60,"effect_value1":0.1})"));
    apply(pkg(R"({"effect_id":3,"effect_type":10,"effect_value1":4})"));
    // Marks the monster as engaged, without which effect 60 would do no damage anyway and the
    // check for no hurt would hold for the wrong reason. Both the current enemies and the stage's
    // monster array are then emptied, so neither can supply a target.
    enemy->comeOnOver = false;
    enemy->currentEnemy.clear();
    stage->t_monster_array.clear();
    EXPECT_EQ(buffs().getBufferValue(E::ENEMY_DP_POINT_REDUCE), 0);
    EXPECT_EQ(buffs().getBufferValue(E::GENERALS_AP_POINT_ADD), 4);
    frames(1);
    EXPECT_TRUE(callsOf("setEnemyHurt").empty());
    // The tick counts as paid although it hurt nobody, so it is not owed to a monster that comes
    // later.
    EXPECT_EQ(buffOf(2)->baseSkillPackage->n_buf_continue_count, 1);
}

} // namespace
} // namespace bufftest
