/*
 * Pins the timing rules of the hero's defence and attacks by pressing buttons on a Player and
 * stepping time by hand. No enemy takes part: a test raises g_battleFlags.isEnemyAttackEvent
 * itself, and the next frame judges that blow by the time since the defence press. Results are
 * read back from the hero's state, small state, motion name and the shared battle flags.
 */
#include "HeroTestSupport.h"

namespace herotest {
namespace {
namespace S = PlayerState;

enum class Outcome { Parry, Guard, Hit };

struct WindowCase {
    const char* name;
    float before; // seconds from the press to the blow
    Outcome outcome;
};

class DefenceWindow : public HeroFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DefenceWindow, PressBeforeTheBlowDecides) {
    const auto& c = GetParam();
    Player& p = make();
    p.defenseButton();
    ASSERT_EQ(p.getPlayerState(), S::DEFENSE);
    g_battleFlags.isEnemyAttackEvent = true;
    // The flag is already up when this single frame adds the whole delay, so the blow is judged at
    // exactly c.before seconds. Several smaller frames would judge it in the first one, far too
    // early.
    frame(c.before);
    switch (c.outcome) {
    case Outcome::Parry:
        EXPECT_EQ(p.getPlayerSmallState(), S::PARRY_DEFENSE);
        EXPECT_EQ(Player::getDefenseType(), defenseType::PARRY);
        EXPECT_TRUE(p.getIsParry());
        // The parry turns into CRITICAL on the following frame, so the small state is checked
        // before it.
        frame(0.01f);
        EXPECT_EQ(p.getPlayerState(), S::CRITICAL);
        EXPECT_TRUE(g_battleFlags.isPlayBigAttackAni);
        break;
    case Outcome::Guard:
        EXPECT_EQ(p.getPlayerSmallState(), S::COMMON_DEFENSE);
        EXPECT_EQ(Player::getDefenseType(), defenseType::GUARD);
        EXPECT_EQ(p.getPlayerState(), S::DEFENSE);
        break;
    case Outcome::Hit:
        EXPECT_EQ(p.getPlayerState(), S::HIT);
        EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
        frame(0.01f);
        EXPECT_EQ(p.getPlayerSmallState(), S::HIT);
        break;
    }
    // Whatever the outcome, the blow is used up by the frame that judged it and cannot count
    // twice.
    EXPECT_FALSE(g_battleFlags.isEnemyAttackEvent);
}

// The cases sit on both sides of each limit: 0.099 still parries and 0.1 only guards, 0.6 still
// guards and 0.6001 is a hit.
INSTANTIATE_TEST_SUITE_P(Cases, DefenceWindow,
                         ::testing::Values(WindowCase{"at0_05", 0.05f, Outcome::Parry},
                                           WindowCase{"at0_099", 0.099f, Outcome::Parry},
                                           WindowCase{"at0_1", 0.1f, Outcome::Guard},
                                           WindowCase{"at0_35", 0.35f, Outcome::Guard},
                                           WindowCase{"at0_6", 0.6f, Outcome::Guard},
                                           WindowCase{"at0_6001", 0.6001f, Outcome::Hit},
                                           WindowCase{"at0_7", 0.7f, Outcome::Hit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroFixture, AGuardStopsOneBlowOnly) {
    Player& p = make();
    p.defenseButton();
    g_battleFlags.isEnemyAttackEvent = true;
    frame(0.3f);
    ASSERT_EQ(p.getPlayerSmallState(), S::COMMON_DEFENSE);
    // A second press during the guarded defence opens no window.
    p.defenseButton();
    // This blow is judged 0.32 s after the first press, inside the guard window by time alone, so
    // the hit shows that the guard was spent and the second press did not renew it.
    g_battleFlags.isEnemyAttackEvent = true;
    frame(0.02f);
    EXPECT_EQ(p.getPlayerState(), S::HIT);
}

TEST_F(HeroFixture, AfterTheDefenceEndsABlowIsUndefended) {
    Player& p = make();
    p.defenseButton();
    run(1.2);
    ASSERT_EQ(p.getPlayerState(), S::IDEL);
    g_battleFlags.isEnemyAttackEvent = true;
    frame(0.01f);
    EXPECT_TRUE(g_battleFlags.isShowHeroDamage);
    EXPECT_EQ(p.getPlayerSmallState(), S::HIT);
    EXPECT_EQ(p.pCurMotion, "hurt");
}

// --- attacks ---

struct ChargedCase {
    int combo;
    const char* animation;
    int smallState;
};

class ChargedAttack : public HeroFixture, public ::testing::WithParamInterface<ChargedCase> {};

TEST_P(ChargedAttack, ComboPicksTheAttack) {
    Player& p = make();
    g_battleFlags.attackCombo = GetParam().combo;
    g_battleFlags.isAttackEnergyFull = true;
    p.attackButton();
    EXPECT_EQ(p.pCurMotion, GetParam().animation);
    EXPECT_EQ(p.getPlayerSmallState(), GetParam().smallState);
    EXPECT_EQ(p.getPlayerState(), S::ATTACK);
}

// The combo count at the press selects the attack: 0 to 4 heavy, 5 to 9 combo2, 10 combo3.
INSTANTIATE_TEST_SUITE_P(Cases, ChargedAttack,
                         ::testing::Values(ChargedCase{0, "attack_heavy", S::HEAVY},
                                           ChargedCase{4, "attack_heavy", S::HEAVY},
                                           ChargedCase{5, "attack_combo2", S::COMBO2},
                                           ChargedCase{9, "attack_combo2", S::COMBO2},
                                           ChargedCase{10, "attack_combo3", S::COMBO3}));

TEST_F(HeroFixture, AttackCancelWindowRefusesEarlyPresses) {
    Player& p = make();
    p.attackButton();
    const std::string first = p.pCurMotion;
    ASSERT_EQ(p.getPlayerSmallState(), S::WEAK);
    run(0.1);
    // Cleared by hand so that the check below proves the refused press itself set it.
    g_battleFlags.isResetAttackChargePercent = false;
    p.attackButton(); // 0.1 s into the attack: before the break time of 0.3 s
    EXPECT_EQ(p.pCurMotion, first);
    EXPECT_TRUE(g_battleFlags.isResetAttackChargePercent);
    // Brings the attack to 0.35 s, past the break time, so the next press is accepted and must
    // pick another weak motion.
    run(0.25);
    p.attackButton();
    EXPECT_NE(p.pCurMotion, first) << "two weak attacks in a row repeat";
}

struct BreakCase {
    float into;   // seconds into a weak attack
    bool accepted;
};

class AttackBreak : public HeroFixture, public ::testing::WithParamInterface<BreakCase> {};

// The "middle" break time of data_config.json is 0.3 s.
TEST_P(AttackBreak, APressDuringAnAttackWaitsForTheBreakTime) {
    Player& p = make();
    p.attackButton();
    frame(0.01f); // the attack starts: its timer runs from here
    // The whole delay goes in as one step, so the 0.3 case lands on the limit itself, which is
    // accepted, while 0.28 is refused.
    frame(GetParam().into);
    const std::string first = p.pCurMotion;
    p.attackButton();
    EXPECT_EQ(p.pCurMotion != first, GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackBreak,
                         ::testing::Values(BreakCase{0.28f, false}, BreakCase{0.3f, true}, BreakCase{0.4f, true}));

TEST_F(HeroFixture, ComboCountsLandedBlowsAndAHurtBreaksIt) {
    Player& p = make();
    for (int i = 0; i < 3; ++i) {
        // Stands for a landed blow: each frame that finds it raised adds one to the combo.
        p.isUpdateUI = true;
        frame(0.01f);
    }
    EXPECT_EQ(g_battleFlags.attackCombo, 3);
    // Being hurt resets the running combo but not the best one, so getMaxCombo keeps 3.
    g_battleFlags.isEnemyAttackEvent = true;
    frame(0.01f);
    EXPECT_EQ(g_battleFlags.attackCombo, 0);
    EXPECT_EQ(p.getMaxCombo(), 3);
    EXPECT_EQ(p.getHurtFlag(), 0);
}

TEST_F(HeroFixture, TheRiposteOfferLapsesWithTheParryPose) {
    Player& p = make();
    p.defenseButton();
    g_battleFlags.isEnemyAttackEvent = true;
    frame(0.05f);
    ASSERT_TRUE(p.getIsParry());
    run(1.2);
    EXPECT_FALSE(p.getIsParry());
    EXPECT_EQ(p.getPlayerState(), S::IDEL);
}

TEST_F(HeroFixture, WeakAttacksNeverRepeat) {
    Player& p = make();
    std::string last;
    for (int i = 0; i < 30; ++i) {
        p.attackButton();
        ASSERT_NE(p.pCurMotion, last);
        last = p.pCurMotion;
        // 0.35 s clears the 0.3 s break time, so each press starts a new attack. A shorter wait
        // would leave the old motion in place and fail the comparison.
        run(0.35);
    }
}

TEST_F(HeroFixture, DefenceDuringAnAttackWaitsForItsHitFrame) {
    Player& p = make();
    p.attackButton();
    run(0.1);
    // Refused at 0.1 s, before the hit frame; the same press is accepted at 0.3 s.
    p.defenseButton();
    EXPECT_EQ(p.getPlayerState(), S::ATTACK);
    run(0.2); // past the hit frame at 0.25 s
    EXPECT_TRUE(p.isHeroKeyFrame);
    p.defenseButton();
    EXPECT_EQ(p.getPlayerState(), S::DEFENSE);
}

} // namespace
} // namespace herotest
