// What follows a revive in a real battle, by how the team fell: with the last
// monster down beside the last hero the revive ends in the victory; with a middle
// monster the next one enters; with the monster standing the same fight goes on.
// The revive is run as an accepted reply runs it (the request itself is the
// offer's tests' and the end-to-end run's).
#include <gmock/gmock.h>

#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "scene/Resurrection.h"
#include "support/BattleHarness.h"

namespace revive_test {
namespace {

using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

TEST(ReviveOutcome, TheRevivePathFollowsWhatFellWithTheLastHero) {
    const struct {
        const char* what;
        std::vector<long long> monsters;
        bool monsterFalls;
        const char* fallen;
        const char* after;
    } cases[] = {
        {"the last hero and the boss together: the victory", {1001}, true, "all fallen 1002", "victory"},
        {"the last hero and a middle monster: the next monster", {1001, 1004}, true, "all fallen 1001", "enter 2/2"},
        {"the monster stands: the same fight goes on", {1001, 1004}, false, "all fallen 1003", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BattleHarnessOptions o;
        o.formation = {101, 0, 0};
        o.startServer = false;
        BattleHarness h(o);
        ASSERT_TRUE(h.start(BattleHarness::campaign(c.monsters)));
        ASSERT_TRUE(h.runUntilEvent("engage 1", 20));
        auto& b = *h.battle;
        b.small_blood_value[0] = 1;
        b.enemy->setHeroDamageValue(5);
        g_battleFlags.isShowHeroDamage = true;
        h.frames(1);
        if (c.monsterFalls) {
            b.monsterHp = 1;
            b.player->setEnemyDamageValue(5);
            b.updateEnemyHpFunction();
        }
        ASSERT_TRUE(h.runUntil([&] { return h.logged("revive offer"); }, 30));
        EXPECT_TRUE(h.logged(c.fallen));
        const size_t from = h.events.size();
        b.resurrection->heroSingleResuretionLogic();
        if (*c.after) {
            ASSERT_TRUE(h.runUntil([&] { return h.find(c.after, from) < h.events.size(); }, 30)) << c.after;
        } else {
            // Back at full HP, the same monster strikes the revived hero again.
            const double full = b.small_blood_value[0];
            EXPECT_GT(full, 1);
            ASSERT_TRUE(h.runUntil([&] { return b.small_blood_value[0] < full; }, 30));
            EXPECT_EQ(h.find("enter 2/2"), h.events.size());
        }
        EXPECT_FALSE(h.logged("defeat"));
        EXPECT_EQ(b.player->heroReviveTimes, 2);
    }
}

} // namespace
} // namespace revive_test
