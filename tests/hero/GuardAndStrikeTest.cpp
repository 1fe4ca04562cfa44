// A guard leaves the hero's defence running as it was, and a monster's strike
// whose signal is dropped unresolved is dropped whole: the next blow signalled
// by a skill or the tutorial meets no shield on its account, and a guard reads
// HIT results of its own.
#include "HeroTestSupport.h"
#include "base/BaseSkillPackage.h"
#include "game/BattleGuide.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerMonster.h"
#include "support/ScriptedHero.h"

namespace herotest {
namespace {
namespace S = PlayerState;
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;

class Guarding : public HeroFixture {
protected:
    // Seconds from the press until the hero's "defense" ends by itself, with a blow landing `blowAt`
    // seconds after the press (none when negative).
    double defenceLength(Player& p, double blowAt) {
        constexpr float dt = 1.0f / 60;
        p.defenseButton();
        double t = 0;
        bool struck = false;
        while (!p.guideDefense && t < 5) {
            if (!struck && blowAt >= 0 && t + 1e-9 >= blowAt) {
                g_battleFlags.isEnemyAttackEvent = true;
                struck = true;
            }
            frame(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(Guarding, AGuardLetsTheDefenceRunOnAndEndOnTime) {
    const double plain = defenceLength(make(), -1);
    ASSERT_LT(plain, 5) << "the defence never ended";
    for (double blowAt : {0.15, 0.3, 0.55}) {
        SCOPED_TRACE(blowAt);
        player.reset();
        g_battleFlags = BattleFlags{};
        Player& p = make();
        int defTriggers = 0;
        auto skills = std::make_shared<testsupport::ScriptedSkills>();
        p.skilleffects = skills;
        const double guarded = defenceLength(p, blowAt);
        EXPECT_EQ(Player::getDefenseType(), defenseType::NONE) << "the end resets the result";
        EXPECT_NEAR(guarded, plain, 1.0 / 60 + 1e-9);
        // DEF fires every frame of the one "defense" animation, and no longer.
        defTriggers = skills->countCalls("setSkillTriggerState", T::DEF);
        EXPECT_NEAR(defTriggers, guarded * 60, 2);
        EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::DEF_SUCCEED), 1) << "one report for the guarded blow";
    }
}

// The real hero and a monster whose strike a test fires at will (attack 36, the hero's defence 0).
class StaleStrike : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        ManagerMonster::clear();
        Player& p = make();
        skills = std::make_shared<testsupport::ScriptedSkills>();
        p.skilleffects = skills;
        p.setHeroDefense(0);
        enemy = std::make_shared<Enemy>();
        g_enemyInstance = enemy;
        auto m = ManagerMonster::getInstance().createMonster(1001);
        enemy->create({m}, player);
        enemy->changeNextEnemy(m);
        g_battleFlags.enemySelectedAttr = "fire";
        enemy->keyframe = "attack_01";
        // A shield of 30 points, renewed for every blow.
        skills->shield = [](double d) { return d > 30 ? d - 30 : 0; };
    }
    void TearDown() override {
        if (enemy) enemy->onExit();
        enemy.reset();
        HeroFixture::TearDown();
        ManagerMonster::clear();
    }
    // The strike, and the monster's attack animation ending before the hero's next frame.
    void strikeThenDropIt() {
        enemy->onEnemyFrameEvent("attack_01");
        ASSERT_TRUE(g_battleFlags.isEnemyAttackEvent);
        enemy->onEnemyMovementEvent(EnemyMovementEvent::End, "attack_01");
        ASSERT_FALSE(g_battleFlags.isEnemyAttackEvent);
    }
    // What a skill does to harm the hero by a fixed amount: the damage stored, then the blow signalled.
    void skillBlow(double damage) {
        enemy->setHeroDamageValue(damage);
        g_battleFlags.isEnemyAttackEvent = true;
    }
    int shieldCalls() const {
        return skills->countCalls("getBufferValueAndHandle", E::GENERALS_HURT_SHIELD_POINT_REDUCE);
    }

    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<testsupport::ScriptedSkills> skills;
};

TEST_F(StaleStrike, ASkillBlowAfterADroppedStrikeMeetsNoShieldOnItsAccount) {
    strikeThenDropIt();
    frame(0.02f);
    skillBlow(50);
    frame(0.02f);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), 50) << "charged against the shields as the dropped strike";
    EXPECT_EQ(shieldCalls(), 0);
    EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
}

// The tutorial battle at the step of its scripted blow.
class ScriptedBlowStep : public BattleGuide {
public:
    bool isGuideDoing() const override { return true; }
    std::optional<GuideStepRef> getGuideStepCurent() const override {
        return GuideStepRef{kTutorialBattleGuide, 31};
    }
};

TEST_F(StaleStrike, ATutorialBlowAfterADroppedStrikeMeetsNoShield) {
    strikeThenDropIt();
    frame(0.02f);
    // The scripted blow, while the hero defends too late to guard it: it reaches the hero as a hit.
    setBattleGuide(std::make_shared<ScriptedBlowStep>());
    enemy->keyframe.clear();
    player->defenseButton();
    frame(0.7f);
    enemy->onEnemyFrameEvent("attack_01");
    setBattleGuide(nullptr);
    ASSERT_TRUE(g_battleFlags.isEnemyAttackEvent);
    const double scripted = enemy->getHeroDamageValue();
    frame(0.02f);
    EXPECT_EQ(player->getPlayerState(), S::HIT);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), scripted);
    EXPECT_EQ(shieldCalls(), 0);
}

TEST_F(StaleStrike, AGuardAfterADroppedStrikeAsksHitAgainAndReadsItsOwnAnswers) {
    // The dropped strike's HIT answers halve the damage; the later ones do not.
    skills->triggerResults[T::HIT] = {{g_enum_n_skill_return_value_type::NUMBER, E::GENERALS_HURT_PERCENT_REDUCE, 0.5}};
    strikeThenDropIt();
    skills->triggerResults[T::HIT] = {};
    frame(0.02f);
    player->defenseButton();
    skillBlow(40);
    frame(0.3f);
    ASSERT_EQ(player->getPlayerSmallState(), S::COMMON_DEFENSE);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::HIT), 2) << "the guard took the dropped strike's answers";
    // (36 - 0) passes the 30-point shield as 6, guarded by half: 3.
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), 3);
}

TEST_F(StaleStrike, AHurtThatLowersAnUnresolvedSignalDropsItsStrikeToo) {
    enemy->onEnemyFrameEvent("attack_01");
    ASSERT_TRUE(g_battleFlags.isEnemyAttackEvent);
    // A hurt asked for before the hero resolved the blow lowers its signal unresolved.
    player->setPlayerStateAndCheckAction(S::HIT, true);
    frame(0.02f);
    ASSERT_FALSE(g_battleFlags.isEnemyAttackEvent);
    skillBlow(50);
    frame(0.02f);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), 50);
    EXPECT_EQ(shieldCalls(), 0);
}

} // namespace
} // namespace herotest
