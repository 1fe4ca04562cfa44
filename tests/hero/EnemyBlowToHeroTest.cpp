#include "HeroTestSupport.h"
#include "base/BaseSkillPackage.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerMonster.h"
#include "support/ScriptedHero.h"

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
        if (enemy) enemy->onExit();
        enemy.reset();
        HeroFixture::TearDown();
        ManagerMonster::clear();
    }
    void arm(const std::string& monsterElement) {
        Player& p = make();
        skills = std::make_shared<testsupport::ScriptedSkills>();
        p.skilleffects = skills;
        p.setHeroDefense(0);
        enemy = std::make_shared<Enemy>();
        g_enemyInstance = enemy;
        auto m = ManagerMonster::getInstance().createMonster(1001);
        enemy->create({m}, player);
        enemy->changeNextEnemy(m);
        g_battleFlags.enemySelectedAttr = monsterElement;
        enemy->keyframe = "attack_01";
    }
    void strike() { enemy->onEnemyFrameEvent("attack_01"); }
    int shieldCalls() const {
        return skills->countCalls("getBufferValueAndHandle", E::GENERALS_HURT_SHIELD_POINT_REDUCE);
    }

    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<testsupport::ScriptedSkills> skills;
};

struct ShareCase {
    const char* monster; // the hero is of earth
    double normal, guarded;
};

class GuardShare : public HeroStruck, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(GuardShare, ByElementAndOnceThroughTheShields) {
    arm(GetParam().monster);
    ASSERT_DOUBLE_EQ(enemy->getEnemyAttack(), 36);
    player->defenseButton();
    strike();
    ASSERT_TRUE(g_battleFlags.isEnemyAttackEvent);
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
    player->setPlayerStateAndCheckAction(S::DEAD, true);
    strike();
    EXPECT_FALSE(g_battleFlags.isEnemyAttackEvent);
    frame(0.02f);
    EXPECT_EQ(shieldCalls(), 0);
}

TEST_F(HeroStruck, AHitBlowPassesTheShieldsOnce) {
    arm("fire");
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
    skills->bufferValues[E::ENEMY_ATTACK_OWN] = 1;
    strike();
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 36);
    EXPECT_TRUE(g_battleFlags.isStartDamageEnemy);
    EXPECT_FALSE(g_battleFlags.isEnemyAttackEvent);
    EXPECT_EQ(shieldCalls(), 0);
}

} // namespace
} // namespace herotest
