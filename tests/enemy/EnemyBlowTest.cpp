/*
 * Follows blows in both directions between the hero and a monster. The hero's blows meet a
 * defending monster, and the state of its defence timer decides between a block and a hurt. For
 * the monster's blows, the amount is first checked by calling the calculation directly, then the
 * strike is checked in a running battle at the attack's hit frame, where the hero may dodge,
 * parry, be invincible or turn it back. Most battle tests wait for a monster state before they
 * arrange anything, because the outcome depends on what holds at that exact frame.
 */
#include "base/BaseSkillPackage.h"
#include "enemy/EnemyTestSupport.h"
#include "game/SkillTriggerState.h"

namespace {
using namespace enemytest;
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;

// --- the block window of a defence action ---

class BlockWindow : public EnemyBattle {
protected:
    // The monster defending, its block armed, the window's timer standing at `at` after
    // the next frame's advance; then a hero blow pending for that frame.
    void blowAt(double at) {
        // The defence comes first in the only sequence, so the monster reaches it without an
        // attack in between.
        setSequences(1001, {{1.0, {"defense_01", "loading_01"}}});
        start({1001});
        engage();
        ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::DEFENSE; }, 3));
        // The frame below moves the timer on by 1/60 s before the blow is judged: for 0.8 it is
        // set to about 0.783 here and stands at 0.8 when it counts.
        enemy().defenseTimer = at - 1.0 / 60;
        hero().strike(40);
        d->frame();
    }
    // The type is 1 once a blow has been blocked and goes back to -1 when the defence ends.
    bool blocked() { return enemy().getEnemyDefenseType() == 1; }
};

// The end of the window is inclusive: 0.8 still blocks, while 0.81 in the next test does not.
TEST_F(BlockWindow, ABlowAtEightTenthsOfASecondIsBlocked) {
    blowAt(0.8);
    EXPECT_TRUE(blocked());
    EXPECT_TRUE(enemy().isMonsterDefenseOk);
    // A blocked blow is used up: its key frame is cleared, no damage starts and the combo does not
    // grow.
    EXPECT_FALSE(hero().isHeroKeyFrame);
    EXPECT_FALSE(g_battleFlags.isStartDamageEnemy);
    EXPECT_EQ(enemy().getEnemyState(), enemyState::DEFENSE);
    EXPECT_TRUE(enemy().defenseEftArmature->isVisible());
    EXPECT_EQ(g_battleFlags.attackCombo, 0);
    // One block per defence action: the next blow in the window hurts.
    hero().strike(40);
    d->frame();
    EXPECT_EQ(enemy().getEnemyState(), enemyState::HURT);
    // The monster turns to HURT in the frame of the blow, but the damage is logged one frame
    // later.
    d->frame();
    EXPECT_TRUE(d->logged("monster takes 40"));
}

TEST_F(BlockWindow, ABlowAfterTheWindowHurtsTheDefendingMonster) {
    blowAt(0.81);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(enemy().getEnemyState(), enemyState::HURT);
    EXPECT_FALSE(g_battleFlags.isPlayHurtEffect);
    // Being hurt out of the defence also puts the timer back to zero.
    EXPECT_EQ(enemy().defenseTimer, 0);
    d->frame();
    EXPECT_TRUE(d->logged("monster takes 40"));
}

TEST_F(BlockWindow, TheEndOfTheDefenceClosesTheWindow) {
    blowAt(0.5);
    ASSERT_TRUE(blocked());
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() != enemyState::DEFENSE; }, 1.5));
    EXPECT_EQ(enemy().getEnemyDefenseType(), -1);
    EXPECT_FALSE(enemy().isMonsterDefenseOk);
}

TEST_F(BlockWindow, ARipostePendingOnADefendingMonsterWaitsUntilItLeavesItsDefence) {
    setSequences(1001, {{1.0, {"defense_01", "loading_01"}}});
    start({1001});
    engage();
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::DEFENSE; }, 3));
    // The blow has to outlast the five frames and the wait of up to two seconds below, hence the
    // long lifetime.
    hero().blowLifetime = 10;
    hero().bigState = PlayerState::CRITICAL_ATTACK;
    hero().strike(60);
    d->frames(5);
    // Still pending after five frames: the riposte has been neither blocked nor taken.
    EXPECT_TRUE(hero().isHeroKeyFrame);
    EXPECT_FALSE(blocked());
    ASSERT_TRUE(d->runUntil([&] { return !hero().isHeroKeyFrame; }, 2));
    EXPECT_NE(enemy().getEnemyState(), enemyState::DEFENSE);
    d->frame();
    EXPECT_TRUE(d->logged("monster takes 60"));
}

// --- the damage of a monster's blow ---

struct DamageCase {
    const char* name;
    double attack, defence;
    const char *monsterElement, *heroElement;
    double attackFactor; // 0: no attack action played yet
    // The first is the result of calculationEnemyAttack, the second what calculationDefHurt stores
    // for a guarding hero. A guarded value of 0 means that nothing is stored or shown.
    double normal, guarded;
    double reduceBuff = 0;   // GENERALS_HURT_PERCENT_REDUCE from buffs
    double reduceResult = 0; // ... and from the trigger's results
};

class BlowDamage : public EnemyBattle, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BlowDamage, ByAttackDefenceElementsAndFactor) {
    const auto& c = GetParam();
    // The monster is built by hand so that its attack and element are set before the battle
    // starts; the fixture's own start takes only monster ids.
    auto m = ManagerMonster::getInstance().createMonster(1001);
    m->setAp(c.attack);
    m->setNatureType(c.monsterElement);
    d = std::make_unique<BattleDriver>();
    d->hero = std::make_shared<ScriptedHero>();
    d->start({m});
    d->frame();
    hero().defense = c.defence;
    hero().element = c.heroElement;
    enemy().monsterAttackFactor = c.attackFactor;
    if (c.reduceBuff) d->skills().bufferValues[E::GENERALS_HURT_PERCENT_REDUCE] = c.reduceBuff;
    std::vector<SkillReturnInfo> results;
    if (c.reduceResult) {
        // The results are needed in two places: the first calculation takes them as an argument,
        // while calculationDefHurt has no parameter and must get them from the scripted HIT
        // trigger.
        results.push_back({g_enum_n_skill_return_value_type::NUMBER, E::GENERALS_HURT_PERCENT_REDUCE, c.reduceResult});
        d->skills().triggerResults[T::HIT] = results;
    }
    EXPECT_DOUBLE_EQ(enemy().calculationEnemyAttack(results), c.normal);

    // No case yields -1, so finding it afterwards proves that the guarded blow left the value
    // alone.
    enemy().setHeroDamageValue(-1);
    enemy().calculationDefHurt();
    if (c.guarded > 0) {
        EXPECT_DOUBLE_EQ(enemy().getHeroDamageValue(), c.guarded);
        EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
        EXPECT_EQ(hero().damageShown, 1);
    } else {
        EXPECT_DOUBLE_EQ(enemy().getHeroDamageValue(), -1);
        EXPECT_FALSE(g_battleFlags.isShowHeroDamage);
        EXPECT_EQ(hero().damageShown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlowDamage,
    ::testing::Values(
        // A difference between 0 and 1 rounds down to nothing, whatever the edge or factor.
        DamageCase{"fraction", 100, 99.5, "earth", "water", 3, 0, 0},
        // A blow that does not pass the defence still does 1, times the edge and factor; guarded, nothing.
        DamageCase{"underDefence", 50, 80, "earth", "water", 2, 3, 0},
        DamageCase{"neutral", 200, 100, "earth", "fire", 1, 100, 50},
        DamageCase{"heroEdge", 200, 100, "earth", "wind", 1, 50, 25},
        DamageCase{"monsterEdge", 200, 100, "earth", "water", 1, 150, 75},
        DamageCase{"lightOnDark", 200, 100, "light", "dark", 1, 150, 75},
        DamageCase{"darkOnLight", 200, 100, "dark", "light", 1, 150, 75},
        // No attack action yet: the factor reads as 1.
        DamageCase{"noAttackYet", 200, 100, "earth", "fire", 0, 100, 50},
        DamageCase{"heavyAttack", 200, 100, "earth", "fire", 1.3, 130, 65},
        DamageCase{"reduced", 200, 100, "earth", "fire", 1, 50, 25, 0.5},
        DamageCase{"reducedBySkill", 200, 100, "earth", "fire", 1, 25, 12, 0.5, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the strike at an attack's hit frame ---

struct StrikeCase {
    const char* name;
    // Runs once the attack is under way and before its hit frame, so it sets what the strike will
    // find.
    std::function<void(ScriptedHero&, testsupport::ScriptedSkills&)> arrange;
    bool raised;       // isEnemyAttackEvent
    bool storesDamage; // the hero damage value set
    int parries;
    bool turnedBack;
};

class Strike : public EnemyBattle, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strike, TurnedAwayOrSignalled) {
    const auto& c = GetParam();
    setSequences(1001, {{1.0, {"attack_02"}}});
    start({1001});
    engage();
    hero().defence = ScriptedHero::Defence::Ignore;
    // Set while the attack runs: a hero already holding a parry keeps the monster from attacking.
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::ATTACK; }, 3));
    c.arrange(hero(), d->skills());
    // A marker that no strike produces, so the check below can tell an untouched value from a
    // computed one.
    enemy().setHeroDamageValue(-1);
    // The HIT trigger marks the hit frame; the checks look at the battle as it stands right after
    // it.
    ASSERT_TRUE(d->runUntil([&] { return d->skills().countCalls("setSkillTriggerState", T::HIT) > 0; }, 3));
    EXPECT_EQ(g_battleFlags.isEnemyAttackEvent, c.raised);
    // ap 36 against defence 0, neutral elements, the second attack's factor 1.3.
    EXPECT_DOUBLE_EQ(enemy().getHeroDamageValue(), c.storesDamage ? 36 * 1.3 : -1);
    EXPECT_EQ(hero().parries, c.parries);
    if (c.turnedBack) {
        EXPECT_DOUBLE_EQ(hero().getEnemyDamageValue(), 36 * 1.3);
    }
    // The shield is asked just once, and only for damage that is stored, so a blow turned away
    // uses up no shield points.
    EXPECT_EQ(d->skills().countCalls("getBufferValueAndHandle", E::GENERALS_HURT_SHIELD_POINT_REDUCE),
              c.storesDamage ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Strike,
    ::testing::Values(
        StrikeCase{"lands", [](ScriptedHero& h, auto&) { h.element = "fire"; }, true, true, 0, false},
        // A hero holding a parry is not signalled, but the damage is still computed.
        StrikeCase{"heroHoldsParry",
                   [](ScriptedHero& h, auto&) {
                       // Fire has no edge either way against this earth monster, which keeps the
                       // expected damage at 36 * 1.3 = 46.8.
                       h.element = "fire";
                       h.smallState = PlayerState::PARRY_DEFENSE;
                   },
                   false, true, 0, false},
        StrikeCase{"heroDead",
                   [](ScriptedHero& h, auto&) {
                       h.element = "fire";
                       // A dead hero is treated like one holding a parry: the damage is stored,
                       // but the attack is not signalled.
                       h.bigState = PlayerState::DEAD;
                   },
                   false, true, 0, false},
        StrikeCase{"dodged",
                   [](ScriptedHero& h, testsupport::ScriptedSkills& s) {
                       h.element = "fire";
                       // The dodge arrives as a result of the HIT trigger, whereas the three cases
                       // after it are read from buffs.
                       s.triggerResults[T::HIT] = {{g_enum_n_skill_return_value_type::BOOL, E::GENERALS_DODGE, 1}};
                   },
                   false, false, 0, false},
        StrikeCase{"invincible",
                   [](ScriptedHero& h, testsupport::ScriptedSkills& s) {
                       h.element = "fire";
                       s.bufferValues[E::GENERALS_INVINCIBLE] = 1;
                   },
                   false, false, 0, false},
        StrikeCase{"forcedParry",
                   [](ScriptedHero& h, testsupport::ScriptedSkills& s) {
                       h.element = "fire";
                       // The buff makes the hero parry although he was not holding one, which the
                       // parry count of 1 shows.
                       s.bufferValues[E::PLAYER_CHANGE_PARRY_DEFENSE] = 1;
                   },
                   false, false, 1, false},
        StrikeCase{"turnedBack",
                   [](ScriptedHero& h, testsupport::ScriptedSkills& s) {
                       h.element = "fire";
                       // The full 46.8 goes to the hero's value for damage to the enemy, and the
                       // value for damage to himself stays at -1.
                       s.bufferValues[E::ENEMY_ATTACK_OWN] = 1;
                   },
                   false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyBattle, ShieldsTakeWhatTheyCanOfTheBlow) {
    setSequences(1001, {{1.0, {"attack_01"}}});
    start({1001});
    engage();
    hero().element = "fire";
    hero().defence = ScriptedHero::Defence::Ignore;
    // Returns what is left of the blow, not what was absorbed: the shield takes up to 30, and a
    // blow of 30 or less leaves 0.
    d->skills().shield = [](double damage) { return damage > 30 ? damage - 30 : 0; };
    ASSERT_TRUE(d->runUntil([] { return g_battleFlags.isEnemyAttackEvent; }, 3));
    EXPECT_DOUBLE_EQ(enemy().getHeroDamageValue(), 6); // 36 - 30
}

} // namespace
