// The skill energy meters of the hero slots: what each battle event gives, the cap a
// lasting effect lowers, fallen heroes and empty slots.
#include "skill/SkillTestSupport.h"

#include "game/Weapon.h"

namespace skilltest {
namespace {

namespace P = PlayerState;

// Gives each chosen slot a hero with one active skill and a meter, feeds battle events to the
// skill effects and reads the meters back by slot. The meters depend on the heroes, their skills
// and the reference HP, so all of these must be in place before initWeapon.
class Energy : public SkillFixture {
protected:
    // Heroes in the slots given, each with an active skill needing `need`, meters made
    // against a reference HP of 600.
    void team(std::vector<int> slots, double need = 1000) {
        for (int slot : slots) {
            auto h = hero(slot, 100 + slot);
            auto skill = BaseSkill::create();
            skill->setId(9000 + slot);
            skill->setLevel(1);
            skill->setEnergyMax(need);
            // The active skill sits at index 0; a hero without one there gets no meter.
            h->t_baseskill[0] = skill;
            skills.push_back(skill);
        }
        // The first slot listed is fielded, so the list must not be empty.
        fieldHero(slots.front());
        player->setHeroMaxHp(600);
        fx->initWeapon(nullptr);
    }
    // Ask only for slots that have a meter, since getWeapon gives null for the others.
    double energy(int slot) const { return fx->getWeapon(slot)->getEnergy(); }
};

struct GainCase {
    const char* name;
    int smallState; // -100: the word "killenemy", -101: "guide"
    double value;
    double gain;
};

class Gains : public Energy, public ::testing::WithParamInterface<GainCase> {};

// The need is set so high that no gain in the table reaches the cap, not even the 10000000 of the
// guide. Fielded and benched heroes gain the same amount.
TEST_P(Gains, EachEventGivesEveryLivingMeterItsAmount) {
    const auto& c = GetParam();
    team({1, 2, 4}, 100000000);
    if (c.smallState == -100)
        fx->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
    else if (c.smallState == -101)
        fx->addWeaponEnergyValue(PlayerStateString::GUIDE);
    else
        fx->addWeaponEnergyValue(c.smallState, c.value);
    for (int slot : {1, 2, 4})
        EXPECT_DOUBLE_EQ(energy(slot), c.gain) << "slot " << slot;
}

// Hurt energy is the lost share of the reference HP times 100: 30 of 600 gives 5, and 31 gives
// about 5.17, so nothing is rounded. A negative hurt gives 0.
INSTANTIATE_TEST_SUITE_P(Table, Gains,
                         ::testing::Values(GainCase{"Weak", P::WEAK, 0, 10}, GainCase{"Heavy", P::HEAVY, 0, 50},
                                           GainCase{"Combo2", P::COMBO2, 0, 60}, GainCase{"Combo3", P::COMBO3, 0, 70},
                                           GainCase{"Guard", P::COMMON_DEFENSE, 0, 30},
                                           GainCase{"Parry", P::PARRY_DEFENSE, 0, 0},
                                           GainCase{"Revive", P::REVIVE, 0, 0}, GainCase{"Victory", P::VICTORY, 0, 0},
                                           GainCase{"None", P::NONE, 0, 0}, GainCase{"Hit30Of600", P::HIT, 30, 5},
                                           GainCase{"Hit31Of600", P::HIT, 31, 31.0 / 6},
                                           GainCase{"HitNegative", P::HIT, -30, 0},
                                           GainCase{"KillEnemy", -100, 0, 250}, GainCase{"Guide", -101, 0, 10000000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Energy, AFallenHeroGainsNothingAndAnEmptySlotHasNoMeter) {
    team({1, 2, 4});
    fx->t_basegenerals[1]->setIsAlive(false);
    fx->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
    EXPECT_EQ(energy(1), 250);
    EXPECT_EQ(energy(2), 0);
    EXPECT_EQ(energy(4), 250);
    EXPECT_EQ(fx->getWeapon(3), nullptr);
    EXPECT_FALSE(fx->isWeaponBarEnergyFull(3));
}

TEST_F(Energy, AReferenceHpOfZeroGivesNoHurtEnergy) {
    team({1});
    player->setHeroMaxHp(0);
    // The meters are made again so that they take up the new reference HP. Dividing by it
    // unguarded would give an endless gain, hence the expected 0.
    fx->initWeapon(nullptr);
    fx->addWeaponEnergyValue(P::HIT, 50);
    EXPECT_EQ(energy(1), 0);
}

// Three kills and a heavy attack give 3 * 250 + 50 = 800 of 1000. The buff takes 200 off the cap,
// so the same 800 counts as full until the buff runs out.
TEST_F(Energy, ALastingEnergyBuffLowersTheCapWhileItLasts) {
    team({1});
    auto h = fx->t_basegenerals[0];
    for (int i = 0; i < 3; ++i)
        fx->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
    fx->addWeaponEnergyValue(P::HEAVY, 0);
    EXPECT_EQ(energy(1), 800);
    EXPECT_FALSE(fx->isWeaponBarEnergyFull(1));
    apply(givePackage(h, R"({"effect_id": 901, "effect_type": 46, "effect_value1": 200, "continue_time": 5})"));
    EXPECT_TRUE(fx->isWeaponBarEnergyFull(1));
    // 361 frames are just over six seconds at 60 fps, past the buff's five.
    frames(6 * 60 + 1);
    EXPECT_FALSE(fx->isWeaponBarEnergyFull(1));
}

// Two gains of 50 reach the need of 100 exactly. The third changes nothing and must not log
// "energy full 1" a second time.
TEST_F(Energy, AGainAtTheCapFillsTheMeterOnceAndReportsIt) {
    team({1}, 100);
    fx->addWeaponEnergyValue(P::HEAVY, 0);
    fx->addWeaponEnergyValue(P::HEAVY, 0);
    EXPECT_EQ(energy(1), 100);
    EXPECT_TRUE(fx->isWeaponBarEnergyFull(1));
    fx->addWeaponEnergyValue(P::HEAVY, 0);
    EXPECT_EQ(energy(1), 100);
    EXPECT_EQ(count("energy full 1"), 1);
    fx->getWeapon(1)->resetEnergyValue();
    EXPECT_EQ(energy(1), 0);
}

// The battle scene empties a fallen slot's meter through the skill system, by slot number.
TEST_F(Energy, AFallenSlotsResetEmptiesThatSlotOnly) {
    team({1, 2, 4}, 100000000);
    fx->addWeaponEnergyValue(P::HEAVY, 0);
    SkillSystem& seam = *fx;
    // Slot 3 is empty and the others lie outside the range of slots; all must be ignored without
    // touching a living meter.
    for (int outside : {0, 3, 5, -1})
        seam.resetEnergyValue(outside);
    for (int slot : {1, 2, 4})
        EXPECT_EQ(energy(slot), 50) << "slot " << slot;
    seam.resetEnergyValue(2);
    EXPECT_EQ(energy(1), 50);
    EXPECT_EQ(energy(2), 0);
    EXPECT_EQ(energy(4), 50);
}

// The package is aimed at the whole team, but the fallen hero in slot 2 is left out and stays at
// 0.
TEST_F(Energy, AnEnergyPackageAtOnceFillsItsLivingTargetsOnly) {
    team({1, 2});
    auto h = fx->t_basegenerals[0];
    fx->t_basegenerals[1]->setIsAlive(false);
    givePackage(h, R"({"trigger_type": 3, "trigger_event_type1": 8, "effect_type": 46, "effect_value1": 40,
                       "continue_type": 1})");
    report(S::TREAT);
    EXPECT_EQ(energy(1), 40);
    EXPECT_EQ(energy(2), 0);
}

TEST_F(Energy, AHeroWithoutAnActiveSkillGetsNoMeter) {
    hero(1, 101)->t_baseskill[0] = nullptr;
    fieldHero(1);
    fx->initWeapon(nullptr);
    EXPECT_EQ(fx->getWeapon(1), nullptr);
    // The gain has to step over the missing meter, and asking whether it is full answers false.
    fx->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
    EXPECT_FALSE(fx->isWeaponBarEnergyFull(1));
}

} // namespace
} // namespace skilltest
