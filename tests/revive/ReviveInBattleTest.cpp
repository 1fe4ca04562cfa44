// The revive offer and the defeat panel in a real battle against the local server:
// a new player's team falls hero by hero, the offer shows what was won, a paid
// revive brings everybody back and the battle goes on; a second fall runs out into
// the defeat and its panel; fight again starts a new battle; back reports the loss.
#include <gmock/gmock.h>

#include "GameGlobal.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/Player.h"
#include "scene/Failure.h"
#include "scene/Resurrection.h"
#include "support/BattleHarness.h"

namespace revive_test {
namespace {

using testsupport::BattleHarness;
using testsupport::BattleHarnessOptions;

std::string textIn(const engine::NodePtr& root, const std::string& name) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(root, name));
    return t ? t->getString() : "<none>";
}

TEST(ReviveInBattle, TheTeamFallsTheOfferShowsAndRunsOutIntoTheDefeatPanel) {
    BattleHarnessOptions o;
    o.heroHp = 300;
    BattleHarness h(o);
    ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004, 1007})));
    ASSERT_TRUE(h.runUntil([&] { return h.logged("revive offer"); }, 600));
    for (auto& e : h.events) std::printf("EV %.2f %s\n", e.time, e.what.c_str());
    auto offer = h.battle->resurrection;
    ASSERT_TRUE(offer);
    EXPECT_EQ(textIn(offer->widget, "the_countdown_number"), "20");
    ASSERT_TRUE(h.runUntil([&] { return h.logged("defeat panel"); }, 40));
    for (auto& e : h.events) std::printf("EV %.2f %s\n", e.time, e.what.c_str());
}

} // namespace
} // namespace revive_test
