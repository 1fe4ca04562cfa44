// Whole battles with the shipped skills through the headless driver, asserted by the
// events the skill system reports (the same battles run as battle-script scripts in ctest).
#include <gtest/gtest.h>

#include <cmath>

#include "game/BattleFlags.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"
#include "support/SkillBattle.h"

namespace skilltest {
namespace {

using testsupport::SkillBattle;

// Each test names a team and monsters through setUp, may override HP, then calls go(), which
// starts the battle and steps it to the engagement. From there it sets how often the hero attacks
// or how early he guards, and runUntil() steps on to an expected event line within a limit in
// seconds. The lines pile up in b.driver->events with their battle times, so counts cover the
// whole battle. The last test drives a SkillBattle directly and measures in frames how soon a hurt
// reaches the monster's HP.
class ScriptedBattle : public ::testing::Test {
protected:
    // Called by each test itself, unlike GoogleTest's own SetUp. A failed ASSERT leaves only this
    // helper; the test body still goes on.
    void setUp(std::vector<std::pair<int, int>> heroes, std::vector<long long> monsters) {
        std::string why;
        ASSERT_TRUE(b.setTeam(heroes, why)) << why;
        ASSERT_TRUE(b.setMonsters(monsters, why)) << why;
    }
    void go() {
        std::string why;
        ASSERT_TRUE(b.start(why)) << why;
        ASSERT_TRUE(b.runUntil(5, "engage"));
    }
    // The battle times of the events matching `text`.
    std::vector<double> timesOf(const std::string& text) const {
        std::vector<double> out;
        for (const auto& e : b.driver->events)
            if (testsupport::eventMatches(e.what, text)) out.push_back(e.time);
        return out;
    }
    SkillBattle b;
};

TEST_F(ScriptedBattle, HeroOneOSevensPoisonStartsAtTheFifthWeakAttackTicksEachSecondAndGoesWithTheMonster) {
    setUp({{107, 1}}, {1001});
    b.setHeroHp(1, 5000);
    b.setMonsterHp(1, 470);
    go();
    b.attackEvery(0.8);
    ASSERT_TRUE(b.runUntil(6, "buff start 10040"));
    EXPECT_EQ(b.count("trigger ATTACK_WEAK"), 5);
    ASSERT_TRUE(b.runUntil(8, "buff stack 10040 1"));
    // Its ticks until the stack, one a second from its start.
    const auto ticks = timesOf("tick 10040");
    ASSERT_GE(ticks.size(), 4u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0, 1e-6);
    // An interval of 0 stops the attacks. The 150 frames, 2.5 s at 60 a second, set the single
    // attack below apart from the 0.8 s series, and 10041 is expected from that one attack.
    b.attackEvery(0);
    for (int i = 0; i < 150; ++i)
        b.frame();
    b.attack();
    ASSERT_TRUE(b.runUntil(2, "buff start 10041"));
    b.attackEvery(0.8);
    ASSERT_TRUE(b.runUntil(60, "dies 1001"));
    // Death takes a buff off with "buff removed"; "buff end" is what running out reports, as in
    // the next test, so it must not appear.
    EXPECT_EQ(b.count("buff removed 10040 1"), 1);
    EXPECT_EQ(b.count("buff removed 10041 1"), 1);
    EXPECT_EQ(b.count("buff end 10040"), 0);
}

TEST_F(ScriptedBattle, HeroOneOSevensPoisonRunsItsSixSecondsWhenNothingRenewsIt) {
    setUp({{107, 1}}, {1001});
    b.setHeroHp(1, 5000);
    b.setMonsterHp(1, 100000);
    go();
    b.attackEvery(0.8);
    ASSERT_TRUE(b.runUntil(6, "buff start 10040"));
    b.attackEvery(0);
    const double start = b.time();
    ASSERT_TRUE(b.runUntil(7, "buff end 10040"));
    // The slack of 0.05 s is three frames at 60 a second, because the time is read only after
    // whole frames.
    EXPECT_NEAR(b.time() - start, 6.0, 0.05);
    EXPECT_EQ(b.count("tick 10040"), 6);
}

TEST_F(ScriptedBattle, HeroOneOEightsShieldStartsAfterThreeHundredDamageAndAbsorbsUntilItBreaks) {
    setUp({{108, 1}}, {1024});
    b.setHeroHp(1, 20000);
    b.setMonsterHp(1, 1000000);
    go();
    ASSERT_TRUE(b.runUntil(30, "buff start 10047"));
    double taken = 0;
    // "hero takes " is 11 characters long, so substr(11) starts at the number.
    for (const auto& e : b.driver->events)
        if (e.what.rfind("hero takes ", 0) == 0) taken += std::stod(e.what.substr(11));
    EXPECT_GE(taken, 300);
    ASSERT_TRUE(b.runUntil(10, "shield 10047 absorbs"));
    ASSERT_TRUE(b.runUntil(10, "shield 10047 breaks"));
    // A broken shield reports no ordinary end.
    EXPECT_EQ(b.count("buff end 10047"), 0);
}

TEST_F(ScriptedBattle, HeroOneTwelvesRiposteBuffReplacesHisPermanentOneAndEndsAfterFiveSeconds) {
    setUp({{112, 1}}, {1001});
    b.setHeroHp(1, 20000);
    b.setMonsterHp(1, 1000000);
    go();
    EXPECT_GE(b.count("buff start 10073"), 1);
    b.defendBefore(0.05);
    ASSERT_TRUE(b.runUntil(40, "buff replace 10073 10075"));
    const double at = b.time();
    ASSERT_TRUE(b.runUntil(5.2, "buff end 10075"));
    EXPECT_NEAR(b.time() - at, 5.0, 0.05);
}

TEST_F(ScriptedBattle, HeroesOneONineAndOneOOneReviveOnceThenFallAndLose) {
    setUp({{109, 1}, {101, 1}}, {1024});
    // Hero HP is not overridden here, since the revived hero is compared with getGeneralsHp()
    // below.
    b.setMonsterHp(1, 1000000);
    go();
    ASSERT_TRUE(b.runUntil(120, "revive"));
    EXPECT_EQ(b.count("hero falls"), 1);
    // The fallen hero comes back with his full battle HP.
    EXPECT_GT(b.driver->slotHp[0], 0);
    EXPECT_EQ(b.driver->slotHp[0], ManagerBattleBuffer::getInstance().getGeneralsHp(b.team[0]));
    ASSERT_TRUE(b.runUntil(240, "defeat"));
    EXPECT_EQ(b.count("revive"), 1);
    // One fall before the revive and then one for each of the two heroes, 1 + 2.
    EXPECT_EQ(b.count("hero falls"), 3);
    EXPECT_TRUE(b.driver->lost());
}

TEST_F(ScriptedBattle, HeroOneElevenGuardingReportsOneDefSucceedPerGuard) {
    setUp({{111, 1}}, {1001});
    b.setHeroHp(1, 100000);
    b.setMonsterHp(1, 1000000);
    go();
    b.defendBefore(0.3);
    // 40 s at 60 frames a second, enough for several blows; guarding 0.3 s ahead counts as a guard
    // and not as a parry.
    for (int i = 0; i < 40 * 60; ++i)
        b.frame();
    EXPECT_GT(b.count("guard"), 3);
    EXPECT_EQ(b.count("parry"), 0);
    EXPECT_EQ(b.count("trigger DEF_SUCCEED"), b.count("guard"));
}

TEST_F(ScriptedBattle, AKillGivesTwoHundredFiftyEnergyToEveryLivingMeter) {
    setUp({{107, 1}, {108, 1}}, {1001, 1001});
    b.setMonsterHp(1, 1);
    go();
    b.attack();
    ASSERT_TRUE(b.runUntil(5, "dies 1001"));
    b.frame();
    // Both slots are read, so the hero who is not fielded must gain too; a meter whose cap is
    // under 250 stops at the cap.
    for (int slot : {1, 2})
        EXPECT_EQ(b.driver->effects->getWeapon(slot)->getEnergy(),
                  std::min(250.0, b.driver->effects->getWeapon(slot)->getEnergyCap()));
}

} // namespace
} // namespace skilltest

namespace skilltest {
namespace {

struct DropCase {
    const char* name;
    SkillEffects::HurtMode mode;
    // The frame after the call at which the monster's HP has dropped: 0 at once; a landed blow
    // is the enemy actor's next frame, which hands it to the battle loop's frame after.
    int frame;
    bool hurt; // the monster shown hurt
};

class HurtFrames : public ::testing::TestWithParam<DropCase> {};
using testsupport::SkillBattle;

TEST_P(HurtFrames, TheMonstersHpDropsInTheFrameItsModeSays) {
    SkillBattle b;
    std::string why;
    ASSERT_TRUE(b.setTeam({{107, 1}}, why));
    ASSERT_TRUE(b.setMonsters({1001}, why));
    b.setMonsterHp(1, 1000);
    ASSERT_TRUE(b.start(why));
    ASSERT_TRUE(b.runUntil(5, "engage"));
    auto& d = *b.driver;
    ASSERT_FALSE(d.enemy->isEnemyAttack());
    // The fraction is dropped: 50.9 takes 50 and leaves 950, where rounding would leave 949.
    d.effects->setEnemyHurt(50.9, GetParam().mode);
    EXPECT_EQ(d.enemy->enemyCurrentState == enemyState::HURT, GetParam().hurt);
    int frame = 0;
    // Stops at 5, above the largest expected 2, so a hurt that never lands fails the test instead
    // of looping forever.
    while (d.monsterHp == 1000 && frame < 5) {
        b.frame();
        ++frame;
    }
    EXPECT_EQ(frame, GetParam().frame);
    EXPECT_EQ(d.monsterHp, 950);
    EXPECT_EQ(b.count("monster takes 50"), 1);
}

// Shown and Quiet both take the HP inside the call and differ only in the hurt state; Flag leaves
// the state alone too, but needs a frame.
INSTANTIATE_TEST_SUITE_P(Table, HurtFrames,
                         ::testing::Values(DropCase{"Blow", SkillEffects::HurtMode::Blow, 2, true},
                                           DropCase{"Shown", SkillEffects::HurtMode::Shown, 0, true},
                                           DropCase{"Quiet", SkillEffects::HurtMode::Quiet, 0, false},
                                           DropCase{"Flag", SkillEffects::HurtMode::Flag, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace skilltest
