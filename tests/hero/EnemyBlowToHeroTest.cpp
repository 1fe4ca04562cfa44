/*
 * Follows a single blow from hit frame to damage figure, in both directions. arm() joins a real
 * Player and a real Enemy and gives the hero scripted skills that count queries, so it must come
 * first in a test. strike() then fires the monster's hit frame, which normally raises
 * isEnemyAttackEvent, and the next frame() decides between parry, guard and hit. Tests of the
 * hero's own blows call getHeroCurAttack or onHeroFrameEvent directly, without stepping time.
 */
#include "HeroTestSupport.h"
#include "base/BaseSkillPackage.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerMonster.h"
#include "support/ScriptedHero.h"

#include <cmath>

#include "engine/Clock.h"

#include <utility>


namespace herotest {
namespace {
namespace S = PlayerState;
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;

// The real hero against a monster whose strike a test fires at will: attack 36,
// the hero's defence 0, attack factor 1.
class HeroStruck : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        ManagerMonster::clear();
    }
    void TearDown() override {
        // The enemy was created with the fixture's player, so it leaves before HeroFixture is torn
        // down.
        if (enemy) enemy->onExit();
        enemy.reset();
        HeroFixture::TearDown();
        ManagerMonster::clear();
    }
    void arm(const std::string& monsterElement) {
        Player& p = make();
        skills = std::make_shared<testsupport::ScriptedSkills>();
        p.skilleffects = skills;
        // Zero defence keeps the monster's 36 whole, so a different figure comes from the
        // elements, the guard or the shields.
        p.setHeroDefense(0);
        enemy = std::make_shared<Enemy>();
        g_enemyInstance = enemy;
        auto m = ManagerMonster::getInstance().createMonster(1001);
        enemy->create({m}, player);
        enemy->changeNextEnemy(m);
        g_battleFlags.enemySelectedAttr = monsterElement;
        enemy->keyframe = "attack_01";
    }
    // No animation runs: the event is fired by hand under the name arm() stored as the keyframe.
    // The blow is only announced here and judged in the next frame().
    void strike() { enemy->onEnemyFrameEvent("attack_01"); }
    int shieldCalls() const {
        return skills->countCalls("getBufferValueAndHandle", E::GENERALS_HURT_SHIELD_POINT_REDUCE);
    }

    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<testsupport::ScriptedSkills> skills;
};

struct ShareCase {
    const char* monster; // the hero is of earth
    // Damage before and after the guard. normal is 36 times 1.5, 0.5 or 1 by element, and guarded
    // is half of normal.
    double normal, guarded;
};

class GuardShare : public HeroStruck, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(GuardShare, ByElementAndOnceThroughTheShields) {
    arm(GetParam().monster);
    ASSERT_DOUBLE_EQ(enemy->getEnemyAttack(), 36);
    player->defenseButton();
    strike();
    ASSERT_TRUE(g_battleFlags.isEnemyAttackEvent);
    // Read before the defence is judged, so it still shows the full amount; the 0.3 s frame then
    // turns the blow into a guard.
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), GetParam().normal);
    frame(0.3f);
    ASSERT_EQ(player->getPlayerSmallState(), S::COMMON_DEFENSE);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), GetParam().guarded);
    EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
    // One blow: one HIT trigger and one charge of the shields.
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::HIT), 1);
    EXPECT_EQ(shieldCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardShare,
                         ::testing::Values(ShareCase{"wind", 54, 27},   // the monster's element wins: 3/4
                                           ShareCase{"water", 18, 9},   // the hero's wins: 1/4
                                           ShareCase{"fire", 36, 18}), // neither: 1/2
                         [](const auto& info) { return std::string(info.param.monster); });

TEST_F(HeroStruck, AParriedBlowCostsNoShield) {
    arm("fire");
    player->defenseButton();
    strike();
    frame(0.05f);
    ASSERT_EQ(player->getPlayerSmallState(), S::PARRY_DEFENSE);
    EXPECT_EQ(shieldCalls(), 0);
    EXPECT_FALSE(g_battleFlags.isShowHeroDamage);
}

TEST_F(HeroStruck, ABlowOnADeadHeroCostsNoShield) {
    arm("fire");
    // Against a dead hero strike() raises no event, so the following frame has no blow to charge
    // to the shields.
    player->setPlayerStateAndCheckAction(S::DEAD, true);
    strike();
    EXPECT_FALSE(g_battleFlags.isEnemyAttackEvent);
    frame(0.02f);
    EXPECT_EQ(shieldCalls(), 0);
}

TEST_F(HeroStruck, AHitBlowPassesTheShieldsOnce) {
    arm("fire");
    // Takes 30 points off, so 36 becomes 6. A second pass would give 0, which makes the 6 below
    // proof of a single one.
    skills->shield = [](double d) { return d > 30 ? d - 30 : 0; };
    strike();
    frame(0.02f);
    EXPECT_EQ(player->getPlayerSmallState(), S::HIT);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), 6);
    EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
    EXPECT_EQ(shieldCalls(), 1);
}

TEST_F(HeroStruck, ABlowTurnedBackHurtsTheMonster) {
    arm("fire");
    // With this effect set, the strike is booked as damage to the monster at once, and no blow is
    // left for the hero's defence to judge.
    skills->bufferValues[E::ENEMY_ATTACK_OWN] = 1;
    strike();
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 36);
    EXPECT_TRUE(g_battleFlags.isStartDamageEnemy);
    EXPECT_FALSE(g_battleFlags.isEnemyAttackEvent);
    EXPECT_EQ(shieldCalls(), 0);
}

// --- the hero's blows on the monster (earth sword of attack 100 against defence 8,
// absorption 0.8 + 0.5) ---

struct BlowCase {
    const char* name;
    const char* motion;
    int combo;
    double heroAttack;
    double comboBonus; // value of a GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD result, 0 for none
    int damage;        // getHeroCurAttack
};

class HeroBlow : public HeroStruck, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(HeroBlow, DamageOfTheCurrentAttack) {
    const auto& c = GetParam();
    arm("fire");
    player->setHeroAttack(c.heroAttack);
    player->pCurMotion = c.motion;
    g_battleFlags.attackCombo = c.combo;
    std::vector<SkillReturnInfo> results;
    if (c.comboBonus > 0)
        results.push_back({g_enum_n_skill_return_value_type::NUMBER, E::GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD,
                           c.comboBonus});
    EXPECT_EQ(player->getHeroCurAttack(results), c.damage);
}

// The base is attack minus 8, then come the factor 1.3 and those of motion and combo, and
// fractions round up. In noBase, 5 - 8 = -3 is replaced by 1, giving 1.3 and so 2, while the base
// of 0.5 is kept and gives 0.65, so 1. In comboBonus the extra 0.5 multiplies on top of the combo
// factor: 144 x 1.5 = 216.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroBlow,
    ::testing::Values(BlowCase{"heavy", "attack_heavy", 0, 100, 0, 120},         // 92 x 1.3 = 119.6
                      BlowCase{"heavyCombo4", "attack_heavy", 4, 100, 0, 120},
                      BlowCase{"heavyCombo5", "attack_heavy", 5, 100, 0, 132},   // x 1.1
                      BlowCase{"heavyCombo9", "attack_heavy", 9, 100, 0, 132},
                      BlowCase{"heavyCombo10", "attack_heavy", 10, 100, 0, 144}, // x 1.2
                      BlowCase{"comboBonus", "attack_combo3", 10, 100, 0.5, 216},
                      BlowCase{"weakAtCombo12", "attack_weak2", 12, 100, 0, 30}, // no combo factor, x 0.25
                      BlowCase{"riposte", "attack_riposte", 0, 100, 0, 180},     // x 1.5
                      BlowCase{"halfPointBase", "attack_heavy", 0, 8.5, 0, 1},   // base 0.5
                      BlowCase{"noBase", "attack_heavy", 0, 5, 0, 2}),           // base 1
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroStruck, ACriticalHitFrameRollsOnceAndCountsHalfAgain) {
    arm("fire");
    // 1000 per mille makes the critical certain, so the heavy blow of 120 becomes 180. The chance
    // is queried when rolling, so the single query counted below means a single roll.
    player->crit_probability = 1000;
    player->pCurMotion = "attack_heavy";
    player->onHeroFrameEvent("attack_heavy");
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 180);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::CRIT), 1);
    EXPECT_EQ(skills->countCalls("getBufferValue", E::GENERALS_CRIT_PERCENT_ADD), 1) << "rolled more than once";
    EXPECT_TRUE(player->isHeroKeyFrame);
}

TEST_F(HeroStruck, TheCriticalDrawIsCutToWholePerMille) {
    arm("fire");
    // The roll reseeds by the wall clock's second, so this draw is the roll's own.
    engine::reseedRandomFromClock();
    const double perMille = std::floor(engine::random01() * 1000);
    // A chance equal to the cut draw succeeds and one below it fails: a draw of 0.4567 is cut to
    // 456, so 456 is critical and 455 is not.
    player->crit_probability = perMille;
    EXPECT_TRUE(player->isCrit()) << "a draw is cut down to " << perMille << " per mille";
    player->crit_probability = perMille - 1;
    EXPECT_FALSE(player->isCrit());
}

// A bonus to the attack's points that only the first query sees.
class OneShotSkills : public testsupport::ScriptedSkills {
public:
    double getBufferValue(int effectType) override {
        if (effectType == E::GENERALS_AP_POINT_ADD) {
            record("getBufferValue", effectType);
            // Hands out the 20 and leaves 0 behind, so a second query for the same blow finds no
            // bonus.
            return std::exchange(pending, 0.0);
        }
        return ScriptedSkills::getBufferValue(effectType);
    }
    double pending = 20;
};

TEST_F(HeroStruck, AOneShotAttackBonusReachesTheBlowsDamage) {
    arm("fire");
    auto oneShot = std::make_shared<OneShotSkills>();
    player->skilleffects = oneShot;
    // Rules out a critical, which would multiply the figure.
    player->crit_probability = -1000;
    player->pCurMotion = "attack_heavy";
    player->onHeroFrameEvent("attack_heavy");
    // Without the bonus the blow would be 120, so 146 shows that the damage used the first query's
    // answer.
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 146); // (120 - 8) x 1.3 = 145.6
    EXPECT_DOUBLE_EQ(oneShot->pending, 0);
}

} // namespace
} // namespace herotest
