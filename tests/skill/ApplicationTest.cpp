// The application step's services: damage to the monster in its four hurt modes, the
// pending monster damage, heals, the HP-limit recompute, the blow a skill raises on the
// heroes and the HP cost of effect 64.
#include "skill/SkillTestSupport.h"

namespace skilltest {
namespace {

using Mode = SkillEffects::HurtMode;

struct HurtCase {
    const char* name;
    Mode mode;
    bool attacking;
    double hpNow;     // the scene's monster HP right after the call
    bool flag;        // isStartDamageEnemy raised
    double pending;   // what the flag carries
    bool keyFrame;    // handed over as a landed hero blow
    bool hurtState;   // the monster put in HURT
    bool hurtEffect;  // sparks and shake
};

class HurtModes : public SkillFixture, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(HurtModes, WhereAndWhenTheMonsterLosesItsHp) {
    const auto& c = GetParam();
    hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    enemy->enemyCurrentState = enemyState::IDEL;
    if (c.attacking) enemy->enemyCurrentAction = "attack_01";
    fx->setEnemyHurt(33.7, c.mode);
    EXPECT_EQ(player->getEnemyDamageValue(), 33); // whole points
    EXPECT_EQ(skillStage->monsterHp, c.hpNow);
    EXPECT_EQ(g_battleFlags.isStartDamageEnemy, c.flag);
    EXPECT_EQ(g_battleFlags.n_enemy_damage_pending, c.pending);
    EXPECT_EQ(player->isHeroKeyFrame, c.keyFrame);
    EXPECT_EQ(enemy->enemyCurrentState == enemyState::HURT, c.hurtState);
    EXPECT_EQ(g_battleFlags.isPlayHurtEffect, c.hurtEffect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HurtModes,
    ::testing::Values(HurtCase{"Blow", Mode::Blow, false, 1000, false, 0, true, true, true},
                      HurtCase{"Shown", Mode::Shown, false, 967, false, 0, false, true, true},
                      HurtCase{"Quiet", Mode::Quiet, false, 967, false, 0, false, false, false},
                      HurtCase{"Flag", Mode::Flag, false, 1000, true, 33, false, false, false},
                      HurtCase{"BlowWhileAttacking", Mode::Blow, true, 1000, true, 33, false, false, false},
                      HurtCase{"ShownWhileAttacking", Mode::Shown, true, 1000, true, 33, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillFixture, DamageHandedToTheBattleLoopAddsUp) {
    hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    fx->setEnemyHurt(10, SkillEffects::HurtMode::Flag);
    fx->setEnemyHurt(15.9, SkillEffects::HurtMode::Flag);
    fx->setEnemyHurt(-40, SkillEffects::HurtMode::Flag); // below 0 counts as 0
    EXPECT_EQ(g_battleFlags.n_enemy_damage_pending, 25);
    EXPECT_EQ(takeStartDamageEnemy(), 25);
    EXPECT_FALSE(g_battleFlags.isStartDamageEnemy);
    EXPECT_EQ(g_battleFlags.n_enemy_damage_pending, 0);
}

TEST_F(SkillFixture, TwoPoisonsTickingInOneFrameBothReachTheMonster) {
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    enemy->comeOnOver = false;
    apply(givePackage(h, R"({"effect_id": 701, "trigger_type": 1, "effect_type": 58, "effect_value1": 12,
                              "continue_time": 6, "buff_interval_time": 1})"));
    apply(givePackage(h, R"({"effect_id": 702, "trigger_type": 1, "effect_type": 58, "effect_value1": 30,
                              "continue_time": 6, "buff_interval_time": 1})"));
    runFrames(1);
    EXPECT_EQ(count("tick 701"), 1);
    EXPECT_EQ(count("tick 702"), 1);
    EXPECT_EQ(takeStartDamageEnemy(), 42);
}

struct HealCase {
    const char* name;
    int kind;          // 0: a fraction of the base HP
    double value;
    double baseHp;
    double hpBefore;
    bool alive;
    double hpAfter;
};

class Heals : public SkillFixture, public ::testing::WithParamInterface<HealCase> {};

TEST_P(Heals, ByFractionOrPointsUpToTheMaximumAndNeverTheFallen) {
    const auto& c = GetParam();
    auto h = hero(1, 101, c.baseHp);
    fieldHero(1);
    skillStage->slotHp[0] = c.hpBefore;
    h->setIsAlive(c.alive);
    fx->addBufferHpAdd({h}, c.value, c.kind);
    EXPECT_EQ(skillStage->slotHp[0], c.hpAfter);
    EXPECT_EQ(count("trigger TREAT"), 1); // reported before healing, whoever is healed
}

INSTANTIATE_TEST_SUITE_P(
    Table, Heals,
    ::testing::Values(HealCase{"Fraction", 0, 0.4, 250, 100, true, 200},
                      HealCase{"Points", 1, 12.9, 1000, 100, true, 112},
                      HealCase{"CappedAtTheMaximum", 1, 50, 1000, 980, true, 1000},
                      HealCase{"Fallen", 1, 50, 1000, 0, false, 0},
                      HealCase{"Negative", 1, -50, 1000, 500, true, 500},
                      HealCase{"Huge", 0, 1e300, 1000, 1, true, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillFixture, ANewHpLimitHealsTheFormationOnlyWhenAMaximumRose) {
    auto a = hero(1, 101, 1000);
    hero(2, 102, 800);
    hero(4, 104, 500);
    fieldHero(1);
    skillStage->slotHp = {300, 0, 0, 200};
    auto p = givePackage(a, R"({"effect_id": 801, "trigger_type": 3, "trigger_event_type1": 15, "effect_type": 32,
                                "effect_value1": 100, "continue_type": 4})");
    fx->applyPackage({p, p->getBaseSkill(), buffs().getTargetObjArrayAndObjType(*fx, *p).first, 1, S::BUFF, {}, 1},
                     nullptr);
    EXPECT_EQ(skillStage->slotHp, (std::array<double, 4>{1100, 900, 0, 200})); // slot 4 keeps its HP
    EXPECT_EQ(player->getHeroMaxHp(), 1100);
    EXPECT_EQ(stage->heroMaxHp, 1100);
    EXPECT_EQ(count("buff start 801"), 1);
    // The same package again refreshes its buff: no maximum rises, nobody is healed.
    skillStage->slotHp[0] = 400;
    fx->applyPackage({p, p->getBaseSkill(), buffs().getTargetObjArrayAndObjType(*fx, *p).first, 1, S::BUFF, {}, 1},
                     nullptr);
    EXPECT_EQ(skillStage->slotHp[0], 400);
    EXPECT_EQ(count("buff refresh 801"), 1);
}

TEST_F(SkillFixture, ABlowASkillRaisesOnTheHeroesWaitsBehindAMonsterStrike) {
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    auto p = givePackage(h, R"({"trigger_type": 2, "trigger_event_type1": 9, "effect_type": 56, "effect_value1": 70,
                                "continue_type": 1})");
    g_battleFlags.isEnemyAttackEvent = true; // a monster strike waits for the hero
    enemy->setHeroDamageValue(40);
    report(S::HIT);
    EXPECT_EQ(enemy->getHeroDamageValue(), 40);
    EXPECT_EQ(enemy->queuedSkillBlows(), 1u);
    // The hero meets the strike; on the enemy's next frame the skill's blow is signalled.
    g_battleFlags.isEnemyAttackEvent = false;
    enemy->updateEnemyFrame(kFrame60);
    EXPECT_TRUE(g_battleFlags.isEnemyAttackEvent);
    EXPECT_EQ(enemy->getHeroDamageValue(), 70);
    EXPECT_EQ(enemy->queuedSkillBlows(), 0u);
    // Taken unguarded, it costs its own value, not the monster's attack.
    enemy->setHeroDamageValue(0);
    enemy->heroTakesStrike();
    EXPECT_EQ(enemy->getHeroDamageValue(), 70);
}

TEST_F(SkillFixture, EffectSixtyFourPaysItsCostThroughTheScenesTwoHpUpdates) {
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    givePackage(h, R"({"trigger_type": 1, "trigger_event_type1": 16, "effect_type": 64, "effect_value1": 80,
                       "effect_value2": 2, "continue_type": 1})");
    report(S::INITIATIVE_SKILL);
    EXPECT_EQ(skillStage->poolDamages, std::vector<double>{80});
    EXPECT_EQ(skillStage->singleHpSlots, std::vector<int>{1});
    EXPECT_EQ(enemy->getHeroDamageValue(), 80);
    EXPECT_EQ(count("trigger HURT"), 1);
    EXPECT_FALSE(g_battleFlags.isShowHeroDamage);
    const auto hurts = callsOf("setEnemyHurt");
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_EQ(hurts[0].type, int(SkillEffects::HurtMode::Shown)); // the damage at once, mode 1
}

} // namespace
} // namespace skilltest
