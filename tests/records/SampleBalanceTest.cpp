#include <gtest/gtest.h>

#include <cmath>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadGameData.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "base/BaseGenerals.h"
#include "manager/ManagerMonster.h"
#include "support/BattleDriver.h"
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

// The two actors of a battle between one hero and the sample's monsters, each blow computed by the
// actors' own damage code.
class Duel {
public:
    explicit Duel(const std::shared_ptr<BaseGenerals>& hero) {
        hero->setIsAlive(true);
        player = std::make_shared<Player>();
        g_player = player;
        player->setHeroMaxHp(1);
        player->create({hero});
        enemy = std::make_shared<Enemy>();
        g_enemyInstance = enemy;
    }
    ~Duel() {
        if (enemy) enemy->onExit();
        player->onExit();
        g_enemyInstance.reset();
        g_player.reset();
        g_battleFlags = BattleFlags{};
    }
    // Blows the monster needs to fell the hero over blows the hero needs to fell the monster, with
    // plain blows on both sides (the hero's heavy attack without a combo, the monster's middle attack).
    double exchange(const Stats& s, const std::shared_ptr<BaseMonster>& m) {
        if (!enemyMade) {
            enemy->create({m}, player);
            enemyMade = true;
        }
        enemy->changeNextEnemy(m);
        player->setHeroAttack(s.ap);
        player->setHeroDefense(s.dp);
        player->pCurMotion = "attack_heavy";
        g_battleFlags.attackCombo = 0;
        const double heroBlow = player->getHeroCurAttack({});
        enemy->monsterAttackFactor = m->getAttackFactorValue(2);
        const double monsterBlow = enemy->calculationEnemyAttack({}); // 0: it never fells the hero
        return std::ceil(s.hp / monsterBlow) / std::ceil(enemy->getMaxHp() / heroBlow);
    }
    double worstExchange(const Stats& s, int firstMonster, int lastMonster) {
        double worst = 1e9;
        for (int id = firstMonster; id <= lastMonster; ++id)
            worst = std::min(worst, exchange(s, ManagerMonster::getInstance().createMonster(id)));
        return worst;
    }

private:
    std::shared_ptr<Player> player;
    std::shared_ptr<Enemy> enemy;
    bool enemyMade = false;
};
} // namespace

TEST(SampleBalance, GrowthOpensTheChapters) {
    testsupport::useGameData();
    g_data_config = LoadGameData::getDataConfig();
    g_battleFlags = BattleFlags{};
    ManagerMonster::clear();
    auto tables = testsupport::RecordTables::load();
    for (int id : tables->heroIds()) {
        auto h = tables->buildHero(id);
        const Stats fresh = statsAt(*h, 1, 1, 1);
        const Stats grown = statsAt(*h, 4, 20, 2);
        const Stats later = statsAt(*h, 7, 40, 3);
        h->setGrade(1);
        Duel duel(h);
        // A level-1 hero wins every first-chapter fight with room to spare...
        EXPECT_GE(duel.worstExchange(fresh, 1001, 1008), 2.0) << id;
        // ...but not the second chapter, which a grade-4 hero of level 20 wins.
        EXPECT_LT(duel.worstExchange(fresh, 1009, 1016), 1.0) << id;
        EXPECT_GE(duel.worstExchange(grown, 1009, 1016), 1.5) << id;
        EXPECT_GE(duel.worstExchange(later, 1017, 1024), 1.5) << id;
        EXPECT_GT(combatPower(grown.ap, grown.dp, grown.hp), 2 * combatPower(fresh.ap, fresh.dp, fresh.hp)) << id;
    }
    ManagerMonster::clear();
}
