// The attack and defence charges frame by frame against the hero's speeds, the
// two buffs that speed them up, the tutorial battle, the empty and restart
// requests of the battle flags, a pause, and the reset between battles.
#include <memory>

#include "GroundFixture.h"
#include "base/BaseGuide.h"
#include "base/BaseSkillPackage.h"
#include "game/BattleGuide.h"
#include "manager/ManagerBattleBuffer.h"

namespace ground_test {
namespace {

// Reports a guide in progress on the tutorial battle, which is the state the charge bars look for
// when they fill at once.
struct TutorialGuide : BattleGuide {
    bool isGuideDoing() const override { return true; }
    std::optional<GuideStepRef> getGuideStepCurent() const override {
        return GuideStepRef{kTutorialBattleGuide, 3};
    }
};

// Calls updateUI directly rather than through the director, so each test picks every dt itself and
// the fixture's frame count stays at 0.
class ChargeBarsTest : public GroundTest {
protected:
    // The base SetUp comes first because it replaces g_battleChargeBars as a whole and would wipe
    // hooks set earlier. The hooks read the members when called, so a test can change a speed in
    // mid-battle.
    void SetUp() override {
        GroundTest::SetUp();
        initConfigData(scene.get());
        bars().attackSpeed = [this] { return attackSpeed; };
        bars().defenseSpeed = [this] { return defenseSpeed; };
    }
    // The guide is set outside the values the base class renews, so it has to be removed here or
    // the next test would still run as a tutorial battle.
    void TearDown() override {
        setBattleGuide(nullptr);
        clearConfigData();
        GroundTest::TearDown();
    }
    static BattleChargeBars& bars() { return g_battleChargeBars; }
    // The hero actor's request when it puts a hero on stage.
    static void heroOnStage() {
        // Both flags are needed: the empty request alone holds the bar at 0 and does not start a
        // new charge.
        g_battleFlags.isClearAttackChargePercent = true;
        g_battleFlags.isResetAttackChargePercent = true;
    }
    // Runs the charges for that long at 60 frames a second, dt scaled as the engine would.
    static void charge(double seconds, double timeScale = 1) {
        // A time scale of 0 still makes all the calls, each with dt 0: charge(5.0, 0) is 300
        // updates that add no time.
        const int n = int(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) updateUI(1.0 / 60.0 * timeScale);
    }
    // Seconds to a full charge, so a larger value is a slower bar.
    double attackSpeed = 2, defenseSpeed = 3;
};

TEST_F(ChargeBarsTest, TimeToAFullChargeFollowsTheSpeedAndTheBuffs) {
    struct Row {
        const char* name;
        bool attack;
        double speed, buff;
        double fullAfter; // seconds
    };
    // The expected time is speed / (1 + buff): 2 / 1.25 = 1.6 s and 3 / 2 = 1.5 s.
    const Row rows[] = {
        {"attack speed 2", true, 2, 0, 2.0},
        {"attack speed 2, buff 0.25", true, 2, 0.25, 1.6},
        {"defence speed 3", false, 3, 0, 3.0},
        {"defence speed 3, buff 1.0 halves it", false, 3, 1.0, 1.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row needs a fresh start, since the row before it leaves its bar full.
        initConfigData(nullptr);
        attackSpeed = defenseSpeed = r.speed;
        const int wanted = r.attack ? g_enum_n_skill_effect_type::GENERALS_ATTACK_ENERGY_PERCENT_ADD
                                    : g_enum_n_skill_effect_type::PLAYER_DEF_TIME_ADD;
        // Answers only for the row's own buff type, so in the buffed rows a charge that asked for
        // the other type would fill late and fail.
        bars().buffValue = [&](int type) { return type == wanted ? r.buff : 0.0; };
        if (r.attack) heroOnStage();
        else g_battleFlags.isResetDefenseChargePercent = true;
        // A dt of 0 handles the request without adding time, which keeps the frame count below
        // exact.
        updateUI(0); // the request: emptied, charging from 0
        const bool& full = r.attack ? g_battleFlags.isAttackEnergyFull : g_battleFlags.isDefenseEnergyFull;
        const int frames = int(std::lround(r.fullAfter * 60));
        for (int i = 0; i < frames - 1; ++i) updateUI(1.0 / 60.0);
        EXPECT_FALSE(full) << "a frame early";
        // The last frame is a hair longer because many added copies of 1/60 can end just short of
        // the target: for 1.6 s, 95 plain frames and then this one.
        updateUI(1.0 / 60.0 + 1e-9);
        EXPECT_TRUE(full);
        EXPECT_DOUBLE_EQ(r.attack ? bars().attackChargePercent : bars().defenseChargePercent, 100);
        // A charge that reaches 100 switches itself off.
        EXPECT_FALSE(r.attack ? bars().isAttackCharging : bars().isDefenseCharging);
    }
}

TEST_F(ChargeBarsTest, InTheTutorialBattleASwitchedOnChargeIsFullOnItsFirstFrame) {
    setBattleGuide(std::make_shared<TutorialGuide>());
    // At 50 seconds a normal charge would need 3000 frames, so bars full after two updates can
    // only come from the tutorial rule.
    attackSpeed = 50;
    defenseSpeed = 50;
    heroOnStage();
    g_battleFlags.isResetDefenseChargePercent = true;
    updateUI(1.0 / 60.0); // the requests start both charges
    updateUI(1.0 / 60.0);
    EXPECT_TRUE(g_battleFlags.isAttackEnergyFull);
    EXPECT_TRUE(g_battleFlags.isDefenseEnergyFull);
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, 100);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, 100);
}

TEST_F(ChargeBarsTest, AnAttackOnAFullChargeHoldsTheBarEmptyUntilItsHitFrame) {
    heroOnStage();
    // 126 frames, a few more than the 120 that a 2 second charge takes.
    charge(2.1);
    ASSERT_TRUE(g_battleFlags.isAttackEnergyFull);
    // The attack starts: the empty request alone.
    g_battleFlags.isClearAttackChargePercent = true;
    charge(0.5);
    EXPECT_FALSE(g_battleFlags.isAttackEnergyFull);
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, 0);
    EXPECT_DOUBLE_EQ(bars().attackChargeTime, 0);
    // The hit frame: the restart follows, and the bar climbs from 0.
    g_battleFlags.isResetAttackChargePercent = true;
    updateUI(1.0 / 60.0);
    charge(1.0);
    // One second of two is 50 percent. A frame is worth about 0.83, so the tolerance allows one
    // frame of difference but not two.
    EXPECT_NEAR(bars().attackChargePercent, 50, 1);
    EXPECT_FALSE(g_battleFlags.isClearAttackChargePercent);
    EXPECT_FALSE(g_battleFlags.isResetAttackChargePercent);
}

TEST_F(ChargeBarsTest, ADefenceRestartsTheDefenceChargeFromZero) {
    g_battleFlags.isResetDefenseChargePercent = true;
    charge(3.1);
    ASSERT_TRUE(g_battleFlags.isDefenseEnergyFull);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, 100);
    // The defence has no separate empty request: this one flag both empties the bar and starts it
    // again.
    g_battleFlags.isResetDefenseChargePercent = true; // a defence starts
    updateUI(0);
    EXPECT_FALSE(g_battleFlags.isDefenseEnergyFull);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, 0);
    EXPECT_TRUE(bars().isDefenseCharging);
}

TEST_F(ChargeBarsTest, APausedBattleKeepsBothBarsAndTheirElapsedTime) {
    heroOnStage();
    g_battleFlags.isResetDefenseChargePercent = true;
    charge(1.0);
    const double attack = bars().attackChargePercent, defence = bars().defenseChargePercent;
    const double attackTime = bars().attackChargeTime;
    charge(5.0, 0); // time scale 0
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, attack);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, defence);
    charge(0.5);
    // Only the half second after the pause is added, so 1.0 + 0.5 of 2 seconds gives the 75
    // percent below.
    EXPECT_NEAR(bars().attackChargeTime, attackTime + 0.5, 1e-6);
    EXPECT_NEAR(bars().attackChargePercent, 75, 1);
}

TEST_F(ChargeBarsTest, AHeroSwitchRestartsTheAttackChargeOnly) {
    heroOnStage();
    g_battleFlags.isResetDefenseChargePercent = true;
    charge(1.5);
    const double defence = bars().defenseChargePercent;
    // The new hero is slower; the actor asks for the empty-and-restart pair.
    attackSpeed = 4;
    heroOnStage();
    // With dt 0 the defence bar must match its earlier value exactly, not just closely.
    updateUI(0);
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, 0);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, defence);
    charge(1.0);
    // One second of the new four; the old speed would have given 50.
    EXPECT_NEAR(bars().attackChargePercent, 25, 1);
}

TEST_F(ChargeBarsTest, ANewBattleStartsBothChargesFromZero) {
    heroOnStage();
    g_battleFlags.isResetDefenseChargePercent = true;
    // Longer than both charge times, so the next battle has full bars and raised flags to clear.
    charge(4);
    bars().setAttackAndDefenseEnergyBarFull();
    EXPECT_TRUE(bars().getAttackEnergyBar_());
    EXPECT_TRUE(bars().getDefenseEnergyBar_());
    clearConfigData();
    EXPECT_FALSE(bars().isUpdate);
    initConfigData(scene.get());
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, 0);
    EXPECT_DOUBLE_EQ(bars().defenseChargePercent, 0);
    EXPECT_FALSE(g_battleFlags.isAttackEnergyFull);
    EXPECT_FALSE(g_battleFlags.isDefenseEnergyFull);
    EXPECT_FALSE(bars().getAttackEnergyBar_());
    EXPECT_TRUE(bars().isUpdate);
    EXPECT_TRUE(g_battleFlags.g_startScheduler);
    // Nothing charges until the hero actor's first request.
    charge(1);
    EXPECT_DOUBLE_EQ(bars().attackChargePercent, 0);
}

} // namespace
} // namespace ground_test
