/*
 * Plays whole battles between real heroes and real monsters, stepped by a BattleDriver until a
 * condition holds or a time limit passes. A test builds its team with hero(), gives start() one HP
 * value for each monster, presses buttons or schedules defences, and then checks the events the
 * driver logged. The fixture works on global state such as the game config, the monster AI table
 * and the managers, so SetUp prepares it before a battle and TearDown resets it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameGlobal.h"
#include "LoadGameData.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "manager/ManagerMonster.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerWeapon.h"
#include "support/BattleDriver.h"
#include "support/RecordTables.h"

namespace herotest {
namespace {
using testsupport::BattleDriver;
using testsupport::HeroPress;

// The real hero actor against the real enemy actor, the battle scene's part played
// by the driver; monsters that attack with "attack_01" and rest.
class Duel : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        ManagerMonster::clear();
        g_data_config = LoadGameData::getDataConfig();
        tables = testsupport::RecordTables::load();
        engine::Json list = engine::Json::array();
        // With a single sequence to choose from, the monster's behaviour is fixed: one strike,
        // then three rests that leave the tests time to act.
        list.push_back({{"weight", 1.0}, {"actionSeq", {"attack_01", "loading_01", "loading_01", "loading_01"}}});
        engine::Json table = engine::Json::object();
        table["1001"] = list;
        // The decoded table has one key, so begin() is the 1001 entry. It overwrites the global
        // one, which is why TearDown loads the enemy tables again.
        ai_array.entries["1001"] = MonsterAiTable::decode(table).entries.begin()->second;
    }
    void TearDown() override {
        d.reset();
        ManagerMonster::clear();
        ManagerWeapon::clear();
        loadEnemyTables();
    }
    // Defence 20 against the monster's attack of 36 leaves 16 for an unguarded blow, the figure
    // the rotation test counts on.
    GeneralsPtr hero(int id, double hp = 1000) {
        auto h = tables->buildHero(id);
        h->setIsAlive(true);
        h->setAttack(100);
        h->setDefense(20);
        h->setHp(hp);
        return h;
    }
    // Monsters of id 1001 with these HP.
    BattleDriver& start(std::vector<GeneralsPtr> team, const std::vector<double>& monsterHp, bool rotation = false) {
        testsupport::BattleDriverOptions o;
        o.team = std::move(team);
        o.rotation = rotation;
        d = std::make_unique<BattleDriver>(o);
        std::vector<std::shared_ptr<BaseMonster>> monsters;
        for (double hp : monsterHp) {
            monsters.push_back(ManagerMonster::getInstance().createMonster(1001));
            monsters.back()->setHp(hp);
        }
        d->start(std::move(monsters));
        return *d;
    }
    void engage() {
        ASSERT_TRUE(d->runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5)) << "never engaged";
    }
    std::string log() const {
        std::string s;
        for (const auto& e : d->events)
            s += e.what + "\n";
        return s;
    }
    // The events, in this order (others between them allowed).
    void expectInOrder(const std::vector<std::string>& whats) const {
        size_t at = 0;
        for (const auto& w : whats) {
            // find() gives events.size() when nothing matches. Stepping past each match makes a
            // repeated name, such as "dies 1001" listed twice, demand two separate events.
            at = d->find(w, at);
            ASSERT_LT(at, d->events.size()) << "no \"" << w << "\" in order in\n" << log();
            ++at;
        }
    }

    std::unique_ptr<testsupport::RecordTables> tables;
    std::unique_ptr<BattleDriver> d;
};

TEST_F(Duel, ParryRiposteGuardHitComboKillNextMonsterVictory) {
    start({hero(101)}, {600, 260});
    engage();
    // 0.05 s before the blow lies in the parry window; the 0.3 s used further down lies in the
    // guard window.
    d->defendNextStrike(0.05);
    ASSERT_TRUE(d->runUntil([&] { return d->logged("riposte blow"); }, 4)) << log();
    // The defence charge fills again before the next defence.
    ASSERT_TRUE(d->runUntil([&] { return g_battleFlags.isDefenseEnergyFull; }, 6)) << log();
    d->defendNextStrike(0.3);
    ASSERT_TRUE(d->runUntil([&] { return d->logged("guard"); }, 6)) << log();
    const size_t guardAt = d->find("guard");
    // Searched from the guard onwards, so this hit came after it. Being hit also puts the combo
    // back to zero before the five blows are counted.
    ASSERT_TRUE(d->runUntil([&] { return d->find("hit", guardAt) < d->events.size(); }, 6)) << log();
    // Five blows in a row, then the charged attack is a combo that fells the monster.
    ASSERT_TRUE(d->runUntil(
        [&] {
            // 21 frames are 0.35 s at 60 frames a second, just past the 0.3 s break time of a
            // running attack.
            if (d->frameCount() % 21 == 0) d->press(HeroPress::Kind::Attack);
            return g_battleFlags.attackCombo >= 5;
        },
        10))
        << log();
    // A strike while the attack charge fills is guarded: the combo stands.
    d->defendNextStrike(0.3);
    ASSERT_TRUE(d->runUntil([] { return g_battleFlags.isAttackEnergyFull; }, 3)) << log();
    ASSERT_GE(g_battleFlags.attackCombo, 5) << log();
    d->press(HeroPress::Kind::Attack);
    ASSERT_TRUE(d->runUntil(
        [&] {
            if (d->frameCount() % 21 == 0) d->press(HeroPress::Kind::Attack);
            return d->logged("dies 1001");
        },
        10))
        << log();
    // The first monster logged an engage too, so the search starts at its death to find the second
    // monster's.
    ASSERT_TRUE(d->runUntil([&] { return d->find("engage 1001", d->find("dies 1001")) < d->events.size(); }, 8))
        << log();
    ASSERT_TRUE(d->runUntil(
        [&] {
            if (d->frameCount() % 21 == 0) d->press(HeroPress::Kind::Attack);
            return d->won();
        },
        30))
        << log();
    // 180 is the riposte: 92 x 1.3 x 1.5 = 179.4, rounded up. 132 is the charged blow at a combo
    // of 5 to 9: 92 x 1.3 x 1.1 = 131.56, rounded up.
    expectInOrder({"engage 1001", "parry", "riposte", "riposte blow", "monster takes 180", "guard", "hit", "combo",
                   "monster takes 132", "dies 1001", "enter 1001", "engage 1001", "dies 1001", "victory"});
    EXPECT_TRUE(d->won());
    EXPECT_FALSE(d->lost());
}

TEST_F(Duel, ARotationBattleBringsOnTheNextLivingHeroUntilNoneIsLeft) {
    // Two blows of 16 fell each hero; the hero in slot 2 is already dead.
    auto fallen = hero(102, 20);
    // Must follow hero(), which marks the general alive.
    fallen->setIsAlive(false);
    start({hero(101, 20), fallen, hero(103, 20)}, {5000}, true);
    ASSERT_TRUE(d->runUntil([&] { return d->over(); }, 40)) << log();
    expectInOrder({"hero dies 1", "hero on 3", "engage 1001", "hero dies 3", "defeat"});
    EXPECT_EQ(d->find("hero on 2"), d->events.size()) << "a dead hero came on";
    EXPECT_TRUE(d->lost());
    EXPECT_TRUE(d->player->isHeroAllDead());
    // Slot 2 never fought, so its hero adds neither a death here nor a PLAYER_DIE trigger below.
    EXPECT_EQ(d->player->getHeroDeadTimes(), 2);
    EXPECT_EQ(d->skills().countCalls("setSkillTriggerState", g_enum_n_skill_trigger_state::PLAYER_DIE), 2);
}

TEST_F(Duel, TheSharedPoolRunsOutAndTheBattleIsLost) {
    start({hero(101), hero(104)}, {5000});
    // Set after start(), so that this small pool is the one the battle goes on with; the maximum
    // is lowered to match.
    d->heroHp = 30;
    d->player->setHeroMaxHp(30);
    ASSERT_TRUE(d->runUntil([&] { return d->over(); }, 20)) << log();
    EXPECT_TRUE(d->lost());
    EXPECT_EQ(d->player->getPlayerState(), PlayerState::DEAD);
    EXPECT_TRUE(d->player->heroIsDead());
    // A lost battle takes no more presses.
    const auto before = d->player->pCurMotion;
    d->player->attackButton();
    EXPECT_EQ(d->player->pCurMotion, before);
}

TEST_F(Duel, TheLastMonsterFallingEndsInTheWinPose) {
    start({hero(101)}, {30});
    engage();
    // One press is enough: even a weak blow deals 30, exactly the monster's HP.
    d->press(HeroPress::Kind::Attack);
    ASSERT_TRUE(d->runUntil([&] { return d->won(); }, 10)) << log();
    // "win" ran to its end: the state reads idle again, the pose holds.
    EXPECT_TRUE(d->player->guideHeroWindOver);
    EXPECT_EQ(d->player->getPlayerState(), PlayerState::IDEL);
    EXPECT_TRUE(d->logged("victory"));
}

} // namespace
} // namespace herotest
