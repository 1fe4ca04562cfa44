#include <gtest/gtest.h>

#include <cmath>

#include "GameGlobal.h"
#include "base/BaseGenerals.h"
#include "manager/ManagerMonster.h"
#include "support/RecordTables.h"

// The sample tables must make a playable game: a fresh hero wins the first
// battles, and growing grades and levels is what opens the later ones. Stats are
// read the way the tables mean them: the grade row's value plus, for attack,
// defence and HP, (level - 1) x the growth of the hero's star.
namespace {
namespace Gp = g_enum_generals_grade_property_value;

struct Stats {
    double ap, dp, hp;
};

Stats statsAt(BaseGenerals& h, int grade, int level, int star) {
    h.setGrade(grade);
    return {*h.getGradePropertyValue(Gp::AP) + (level - 1) * *h.getStarGrowingValueAp(star),
            *h.getGradePropertyValue(Gp::DP) + (level - 1) * *h.getStarGrowingValueDp(star),
            *h.getGradePropertyValue(Gp::HP) + (level - 1) * *h.getStarGrowingValueHp(star)};
}

bool beats(int attacker, int defender) {
    static const int kBeats[] = {0, 3, 4, 2, 1, 6, 5}; // earth>water, fire>wind, water>fire, wind>earth, light<>dark
    return kBeats[attacker] == defender;
}

// Blows the monster needs to fell the hero over blows the hero needs to fell the
// monster, with plain blows on both sides, the monster's middle attack and the
// elements as the damage rules apply them.
double exchange(const BaseGenerals& h, const Stats& s, const BaseMonster& m) {
    const int a = h.getAttributeType(), n = *m.getNatureTypeNumber();
    const double absorb = m.getWeaponAbsorbValue(h.getType()) + m.getNatureAbsorbValue(a);
    const double heroBlow = std::max(1.0, s.ap - m.getDp()) * absorb;
    const double element = beats(n, a) ? 1.5 : beats(a, n) ? 0.5 : 1.0;
    const double monsterBlow = std::max(1.0, m.getAp() - s.dp) * element * m.getAttackFactorValue(2);
    return std::ceil(s.hp / monsterBlow) / std::ceil(m.getHp() / heroBlow);
}

double worstExchange(BaseGenerals& h, const Stats& s, int firstMonster, int lastMonster) {
    double worst = 1e9;
    for (int id = firstMonster; id <= lastMonster; ++id) {
        auto m = ManagerMonster::getInstance().createMonster(id);
        worst = std::min(worst, exchange(h, s, *m));
    }
    return worst;
}
} // namespace

TEST(SampleBalance, GrowthOpensTheChapters) {
    testsupport::useRepoData();
    ManagerMonster::clear();
    auto tables = testsupport::RecordTables::load();
    for (int id : tables->heroIds()) {
        auto h = tables->buildHero(id);
        const Stats fresh = statsAt(*h, 1, 1, 1);
        const Stats grown = statsAt(*h, 4, 20, 2);
        // A level-1 hero wins every first-chapter fight with room to spare...
        EXPECT_GE(worstExchange(*h, fresh, 1001, 1008), 2.0) << id;
        // ...but not the second chapter, which a grade-4 hero of level 20 wins.
        EXPECT_LT(worstExchange(*h, fresh, 1009, 1016), 1.0) << id;
        EXPECT_GE(worstExchange(*h, grown, 1009, 1016), 1.5) << id;
        EXPECT_GE(worstExchange(*h, statsAt(*h, 7, 40, 3), 1017, 1024), 1.5) << id;
        EXPECT_GT(combatPower(grown.ap, grown.dp, grown.hp), 2 * combatPower(fresh.ap, fresh.dp, fresh.hp)) << id;
    }
    ManagerMonster::clear();
}
