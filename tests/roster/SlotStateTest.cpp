// Equipment-slot states from what is held, the makeability of a piece through
// its recipe, and the improvement predicates over them. Hero 101 at grade 1 needs
// 20111 (dropped, level 1), 20120 (dropped, level 10), 20130 (made from its
// scroll and two 20131; the scroll from five fragments 40130), 20140 (obtained
// otherwise) and nothing in slots 5 and 6 (tests/fixtures/roster_goods).
#include "RosterTestSupport.h"

namespace {
using namespace roster_test;
namespace St = g_enum_n_weapon_equipment_state;
using States = std::array<int, 6>;

States statesOf(const BaseGenerals& h) {
    States s{};
    for (int slot = 1; slot <= 6; ++slot)
        s[size_t(slot - 1)] = h.getEquipmentState(slot);
    return s;
}

TEST_F(RosterTest, SlotStatesFromTheInventory) {
    constexpr int L = St::LEVEL_NO_ENOUGH, C = St::CAN_EQUIPMENT, A = St::ALREADY_EQUIPMENT, E = St::EMPTY_EQUIPMENT,
                  N = St::NOT_EQUIPMENT, S = St::SYNTHESIS;
    struct Case {
        const char* name;
        Json props;
        int level;
        int worn; // a slot the server marks worn, 0 for none
        States expected;
    } cases[] = {
        {"nothing held", Json::object(), 1, 0, {N, N, N, N, E, E}},
        {"pieces held, one above the hero's level, one makeable",
         {{"20111", {{"num", 1}}}, {"20120", {{"num", 2}}}, {"40130", {{"num", 5}}}, {"20131", {{"num", 2}}}},
         1,
         0,
         {C, L, S, N, E, E}},
        {"the level reached", {{"20120", {{"num", 2}}}}, 10, 0, {N, C, N, N, E, E}},
        {"one fragment short", {{"40130", {{"num", 4}}}, {"20131", {{"num", 2}}}}, 1, 0, {N, N, N, N, E, E}},
        {"one material short", {{"40130", {{"num", 5}}}, {"20131", {{"num", 1}}}}, 1, 0, {N, N, N, N, E, E}},
        {"the scroll held instead of its fragments",
         {{"30130", {{"num", 1}}}, {"20131", {{"num", 2}}}},
         1,
         0,
         {N, N, S, N, E, E}},
        {"a worn slot stays worn with nothing held", Json::object(), 1, 1, {A, N, N, N, E, E}},
        {"the server marks a slot worn that the grade leaves empty", Json::object(), 1, 5, {N, N, N, N, E, E}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerWeapon::clear();
        auto& r = ManagerWeapon::getInstance();
        Json record = heroRecord(101, {{"level", c.level}});
        if (c.worn) record["equipment_" + std::to_string(c.worn)] = 1;
        r.iniWeaponPlayerList({{"heros", {record}}});
        hold(c.props); // the inventory recomputes every owned hero's slots
        EXPECT_EQ(statesOf(*r.getObjectWeaponWidthId(101)), c.expected);
    }
}

TEST_F(RosterTest, SlotStatesAcrossChanges) {
    int flushes = 0;
    ManagerWeapon::setBottomMenuFlusher([&] { ++flushes; });
    roster->iniWeaponPlayerList({{"heros", {heroRecord(101)}}});
    auto h = roster->getObjectWeaponWidthId(101);
    hold({{"20120", {{"num", 2}}}});
    EXPECT_EQ(h->getEquipmentState(2), St::LEVEL_NO_ENOUGH);
    EXPECT_EQ(flushes, 1);

    // Levelling up alone changes nothing until the states are recomputed.
    h->setLevelCurrent(12);
    EXPECT_EQ(h->getEquipmentState(2), St::LEVEL_NO_ENOUGH);
    roster->updateEquitmentState(*h);
    EXPECT_EQ(h->getEquipmentState(2), St::CAN_EQUIPMENT);

    // An addition to the inventory recomputes too.
    goods->addbaseGoodById(20111, 1);
    EXPECT_EQ(h->getEquipmentState(1), St::CAN_EQUIPMENT);
    EXPECT_EQ(flushes, 2);

    // A piece obtained neither by drop nor by synthesis keeps whatever the slot showed.
    h->setEquipmentState(4, St::CAN_EQUIPMENT);
    roster->updateEquitmentState(*h);
    EXPECT_EQ(h->getEquipmentState(4), St::CAN_EQUIPMENT);
    h->setEquipmentState(4, St::NOT_EQUIPMENT);

    // Worn slots stay worn; a reset (after a grade-up) computes them afresh.
    roster->updataGeneralsInfoByNetData(heroRecord(101, {{"level", 12}, {"equipment_1", 1}, {"equipment_3", 1}}), true);
    roster->updateEquitmentState(*h);
    EXPECT_EQ(h->getEquipmentState(1), St::ALREADY_EQUIPMENT);
    EXPECT_DOUBLE_EQ(roster->getTotalEquipmentValue(g_enum_n_equipment_add_value::AP, *h), 8);
    EXPECT_DOUBLE_EQ(roster->getTotalEquipmentValue(g_enum_n_equipment_add_value::HP, *h), 40);
    roster->resetEquitmentState(*h);
    EXPECT_EQ(h->getEquipmentState(1), St::CAN_EQUIPMENT);
    EXPECT_EQ(h->getEquipmentState(3), St::NOT_EQUIPMENT);
    EXPECT_DOUBLE_EQ(roster->getTotalEquipmentValue(g_enum_n_equipment_add_value::AP, *h), 0);
}

TEST_F(RosterTest, MakeabilityThroughRecipes) {
    // 20130 wants one scroll (five fragments) and two 20131.
    struct Case {
        Json props;
        long long pieces;
        bool makeable;
    } cases[] = {
        {{{"40130", {{"num", 5}}}, {"20131", {{"num", 2}}}}, 1, true},
        {{{"40130", {{"num", 9}}}, {"20131", {{"num", 4}}}}, 2, false}, // two scrolls need ten fragments
        {{{"40130", {{"num", 10}}}, {"20131", {{"num", 4}}}}, 2, true},
        {{{"30130", {{"num", 1}}}, {"40130", {{"num", 5}}}, {"20131", {{"num", 4}}}}, 2, true},
        {{{"40130", {{"num", 5}}}}, 1, false}, // a dropped material cannot be made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.props.dump());
        hold(c.props);
        EXPECT_EQ(roster->isEquipmentMakeable(20130, c.pieces), c.makeable);
    }
    EXPECT_FALSE(roster->isEquipmentMakeable(20111, 1)); // no recipe
    EXPECT_FALSE(roster->isEquipmentMakeable(12345, 1)); // no such good
    // Two pieces made from each other: a broken table, answered, not recursed for ever.
    EXPECT_FALSE(roster->isEquipmentMakeable(20150, 1));
    EXPECT_TRUE(logged("leads back to itself"));
}

TEST_F(RosterTest, ImprovementPredicates) {
    roster->iniWeaponPlayerList({{"heros", Json::array({heroRecord(101), heroRecord(102, {{"star", 5}})})}});
    auto a = roster->getObjectWeaponWidthId(101), b = roster->getObjectWeaponWidthId(102);
    EXPECT_FALSE(roster->isHoldGeneralsCanEquipment());
    hold({{"20111", {{"num", 1}}}, {"40130", {{"num", 5}}}, {"20131", {{"num", 2}}}});
    EXPECT_TRUE(roster->isHoldGeneralsCanEquipment(a.get()));
    EXPECT_TRUE(roster->isHoldGeneralsCanEquipment());
    EXPECT_TRUE(roster->isHoldGeneralsCanSynthesis());
    EXPECT_FALSE(roster->isHoldGeneralsCanGradeUp());

    // Grade 11 needs nothing: complete, and still no grade-up above it.
    b->setGrade(11);
    roster->updateEquitmentState(*b);
    EXPECT_TRUE(ManagerWeapon::isGeneralsEquitmentComplete(*b));
    EXPECT_FALSE(roster->isHoldGeneralsCanGradeUp(b.get()));
    b->setGrade(10);
    for (int slot = 1; slot <= 6; ++slot)
        b->setEquipmentState(slot, g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT);
    EXPECT_TRUE(roster->isHoldGeneralsCanGradeUp(b.get()));
    EXPECT_TRUE(roster->isHoldGeneralsCanGradeUp());

    // Star-up: 20 soul stones from star 1; a hero at star 5 never rises.
    hold({{"50101", {{"num", 19}}}, {"50102", {{"num", 999}}}});
    EXPECT_FALSE(roster->isHoldGeneralsCanStarUp(a.get()));
    EXPECT_FALSE(roster->isHoldGeneralsCanStarUp());
    hold({{"50101", {{"num", 20}}}});
    EXPECT_TRUE(roster->isHoldGeneralsCanStarUp(a.get()));

    // Summoning: hero 103 needs 50 stones; an owned hero is never summonable.
    auto c = roster->getAllPlayerNoHeroList(g_enum_n_generals_type::KNIFE)->front();
    ASSERT_EQ(c->getId(), 103);
    hold({{"50101", {{"num", 999}}}, {"50103", {{"num", 49}}}});
    EXPECT_FALSE(roster->isGeneralsCanSummon(a.get()));
    EXPECT_FALSE(roster->isGeneralsCanSummon(c.get()));
    EXPECT_FALSE(roster->isGeneralsCanSummon());
    hold({{"50103", {{"num", 50}}}});
    EXPECT_TRUE(roster->isGeneralsCanSummon(c.get()));
    EXPECT_TRUE(roster->isGeneralsCanSummon());
}

} // namespace
