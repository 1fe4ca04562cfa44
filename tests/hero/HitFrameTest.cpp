// The hero's blow at its hit frame through the real actors, as the skill system
// will drive it: the skill paths (a kill by skill, a blow a skill takes over,
// life steal, the blow blocked), the four skill damage equations, the one-shot
// attack bonuses, and the actor's exit.
#include <gmock/gmock.h>

#include <map>

#include "HeroTestSupport.h"
#include "base/BaseSkillPackage.h"
#include "engine/anim/ArmatureDataManager.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerMonster.h"
#include "support/ScriptedHero.h"

#include <filesystem>
#include <fstream>

namespace herotest {
namespace {
namespace S = PlayerState;
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;

SkillReturnInfo yes(int effectType) {
    return {g_enum_n_skill_return_value_type::BOOL, effectType, 1};
}
SkillReturnInfo number(int effectType, double value) {
    return {g_enum_n_skill_return_value_type::NUMBER, effectType, value};
}

// Hero 101 (an earth sword, attack 100) against monster 1001 (HP 260, defence 8, absorption 0.8 for a
// sword and 0.5 for earth, 0.5 for fire): a plain blow's base is (100 - 8) x 1.3 = 119.6.
class HitFrame : public HeroFixture {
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
    void arm(std::shared_ptr<testsupport::ScriptedSkills> s = std::make_shared<testsupport::ScriptedSkills>()) {
        Player& p = make();
        skills = std::move(s);
        p.skilleffects = skills;
        enemy = std::make_shared<Enemy>();
        g_enemyInstance = enemy;
        auto m = ManagerMonster::getInstance().createMonster(1001);
        enemy->create({m}, player);
        enemy->changeNextEnemy(m);
        g_battleFlags.enemySelectedAttr = "fire";
    }
    // The hit frame of the attack animation given.
    void hit(const std::string& motion) {
        player->pCurMotion = motion;
        player->onHeroFrameEvent(motion);
    }
    // The values the trigger was fired with, in order.
    std::vector<double> firedWith(int state) const {
        std::vector<double> out;
        for (const auto& c : skills->calls)
            if (c.what == "setSkillTriggerState" && c.type == state) out.push_back(c.value);
        return out;
    }
    std::vector<double> healed() const {
        std::vector<double> out;
        for (const auto& c : skills->calls)
            if (c.what == "addBufferHpAdd") out.push_back(c.value);
        return out;
    }

    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<testsupport::ScriptedSkills> skills;
};

struct PathCase {
    const char* name;
    const char* motion;
    bool crit;
    std::map<int, std::vector<SkillReturnInfo>> results; // trigger state -> what it answers
    std::map<int, double> buffs;
    bool monsterDefends, blockArmed;
    // What follows: the blow's damage (-1: left as the skill system set it), the value ENEMY_HURT
    // was fired with (none: not fired), the heal of life steal (none: no heal), ATTACK_HEAVY_ENEMY_HURT fired.
    double damage;
    std::vector<double> enemyHurt;
    std::vector<double> heal;
    int heavyHurtTriggers;
};

class SkillPath : public HitFrame, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SkillPath, AtTheHitFrame) {
    const PathCase& c = GetParam();
    arm();
    skills->triggerResults = c.results;
    skills->bufferValues = {c.buffs.begin(), c.buffs.end()};
    player->crit_probability = c.crit ? 1000 : -1000;
    if (c.monsterDefends) {
        enemy->enemyCurrentState = enemyState::DEFENSE;
        enemy->playDef = c.blockArmed;
        enemy->defenseTimer = 0.5;
    }
    player->setEnemyDamageValue(-1); // what a skill would have set
    hit(c.motion);
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), c.damage);
    EXPECT_EQ(firedWith(T::ENEMY_HURT), c.enemyHurt);
    EXPECT_THAT(healed(), ::testing::Pointwise(::testing::DoubleNear(1e-9), c.heal));
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::ATTACK_HEAVY_ENEMY_HURT), c.heavyHurtTriggers);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::ATTACK_2), 1);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::CRIT), c.crit ? 1 : 0);
    EXPECT_TRUE(player->isHeroKeyFrame) << "the enemy actor resolves every blow, a blocked one too";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillPath,
    ::testing::Values(
        PathCase{"plainHeavy", "attack_heavy", false, {}, {}, false, false, 120, {120}, {}, 1},
        PathCase{"critical", "attack_heavy", true, {}, {}, false, false, 180, {180}, {}, 1},
        // A sure kill at the landing frame: the trigger carries the monster's HP, the blow its own damage.
        PathCase{"seckillAtTheLanding", "attack_heavy", false, {{T::ATTACK_2, {yes(E::ENEMY_SECKILL)}}}, {}, false,
                 false, 120, {260}, {}, 1},
        // Killed by a skill that the blow's ENEMY_HURT set off: the skill's damage stands.
        PathCase{"killedBySkill", "attack_heavy", false, {{T::ENEMY_HURT, {yes(E::ENEMY_SECKILL)}}}, {}, false,
                 false, -1, {120}, {}, 1},
        PathCase{"criticalTakenOver", "attack_heavy", true, {{T::CRIT, {yes(E::ENEMY_HURT_MULTIPLE)}}}, {}, false,
                 false, -1, {180}, {}, 1},
        PathCase{"heavyTakenOver", "attack_heavy", false,
                 {{T::ATTACK_HEAVY_ENEMY_HURT, {yes(E::ENEMY_HURT_MULTIPLE)}}}, {}, false, false, -1, {120}, {}, 1},
        PathCase{"comboTakenOver", "attack_combo2", false,
                 {{T::ATTACK_HEAVY_ENEMY_HURT, {yes(E::ENEMY_HURT_MULTIPLE)}}}, {}, false, false, -1, {120}, {}, 1},
        // A weak blow, and any blow on a defending monster, never asks to be taken over.
        PathCase{"weakNotTakenOver", "attack_weak1", false,
                 {{T::ATTACK_HEAVY_ENEMY_HURT, {yes(E::ENEMY_HURT_MULTIPLE)}}}, {}, false, false, 30, {30}, {}, 0},
        PathCase{"defendingNotTakenOver", "attack_heavy", false,
                 {{T::ATTACK_HEAVY_ENEMY_HURT, {yes(E::ENEMY_HURT_MULTIPLE)}}}, {}, true, false, 120, {120}, {}, 0},
        // Life steal: the standing share and the blow's own add up, on the blow's damage.
        PathCase{"leech", "attack_heavy", false, {{T::ENEMY_HURT, {number(E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT, 0.2)}}},
                 {{E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT, 0.1}}, false, false, 120, {120}, {36}, 1},
        PathCase{"leechOfACritical", "attack_heavy", true, {}, {{E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT, 0.5}},
                 false, false, 180, {180}, {90}, 1},
        // Blocked at the hit frame: the damage is set, but nothing is hurt and nothing is stolen.
        PathCase{"blocked", "attack_heavy", false, {}, {{E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT, 0.5}}, true, true,
                 120, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct EquationCase {
    const char* name;
    std::map<int, double> buffs;
    int combo;
    std::function<double(Player&)> equation;
    double expected;
};

class Equation : public HitFrame, public ::testing::WithParamInterface<EquationCase> {};

TEST_P(Equation, OfSkillDamage) {
    const EquationCase& c = GetParam();
    arm();
    skills->bufferValues = {c.buffs.begin(), c.buffs.end()};
    g_battleFlags.attackCombo = c.combo;
    EXPECT_NEAR(c.equation(*player), c.expected, 1e-9);
}

// Every buffed term at once: A = (100 x 1.5 + 10) x 1.2 + 5 = 197, D = 8 / 2 - 1 = 3, B = 194,
// S = 0.8 + 0.5 + 0.2 (a sword's absorb buff, 19) + 0.1 (earth's, 13) = 1.6.
const std::map<int, double> kEveryTerm = {{E::GENERALS_AP_BASE_MULTIPLE_ADD, 1.5}, {E::GENERALS_AP_BASE_POINT_ADD, 10},
                                          {E::GENERALS_AP_MULTIPLE_ADD, 1.2},      {E::GENERALS_AP_POINT_ADD, 5},
                                          {E::ENEMY_DP_MULTIPLE_REDUCE, 2},        {E::ENEMY_DP_POINT_REDUCE, 1},
                                          {E::ENEMY_WEAPON_ABSORB_SWORD, 0.2},     {E::ENEMY_ATTRIBUTE_ABSORB_EARTH, 0.1},
                                          {E::ENEMY_WEAPON_ABSORB_FAN, 9},         {E::ENEMY_ATTRIBUTE_ABSORB_FIRE, 9}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Equation,
    ::testing::Values(
        EquationCase{"multipleOfTheBase", {}, 0,
                     [](Player& p) { return p.handleEquationEnemyHurtMultiple(number(E::ENEMY_HURT_MULTIPLE, 2.5)); },
                     299}, // 119.6 x 2.5, rounded up
        EquationCase{"multipleOfAnotherKindCountsOnce", {}, 0,
                     [](Player& p) { return p.handleEquationEnemyHurtMultiple(number(E::ENEMY_HURT_POINT, 2.5)); },
                     120},
        EquationCase{"multipleWithEveryTerm", kEveryTerm, 0,
                     [](Player& p) { return p.handleEquationEnemyHurtMultiple(number(E::ENEMY_HURT_MULTIPLE, 1)); },
                     311}, // 194 x 1.6 = 310.4, rounded up
        EquationCase{"growingWithTheCombo", {}, 7,
                     [](Player& p) { return p.handleEquationEnemyHurtMultipleAndCobmoPercent(1, 0.1); },
                     119.6 * 1.7}, // not rounded
        EquationCase{"growingWithTheComboEveryTerm", kEveryTerm, 3,
                     [](Player& p) { return p.handleEquationEnemyHurtMultipleAndCobmoPercent(0.5, 0.5); },
                     194 * 1.6 * 2},
        EquationCase{"paidWithTheHerosHp", {}, 0,
                     [](Player& p) { return p.handleEquationEnemyHurtMultipleAndGenralsHpReduce(50, 2); }, 239.2},
        // Fire over time: 10 x (the fire absorption 0.5 x 2 + earth's absorb buff); attack and defence stay out.
        EquationCase{"fireTick", {{E::ENEMY_ATTRIBUTE_ABSORB_EARTH, 0.25}, {E::GENERALS_AP_POINT_ADD, 500}}, 0,
                     [](Player& p) { return p.handleEquationEnemyFireAttributeHurtPoint(10); }, 12.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitFrame, TheHpPaidForASkillIsShownAndTakenAsHarmToTheHeroSide) {
    arm();
    player->handleEquationEnemyHurtMultipleAndGenralsHpReduce(50, 2);
    EXPECT_DOUBLE_EQ(enemy->getHeroDamageValue(), 50);
    EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
    EXPECT_EQ(firedWith(T::HURT), std::vector<double>{50});
}

// The buff engine's point bonus: the largest standing buff plus a pending one-shot value, which the
// answer uses up. One is pending before the hit frame; the blow's ENEMY_HURT grants another.
class PointBonusSkills : public testsupport::ScriptedSkills {
public:
    double standing = 5, pending = 20, grantedByTheBlow = 15;
    double getBufferValue(int effectType) override {
        if (effectType != E::GENERALS_AP_POINT_ADD) return ScriptedSkills::getBufferValue(effectType);
        record("getBufferValue", effectType);
        return standing + std::exchange(pending, 0.0);
    }
    std::vector<SkillReturnInfo> setSkillTriggerState(int state, const SkillTriggerParam& value = {}) override {
        if (state == T::ENEMY_HURT) pending += grantedByTheBlow;
        return ScriptedSkills::setSkillTriggerState(state, value);
    }
};

TEST_F(HitFrame, BothOneShotAttackBonusesReachTheBlowAndTheStandingOneCountsOnce) {
    auto bonus = std::make_shared<PointBonusSkills>();
    arm(bonus);
    player->crit_probability = -1000;
    hit("attack_heavy");
    // The trigger value has the bonus pending before the frame: (100 + 5 + 20 - 8) x 1.3 = 152.1.
    EXPECT_EQ(firedWith(T::ENEMY_HURT), std::vector<double>{153});
    // The damage has both one-shot bonuses and the standing one once: (100 + 5 + 20 + 15 - 8) x 1.3 = 171.6.
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 172);
    EXPECT_DOUBLE_EQ(bonus->pending, 0);
    // The next blow has only the standing bonus: (100 + 5 - 8) x 1.3 = 126.1.
    bonus->grantedByTheBlow = 0;
    hit("attack_heavy");
    EXPECT_DOUBLE_EQ(player->getEnemyDamageValue(), 127);
}

TEST_F(HitFrame, TheExitDropsWhatTheBattleRegisteredAndResetsTheReviveCount) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velmora-hero-exit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto descriptor = [&](const std::string& name) {
        const fs::path file = dir / (name + ".ExportJson");
        std::ofstream(file) << R"({"name": ")" << name
                            << R"(", "boundingBox": {"x": 0, "y": 0, "w": 10, "h": 10}, "movements": {"hurt": {"duration": 0.3}}})";
        return file.string();
    };
    const std::string mine = descriptor("hero_exit_hurt"), others = descriptor("hero_exit_other");
    auto& store = engine::ArmatureDataManager::getInstance();
    // Another screen's data, registered before the battle.
    ASSERT_TRUE(store.addArmatureFileInfo(others));

    GeneralsPtr h = hero(101);
    h->effects_hurt["fire"] = {mine, "hero_exit_hurt"};
    // A hero effect the login's warm-up had registered already stays too.
    h->effects_hurt["dark"] = {others, "hero_exit_other"};
    Player& p = make({h});
    ASSERT_NE(store.getAnimationData("hero_exit_hurt"), nullptr);
    p.heroReviveTimes = 3; // two paid revives in this battle
    p.onExit();
    EXPECT_EQ(p.heroReviveTimes, 1) << "the next revive is the first again";
    EXPECT_EQ(store.getAnimationData("hero_exit_hurt"), nullptr);
    EXPECT_NE(store.getAnimationData("hero_exit_other"), nullptr) << "what others registered stays";
    store.removeArmatureFileInfo(others);
    fs::remove_all(dir);
}

} // namespace
} // namespace herotest
