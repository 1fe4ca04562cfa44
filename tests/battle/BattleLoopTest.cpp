// The battle loop on a real battle: HP rounding and deaths, the simultaneous
// death and its four outcomes, rewards and drops, the rotation of the team,
// heals, and the one-victory and one-death rules.
#include <gtest/gtest.h>

#include "base/BaseGenerals.h"
#include "engine/Director.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleClock.h"
#include "support/BattleHarness.h"

namespace {

using engine::Json;
using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

// Makes a hero from the same kind of record the server data uses. Only the id and the HP vary; the
// tests use it for the hired hero.
std::shared_ptr<BaseGenerals> rosterCopy(int id, int hp) {
    return ManagerWeapon::getInstance().createGeneralsByNetData(
        Json{{"heroid", id},    {"grade", "white"}, {"star", 1},  {"level", 10},      {"exp", 0},
             {"hp", hp},        {"ap", 70},         {"dp", 30},   {"violence", 50},  {"health_recover", 20},
             {"luck", 6},       {"magic_recover", 10}, {"skill_level", 1}, {"equip", Json::object()}});
}

// A battle engaged with its first monster.
std::unique_ptr<BattleHarness> engaged(const std::vector<long long>& monsters, BattleHarnessOptions o = {},
                                       const Json& extra = Json::object(),
                                       const std::vector<std::vector<long long>>& drops = {},
                                       int hiredHero = 0) {
    // Returns null when the battle does not start or the first monster is not engaged within 20
    // seconds, so callers assert the result before using it.
    auto h = std::make_unique<BattleHarness>(o);
    auto data = BattleHarness::campaign(monsters, extra, drops);
    // Set before the start, which takes this data. An id of 0 means no hired hero; otherwise the
    // hero joins in slot 4.
    if (hiredHero) data->friendHero = rosterCopy(hiredHero, o.heroHp);
    if (!h->start(data)) return nullptr;
    if (!h->runUntilEvent("engage 1", 20)) return nullptr;
    return h;
}

// The monster on stage takes a blow of that much in the next loop frame.
void blowOnMonster(BattleHarness& h, double amount) {
    // Only raises the damage. The monster loses the HP in the frame that follows.
    raiseStartDamageEnemy(amount);
    h.frames(1);
}

// The fielded hero takes a blow of that much in the next loop frame.
void blowOnHero(BattleHarness& h, double amount) {
    // The amount must be in place before the frame that sees the flag, as the flag is what
    // announces the blow.
    h.battle->enemy->setHeroDamageValue(amount);
    g_battleFlags.isShowHeroDamage = true;
    h.frames(1);
}

TEST(BattleLoop, HpOperationsRoundTowardsTheSideThatKeepsFighting) {
    struct Case {
        const char* name;
        bool monster;
        double hp, blow, left;
        bool dies;
    };
    // The same blow shows both directions: 100 - 33.5 is 66.5, which becomes 67 for a monster and
    // 66 for a hero. The other rows check that exactly 0 already kills and that a negative rest is
    // stored as 0.
    const Case cases[] = {
        {"a monster rounds up", true, 100, 33.5, 67, false},
        {"a hero rounds down", false, 100, 33.5, 66, false},
        {"a monster at exactly 0 dies", true, 100, 100, 0, true},
        {"a monster below 0 shows 0", true, 100, 150, 0, true},
        {"a hero at exactly 0 falls", false, 100, 100, 0, true},
        {"a hero below 0 shows 0", false, 100, 180.5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = engaged({1001, 1004});
        ASSERT_TRUE(h);
        auto& b = *h->battle;
        if (c.monster) {
            b.monsterHp = c.hp;
            blowOnMonster(*h, c.blow);
            EXPECT_DOUBLE_EQ(b.monsterHp, c.left);
            // The monster's death is looked for two frames after its HP ran out, whereas a hero's
            // fall is expected within the frame of the blow.
            h->frames(2);
            EXPECT_EQ(h->logged("monster dies 1"), c.dies);
        } else {
            b.small_blood_value[0] = c.hp;
            blowOnHero(*h, c.blow);
            EXPECT_DOUBLE_EQ(b.small_blood_value[0], c.left);
            EXPECT_EQ(h->logged("hero falls 1"), c.dies);
            // This call counts slots from 1, while small_blood_value counts from 0; both lines
            // speak of the first hero.
            EXPECT_EQ(b.getHeroIsDeadBySeq(1), c.dies);
        }
    }
}

// The outcome depends on two questions: whether another monster follows and whether another hero
// stands. The four cases are their combinations, and in none of them does the shared death count
// as a kill.
TEST(BattleLoop, SimultaneousDeathGivesNoKillRewardAndDecidesByWhatIsLeft) {
    struct Case {
        const char* name;
        std::vector<long long> monsters;
        std::vector<int> formation;
        std::vector<std::string> expected; // in order
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"a middle monster, heroes left: the next hero idles in place",
         {1001, 1004, 1007}, {101, 102, 103}, {"both fall 1", "hero on 2 idle", "gold 10", "enter 2/3"},
         {"kill reward 1", "monster dies 1", "victory"}},
        {"the last monster, heroes left: the next hero and the victory at once",
         {1001}, {101, 102, 103}, {"both fall 1", "hero on 2 idle", "victory"}, {"kill reward 1", "monster dies 1"}},
        {"a middle monster, nobody left: the revive reason 1001",
         {1001, 1004}, {101, 0, 0}, {"both fall 1", "all fallen 1001", "defeat"}, {"kill reward 1", "gold 10"}},
        {"the last monster, nobody left: the revive reason 1002",
         {1001}, {101, 0, 0}, {"both fall 1", "all fallen 1002", "defeat"}, {"kill reward 1", "victory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleHarnessOptions o;
        // A 0 in the formation leaves that slot empty, so {101, 0, 0} has nobody to follow the
        // first hero.
        o.formation = c.formation;
        auto h = engaged(c.monsters, o);
        ASSERT_TRUE(h);
        auto& b = *h->battle;
        // The hero falls to a blow in the loop's frame, and a skill's damage empties the monster
        // before the next frame decides who died.
        b.small_blood_value[0] = 1;
        blowOnHero(*h, 5);
        // The monster goes from 1 HP to below 0 through a direct call instead of a loop frame. A
        // frame in between would let the hero's death be handled alone.
        b.monsterHp = 1;
        b.player->setEnemyDamageValue(5);
        b.updateEnemyHpFunction();
        h->frames(1);
        // Position of the last event found. Each search begins there, which makes the list an
        // order and not just a set.
        size_t at = 0;
        for (const auto& e : c.expected) {
            ASSERT_TRUE(h->runUntil([&] { return h->find(e, at) < h->events.size(); }, 30)) << e;
            at = h->find(e, at);
        }
        for (const auto& e : c.absent)
            EXPECT_FALSE(h->logged(e)) << e;
        EXPECT_LE(h->count("victory"), 1);
    }
}

TEST(BattleLoop, GoldChestsAndExperienceCountAsTotals) {
    struct Case {
        const char* name;
        std::vector<long long> monsters;
        std::vector<std::vector<long long>> drops;
        std::vector<std::string> gold;
        std::vector<double> experience;
        std::vector<std::string> chests;
        double chestCount;
    };
    // A monster before the last gives 10 gold and the last one 50: 10 + 10 + 50 = 70 for three, 50
    // for one alone. The chest count counts items, so two equal drops from one monster make 2.
    const Case cases[] = {
        {"three monsters", {1001, 1004, 1007}, {}, {"gold 10", "gold 20", "gold 70"}, {5, 10, 15}, {}, 0},
        {"a lone monster takes the boss rule", {1007}, {}, {"gold 50"}, {5}, {}, 0},
        {"only a monster with drops drops a chest", {1001, 1004}, {{}, {60001, 60001}}, {"gold 10", "gold 60"},
         {5, 10}, {"chest drop 2"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The award of 5 experience for each kill gives the totals 5, 10 and 15.
        auto h = engaged(c.monsters, {}, Json{{"exp_award", 5}}, c.drops);
        ASSERT_TRUE(h);
        h->autofight(true);
        for (size_t i = 0; i < c.gold.size(); ++i) {
            ASSERT_TRUE(h->runUntilEvent(c.gold[i], 120)) << c.gold[i];
            // Checked as soon as the gold of this kill is logged, so the gold and the experience
            // of a kill have to be booked together.
            EXPECT_DOUBLE_EQ(h->battle->experience, c.experience[i]);
        }
        // Compares the whole list of chest events, so a chest from a monster without drops would
        // fail the case too.
        EXPECT_EQ(h->eventsStartingWith("chest drop"), c.chests);
        EXPECT_DOUBLE_EQ(g_battleChargeBars.chest, c.chestCount);
        EXPECT_TRUE(h->runUntilEvent("victory", 30));
    }
}

TEST(BattleLoop, TheTeamFallsInSlotOrderAndTheLastFallIsTheDefeat) {
    // Slots 1, 2 and 4 (the hired hero); slot 3 empty.
    BattleHarnessOptions o;
    // Two heroes of the player's own and an empty third slot; the hired hero 104, passed below,
    // takes slot 4.
    o.formation = {101, 102, 0};
    auto h = engaged({1001, 1004}, o, Json::object(), {}, 104);
    ASSERT_TRUE(h);
    auto& b = *h->battle;
    for (int slot : {1, 2, 4}) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(b.player->getHeroIndex(), slot);
        blowOnHero(*h, 1e6);
        ASSERT_EQ(h->count("hero falls " + std::to_string(slot)), 1);
        if (slot == 4) break;
        // After slot 1 comes slot 2, and after slot 2 the empty third slot is skipped, so slot 4
        // is next.
        const int next = slot == 1 ? 2 : 4;
        ASSERT_TRUE(h->runUntilEvent("hero on " + std::to_string(next) + " running", 10));
        // The next hero runs in from off the screen to its place in 0.8 s.
        EXPECT_LT(b.heroLayer->getPosition().x, -280);
        // Slightly longer than the run of 0.8 seconds, so the position is read after the hero has
        // arrived.
        h->runFor(0.85);
        EXPECT_FLOAT_EQ(b.heroLayer->getPosition().x, 152);
        ASSERT_TRUE(h->runUntilEvent("engage 1", 10));
    }
    ASSERT_TRUE(h->runUntilEvent("all fallen 1003", 10));
    EXPECT_FALSE(g_battleFlags.g_startScheduler);
    // Taken once the loop has stopped. The revive offer and the seconds after the defeat must not
    // be added to the battle time.
    const long long shown = g_battleClock.battleUseTime;
    // The revive offer's 21 seconds, then the defeat.
    ASSERT_TRUE(h->runUntil([&] { return h->logged("defeat"); }, 25));
    h->runFor(3);
    EXPECT_EQ(g_battleClock.battleUseTime, shown);
    EXPECT_TRUE(b.isAllDead());
}

TEST(BattleLoop, HealsStopAtTheMaximumAndTheKillHealsEveryLivingSlot) {
    BattleHarnessOptions o;
    o.heroHp = 1000;
    o.formation = {101, 0, 103};
    auto h = engaged({1001, 1004}, o, Json::object(), {}, 104);
    ASSERT_TRUE(h);
    auto& b = *h->battle;
    const double max = ManagerBattleBuffer::getInstance().getGeneralsHp(b.t_hero_array[0]);
    // 20 below the maximum, so a heal of 50 would overshoot by 30 if it were not cut off at the
    // maximum.
    b.small_blood_value[0] = max - 20;
    b.addHeroHp(b.t_hero_array[0], 50);
    EXPECT_DOUBLE_EQ(b.small_blood_value[0], max);

    for (int slot : {1, 3, 4})
        b.small_blood_value[size_t(slot - 1)] = 300;
    // The expected heal is read from the player before the kill, and the assertion that it is
    // above 0 keeps the comparison below from passing without any healing.
    const double heal = b.player->getKillMonsterHeroLifeValue();
    ASSERT_GT(heal, 0);
    b.monsterHp = 1;
    blowOnMonster(*h, 10);
    ASSERT_TRUE(h->runUntilEvent("kill reward 1", 2));
    for (int slot : {1, 3, 4})
        EXPECT_DOUBLE_EQ(b.small_blood_value[size_t(slot - 1)], std::min(300 + heal, max)) << slot;
    // Slot 2 is empty, and the heal on a kill must not give it HP.
    EXPECT_DOUBLE_EQ(b.small_blood_value[1], 0);
}

TEST(BattleLoop, FaultsTheLoopMends) {
    {
        SCOPED_TRACE("a blow landing after the kill gives one death and one reward");
        auto h = engaged({1001, 1004});
        ASSERT_TRUE(h);
        auto& b = *h->battle;
        // The first blow already takes the monster from 10 HP past 0. The later two land just
        // after it and again some frames on, and neither may start a second death.
        b.monsterHp = 10;
        blowOnMonster(*h, 20);
        blowOnMonster(*h, 7);
        h->frames(2);
        blowOnMonster(*h, 7);
        ASSERT_TRUE(h->runUntilEvent("gold 10", 10));
        EXPECT_EQ(h->count("monster dies 1"), 1);
        EXPECT_EQ(h->count("kill reward 1"), 1);
    }
    {
        SCOPED_TRACE("the victory raised twice gives one presentation");
        auto h = engaged({1001});
        ASSERT_TRUE(h);
        h->autofight(true);
        ASSERT_TRUE(h->runUntilEvent("victory", 120));
        // Keeps the victory effect to compare with later: if raising the flag again started a new
        // presentation, the pointer would change.
        auto first = h->battle->battleResultSuccessEft;
        g_battleFlags.enemyDeadOver = true;
        h->frames(3);
        EXPECT_EQ(h->count("victory"), 1);
        EXPECT_EQ(h->battle->battleResultSuccessEft, first);
    }
    {
        SCOPED_TRACE("an emptied HP pool with a living slot leaves the hero fighting");
        auto h = engaged({1001, 1004});
        ASSERT_TRUE(h);
        auto& b = *h->battle;
        // Only the pool is emptied here, from 10 by a blow of 50. The slot's own HP is left alone,
        // and that decides whether the hero is dead.
        b.heroMaxHp = 10;
        b.updatePlayerHpFunction(50);
        EXPECT_DOUBLE_EQ(b.heroMaxHp, 0);
        EXPECT_FALSE(b.player->heroIsDead());
        EXPECT_TRUE(g_battleFlags.g_enemy_play_other_action);
        h->autofight(true);
        EXPECT_TRUE(h->runUntilEvent("monster dies 1", 60));
    }
    {
        SCOPED_TRACE("a blow that is not heavy, combo or riposte does not shake");
        auto h = engaged({1001, 1004});
        ASSERT_TRUE(h);
        // Asks for a shake with no heavy blow, combo or riposte behind it. The frame must take the
        // request down all the same, or it would wait for a later blow.
        g_battleFlags.startStackScreen = true;
        h->frames(1);
        EXPECT_FALSE(g_battleFlags.startStackScreen);
        EXPECT_FALSE(h->logged("shake"));
    }
}

TEST(BattleLoop, TheClockStopsAtTheVictoryAndTheReportTakesTheTimeShown) {
    auto h = engaged({1001});
    ASSERT_TRUE(h);
    h->autofight(true);
    ASSERT_TRUE(h->runUntilEvent("victory", 120));
    // The time at the victory is the reference for both checks: the clock must still show it 3
    // seconds later, and the settlement must carry the same value.
    const long long shown = g_battleClock.battleUseTime;
    EXPECT_GT(shown, 0);
    h->runFor(3);
    EXPECT_EQ(g_battleClock.battleUseTime, shown);
    EXPECT_EQ(h->battle->settlementBattle().score.battleUseTime, shown);
}

} // namespace
