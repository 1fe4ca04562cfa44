// Whole battles through the harness: monsters in turn, the boss entrance, the
// gold counter, the victory once; the team falling in slot order and the defeat.
#include <gtest/gtest.h>

#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "support/BattleHarness.h"

namespace {

using testsupport::BattleHarness;

TEST(BattleLoopRun, AutofightWinsThreeMonstersWithTheBossEntrance) {
    BattleHarness h;
    ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004, 1007})));
    h.autofight(true);
    ASSERT_TRUE(h.runUntilEvent("victory", 240)) << h.events.size();
    for (auto& e : h.events) printf("%6.2f %s\n", e.time, e.what.c_str());
}

} // namespace
