// Monster entries and the boss entrance on real battles, the engagement when an
// entry is cut short, and the two ends of a battle: the victory's and the
// defeat's one report, the tutorial's lost battle, a confirmed give-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameGlobal.h"
#include "base/BaseMonster.h"
#include "engine/Director.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "manager/ManagerGuide.h"
#include "scene/BattleReport.h"
#include "support/BattleHarness.h"

namespace {

using engine::Json;
using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

// The tests play real battles in a harness and judge them by its log of timed events and by the
// requests sent to the server. This helper gives each case a fresh campaign battle with the given
// monsters, or null if it does not start, so callers must check it before use. Most tests then
// wait for an event, step in by hand and look at what was logged afterwards.
std::unique_ptr<BattleHarness> started(const std::vector<long long>& monsters, BattleHarnessOptions o = {}) {
    auto h = std::make_unique<BattleHarness>(o);
    if (!h->start(BattleHarness::campaign(monsters))) return nullptr;
    return h;
}

// The monster on stage falls to one blow once it has engaged.
bool killMonster(BattleHarness& h, int index) {
    // The blow is dealt only after the engagement, and each wait has a time limit, so a battle
    // that hangs returns false instead of blocking.
    if (!h.runUntil([&] { return h.logged("engage " + std::to_string(index)); }, 30)) return false;
    // With 1 HP left, the blow of 10 kills whatever the monster's real strength is.
    h.battle->monsterHp = 1;
    raiseStartDamageEnemy(10);
    return h.runUntil([&] { return h.logged("gold drop " + std::to_string(index)); }, 10);
}

double timeOf(const BattleHarness& h, const std::string& what) {
    // An event that was never logged gives -1, so a caller has to rule that out before it
    // subtracts times.
    const size_t i = h.find(what);
    return i < h.events.size() ? h.events[i].time : -1;
}

int requestsOf(BattleHarness& h, const std::string& word) {
    auto words = h.game().requestWords();
    return int(std::count(words.begin(), words.end(), word));
}

TEST(BattleEntry, EachMonsterComesOnByItsRoute) {
    struct Case {
        const char* name;
        std::vector<long long> monsters;
        bool boss;          // the last entry is the boss entrance
        double arrivalLeg;  // seconds from the last entry to its arrival
    };
    const Case cases[] = {
        {"a lone monster takes the short entry", {1007}, false, 0.5},
        {"the second of two is a boss", {1001, 1004}, true, 10.8},
        {"the third of three is a boss", {1001, 1004, 1007}, true, 10.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = started(c.monsters);
        ASSERT_TRUE(h);
        const int n = int(c.monsters.size());
        // Kills every monster but the last, whose entry is the one measured; a lone monster skips
        // the loop.
        for (int i = 1; i < n; ++i)
            ASSERT_TRUE(killMonster(*h, i));
        const std::string last = "enter " + std::to_string(n) + "/" + std::to_string(n);
        ASSERT_TRUE(h->runUntil([&] { return h->logged(c.boss ? "boss in place" : "arrived 1"); }, 30)) << last;
        const double t0 = timeOf(*h, last);
        // Stops here if the entry was not logged, as -1 would falsify all the differences below.
        ASSERT_GE(t0, 0);
        EXPECT_EQ(h->logged("boss alert"), c.boss);
        const double frame = 1.0 / 60;
        const double arrival = timeOf(*h, c.boss ? "boss in place" : "arrived " + std::to_string(n));
        // Two frames of tolerance, about 0.033 s, because events can only be logged on whole
        // frames.
        EXPECT_NEAR(arrival - t0, c.arrivalLeg, 2 * frame);
        if (c.boss) {
            // The legs end at 2, 5, 7.5, 8.3, 9.8 and 10.8 s.
            const std::pair<const char*, double> legs[] = {{"boss alert", 2},     {"boss continue", 5},
                                                           {"boss high speed", 7.5}, {"boss ease out", 8.3},
                                                           {"boss walks in", 9.8}, {"boss in place", 10.8}};
            for (const auto& [what, at] : legs)
                EXPECT_NEAR(timeOf(*h, what) - t0, at, 2 * frame) << what;
            // The alert's own events must lie between its start at 2 s and the continue at 5 s;
            // their exact times are left open.
            for (const char* e : {"alert san", "alert herogo", "alert heroout"}) {
                EXPECT_GT(timeOf(*h, e), timeOf(*h, "boss alert")) << e;
                EXPECT_LT(timeOf(*h, e), timeOf(*h, "boss continue")) << e;
            }
            EXPECT_TRUE(h->battle->clipper->isVisible());
        }
        // A monster that is no dragon stands at its own scale.
        const auto& monster = h->battle->t_monster_array.back();
        EXPECT_FLOAT_EQ(h->battle->enemyLayer->getScale(), float(monster->getZoom()));
        EXPECT_TRUE(h->runUntil([&] { return h->logged("engage " + std::to_string(n)); }, 10));
    }
}

// The engagement must not depend on both sides finishing their entry: the cases break off the
// monster's run or the hero's stop, and the first, with nothing cut, is the comparison.
TEST(BattleEntry, TheEngagementComesAlsoWhenAnEntryIsCutShort) {
    struct Case {
        const char* name;
        std::function<void(BattleStageScene&)> cut;
    };
    const Case cases[] = {
        {"nothing cut", [](BattleStageScene&) {}},
        {"a stun in the monster's run", [](BattleStageScene& b) { b.enemy->setAiVertigo(); }},
        {"a hurt in the hero's stop", [](BattleStageScene& b) {
             b.enemy->setHeroDamageValue(1);
             b.player->setPlayerStateAndCheckAction(PlayerState::HIT, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = started({1001, 1004});
        ASSERT_TRUE(h);
        ASSERT_TRUE(h->runUntil([&] { return h->logged("arrived 1"); }, 10));
        // Two frames after the arrival the entry movements are under way, so the cut really
        // interrupts something.
        h->frames(2);
        c.cut(*h->battle);
        EXPECT_TRUE(h->runUntil([&] { return h->logged("engage 1"); }, 10));
    }
}

TEST(BattleEntry, ANormalReviveAtTheBossStartsNoRun) {
    auto h = started({1001, 1004});
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->runUntil([&] { return h->logged("engage 1"); }, 10));
    auto& b = *h->battle;
    // The revive state and its type are set before enterMonster, so they already hold when the
    // entry of the second monster, the boss, is started.
    g_battleFlags.playerCurrentState = PlayerState::REVIVE;
    b.player->setResturrectionType(Player::resurrecNormal);
    b.enemy->setEnemyIndex(2);
    b.enterMonster(2);
    // Longer than the 10.8 s of a whole boss entrance, so a run that did start would have logged
    // its alert.
    h->runFor(12);
    // Shows that the entry itself took place, so the missing alert below is not just a call that
    // did nothing.
    EXPECT_TRUE(h->logged("enter 2/2"));
    EXPECT_FALSE(h->logged("boss alert"));
}

TEST(BattleEnd, EachBattleIsReportedOnceWhateverRaisesItsEndAgain) {
    {
        SCOPED_TRACE("the victory's completion, twice");
        auto h = started({1001});
        ASSERT_TRUE(h);
        h->autofight(true);
        ASSERT_TRUE(h->runUntil([&] { return h->logged("report win"); }, 120));
        // The battle has already raised this end itself, so this is the second time.
        h->battle->onVictoryAnimationEnd();
        // Lets outstanding requests finish before the count, so a second report would be seen.
        h->game().settleHttp();
        h->frames(5);
        EXPECT_EQ(requestsOf(*h, "finishBattle"), 1);
        // The server knows no open record 7001: the toast, then the way back from the battle.
        EXPECT_TRUE(h->runUntil([] { return GameGlobal::getInstance().getCurrentSceneId() != g_enum_scene_id::GAME_BATTLE_SCENE; }, 10));
    }
    {
        SCOPED_TRACE("the defeat's completion, then its back again");
        BattleHarnessOptions o;
        // One hero and two empty slots, so nobody can take over when the hero falls.
        o.formation = {101, 0, 0};
        auto h = started({1001, 1004}, o);
        ASSERT_TRUE(h);
        auto battle = h->battle;
        ASSERT_TRUE(h->runUntil([&] { return h->logged("engage 1"); }, 10));
        // The damage is written before the flag that announces it, so the amount is in place when
        // the battle reads the flag.
        battle->enemy->setHeroDamageValue(1e6);
        g_battleFlags.isShowHeroDamage = true;
        // The revive offer runs out (21 s) into the defeat and its panel, whose back reports the loss.
        ASSERT_TRUE(h->runUntil([&] { return h->logged("defeat panel"); }, 45));
        // Both ways to the loss are raised again by hand after the panel's appearance, and there
        // must still be one request and one logged loss.
        battle->finishLostBattle();
        battle->onDefeatAnimationEnd();
        h->game().settleHttp();
        h->frames(5);
        EXPECT_EQ(requestsOf(*h, "finishBattle"), 1);
        EXPECT_EQ(h->count("report loss"), 1);
        EXPECT_NE(GameGlobal::getInstance().getCurrentSceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
    }
}

// A running tutorial guide that counts how it is moved.
class CountingGuide : public ManagerGuide {
public:
    // Reports a running guide, which is what sends the lost battle down the tutorial's path.
    bool isGuideDoing() const override { return true; }
    // The overrides only note the call, so the test sees the order and no real guide step moves.
    void resetGuideStep() override { order.push_back("reset"); }
    void nextGuideStep(engine::Node*, const SceneValue&) override { order.push_back("next"); }
    std::vector<std::string> order;
};

TEST(BattleEnd, TheTutorialsLostBattleRestartsItsStepAndReportsNothing) {
    BattleHarness h;
    auto guide = std::make_unique<CountingGuide>();
    // The raw pointer is taken before the guide is moved into the global, after which the local
    // unique_ptr is empty.
    auto* g = guide.get();
    // The global guide is set aside and put back at the end, or later tests would run with the
    // counting one.
    auto saved = std::move(g_managerguide);
    g_managerguide = std::move(guide);
    SettlementBattle battle;
    battle.tutorial = true;
    BattleReport report(battle);
    finishLostBattle(report, nullptr);
    h.game().settleHttp();
    // The order counts: the step is reset first and then entered again.
    EXPECT_EQ(g->order, (std::vector<std::string>{"reset", "next"}));
    EXPECT_EQ(requestsOf(h, "finishBattle"), 0);
    // This assignment destroys the counting guide, so g must not be used after it. The checks
    // above are EXPECTs and not ASSERTs, so a failed one still reaches this line.
    g_managerguide = std::move(saved);
}

TEST(BattleEnd, AfterAConfirmedGiveUpTheBattleDoesNothingMore) {
    auto h = started({1001, 1004});
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->runUntil([&] { return h->logged("engage 1"); }, 10));
    auto& b = *h->battle;
    b.giveUpBattle();
    // Read after the give-up, so the later comparison shows only what the blow does.
    const double hp = b.monsterHp;
    // Everything that could end a battle is now tried: a deadly blow, the flag of the monster's
    // death and both animation ends.
    raiseStartDamageEnemy(1e6);
    g_battleFlags.enemyDeadOver = true;
    h->runFor(2);
    b.onVictoryAnimationEnd();
    b.onDefeatAnimationEnd();
    h->game().settleHttp();
    EXPECT_DOUBLE_EQ(b.monsterHp, hp);
    EXPECT_FALSE(h->logged("victory"));
    EXPECT_EQ(requestsOf(*h, "finishBattle"), 0);
}

} // namespace

namespace {

TEST(BattleEntry, ADragonBattleTakesTheShortEntryUnscaledAndDropsOnlyItsGold) {
    testsupport::BattleHarness h;
    auto data = BattleStartData::fromJson(Json{{"monster", {{"id", 8001}}}, {"record", {{"id", 42}}}});
    ASSERT_TRUE(h.start(data));
    auto& b = *h.battle;
    ASSERT_TRUE(h.runUntil([&] { return h.logged("engage 1"); }, 20));
    EXPECT_FALSE(h.logged("boss alert"));
    EXPECT_FLOAT_EQ(b.enemyLayer->getScale(), 1.0f);
    b.monsterHp = 1;
    raiseStartDamageEnemy(10);
    // The expected log entry is built from the battle's own amount before the kill, and the cast
    // drops a fraction, so 12.5 would read "gold 12".
    const std::string gold = "gold " + std::to_string(static_cast<long long>(b.n_sacred_gold));
    ASSERT_TRUE(h.runUntil([&] { return h.logged(gold); }, 20));
    // Without this, a drop of 0 gold would match the entry above and pass.
    EXPECT_GT(b.n_sacred_gold, 0);
    EXPECT_TRUE(h.eventsStartingWith("chest drop").empty());
    EXPECT_DOUBLE_EQ(b.experience, 0);
}

} // namespace
