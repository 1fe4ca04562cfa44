// The hero screens' two orders and the roster's lists.
#include "RosterTestSupport.h"

#include <numeric>
#include <random>

namespace {
using namespace roster_test;
namespace O = g_enum_n_hero_sort_type;

class SortTest : public RosterTest {
protected:
    GeneralsPtr hero(int id, int level, double attack, int callSouls = 30) {
        auto h = roster->createBaseGeneralsById(id);
        h->setLevelCurrent(level);
        h->setAttack(attack);
        h->setCallSoulNum(callSouls);
        return h;
    }

    // Every order the sort may rely on: irreflexive, asymmetric, transitive, and
    // "neither before the other" transitive too.
    static void expectStrictWeakOrdering(const GeneralsPtrList& list,
                                         const std::function<bool(const GeneralsPtr&, const GeneralsPtr&)>& before) {
        for (const auto& a : list) {
            EXPECT_FALSE(before(a, a)) << a->getId();
            for (const auto& b : list) {
                if (before(a, b)) {
                    EXPECT_FALSE(before(b, a)) << a->getId() << " " << b->getId();
                }
                for (const auto& c : list) {
                    if (before(a, b) && before(b, c)) {
                        EXPECT_TRUE(before(a, c));
                    }
                    auto same = [&](const GeneralsPtr& x, const GeneralsPtr& y) {
                        return !before(x, y) && !before(y, x);
                    };
                    if (same(a, b) && same(b, c)) {
                        EXPECT_TRUE(same(a, c));
                    }
                }
            }
        }
    }

    // Sorts shuffles of the list and checks each result against the expected ids;
    // a 0 in the expected ids accepts any of the heroes tied there.
    void expectSortedAs(GeneralsPtrList list, int order, const std::vector<std::vector<int>>& groups) {
        std::mt19937 rng(7);
        for (int round = 0; round < 50; ++round) {
            std::shuffle(list.begin(), list.end(), rng);
            roster->getHeroSortList(list, order);
            size_t at = 0;
            for (const auto& group : groups) {
                std::vector<int> got =
                    idsOf(GeneralsPtrList(list.begin() + long(at), list.begin() + long(at + group.size())));
                std::vector<int> want = group;
                std::sort(got.begin(), got.end());
                std::sort(want.begin(), want.end());
                EXPECT_EQ(got, want) << "round " << round << " at " << at;
                at += group.size();
            }
        }
    }
};

TEST_F(SortTest, OwnedHeroesByLevelAttackThenId) {
    // Two heroes at the same level and attack go by id, the higher first; a copy
    // of hero 101 ties with it on everything.
    GeneralsPtrList list = {hero(101, 10, 100), hero(102, 10, 100), hero(103, 12, 50),
                         hero(104, 10, 120), hero(105, 9, 999),  hero(101, 10, 100)};
    expectStrictWeakOrdering(list, roster->getHeroSortOrder(list, O::HOLD));
    expectSortedAs(list, O::HOLD, {{103}, {104}, {102}, {101, 101}, {105}});
}

TEST_F(SortTest, HeroesToSummonBySoulStones) {
    // Summon counts 10 everywhere. Held: 101 10, 102 11 (both summonable: by
    // attack, 103's 999 attack notwithstanding its 9 stones), 104 4, 105 7,
    // 106 and 107 5 each (equal: the higher id first), 108 and 109 summonable
    // with equal attack (nothing separates them).
    GeneralsPtrList list = {hero(101, 1, 50, 10), hero(102, 1, 80, 10), hero(103, 1, 999, 10),
                         hero(104, 1, 60, 10), hero(105, 1, 10, 10), hero(106, 1, 10, 10),
                         hero(107, 1, 10, 10), hero(108, 1, 70, 10), hero(109, 1, 70, 10)};
    hold({{"50101", {{"num", 10}}},
          {"50102", {{"num", 11}}},
          {"50103", {{"num", 9}}},
          {"50104", {{"num", 4}}},
          {"50105", {{"num", 7}}},
          {"50106", {{"num", 5}}},
          {"50107", {{"num", 5}}},
          {"50108", {{"num", 10}}},
          {"50109", {{"num", 30}}}});
    expectStrictWeakOrdering(list, roster->getHeroSortOrder(list, O::SUMMON_NO));
    expectSortedAs(list, O::SUMMON_NO, {{102}, {108, 109}, {101}, {103}, {105}, {107}, {106}, {104}});

    // With 10 and 9 held the first goes first though the second hits harder.
    GeneralsPtrList pair = {hero(110, 1, 10, 10), hero(111, 1, 500, 10)};
    hold({{"50110", {{"num", 10}}}, {"50111", {{"num", 9}}}});
    roster->getHeroSortList(pair, O::SUMMON_NO);
    EXPECT_EQ(idsOf(pair), (std::vector<int>{110, 111}));
}

TEST_F(SortTest, OtherOrdersLeaveTheListAlone) {
    GeneralsPtrList list = {hero(101, 1, 1), hero(103, 5, 1), hero(102, 3, 1)};
    for (int order : {int(O::SUMMON_OK), 0, 4}) {
        roster->getHeroSortList(list, order);
        EXPECT_EQ(idsOf(list), (std::vector<int>{101, 103, 102})) << order;
    }
}

TEST_F(SortTest, TheOwnedListIsTheRostersOwn) {
    roster->iniWeaponPlayerList(
        {{"heros", Json::array({heroRecord(101, {{"level", 3}}), heroRecord(107, {{"level", 9}}),
                                heroRecord(108, {{"level", 5}}), heroRecord(110)})}});
    // Sorting the list of kind 0 reorders the roster; the others are copies.
    auto fans = roster->getAllPlayerHeroList(g_enum_n_generals_type::FAN);
    EXPECT_EQ(idsOf(*fans), (std::vector<int>{107, 108}));
    std::reverse(fans->begin(), fans->end());
    EXPECT_EQ(idsOf(*roster->getAllPlayerHeroList(g_enum_n_generals_type::FAN)), (std::vector<int>{107, 108}));

    auto all = roster->getAllPlayerHeroList(0);
    roster->getHeroSortList(*all, O::HOLD);
    EXPECT_EQ(idsOf(*roster->getAllPlayerHeroList(0)), (std::vector<int>{107, 108, 101, 110}));
    EXPECT_EQ(idsOf(*roster->getAllPlayerNoHeroList(g_enum_n_generals_type::BOW)), (std::vector<int>{111, 112}));
    EXPECT_TRUE(roster->getAllPlayerHeroList(7)->empty());

    // The garrisoned heroes are not offered again.
    EXPECT_EQ(idsOf(roster->getAllNoGuardHeroList()), (std::vector<int>{107, 108, 101, 110}));
    auto& sets = ManagerFightConfig::getInstance();
    sets.setGeneralsData({{"hero_id_1", 0}, {"hero_id_2", 1006}});
    EXPECT_EQ(sets.getGeneralsData(), (std::vector<int>{1006}));
    sets.setGeneralsData({{"hero_id_1", 108}, {"hero_id_2", 101}});
    EXPECT_EQ(sets.getGeneralsData(), (std::vector<int>{108, 101}));
    EXPECT_EQ(idsOf(roster->getAllNoGuardHeroList()), (std::vector<int>{107, 110}));
}

} // namespace
