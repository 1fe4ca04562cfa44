// The screens' simplifications while the real guide machine runs a later guide, on a player's state at
// that guide's start: the hero list without inertia or bounce under guide 2004, and the bottom bar's
// generals badge hidden while a guide up to 2003 runs (the starting heroes can each put on a piece, so
// it would show otherwise).
#include "RouteFixture.h"
#include "engine/ui/ScrollView.h"

namespace route_test {
namespace {

TEST_F(RouteTest, TheHeroListStandsStillUnderGuide2004) {
    startAt("111100000");
    ASSERT_EQ(guideNow(), "2004 2");
    auto* list = dynamic_cast<engine::ui::ScrollView*>(find("listview_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isInertiaScrollEnabled());
    EXPECT_FALSE(list->isBounceEnabled());
}

struct BadgeCase {
    const char* progress;
    const char* guide;
    bool shown;
};

class GeneralsBadge : public RouteTest, public testing::WithParamInterface<BadgeCase> {};

TEST_P(GeneralsBadge, IsHiddenWhileAGuideUpTo2003Runs) {
    const BadgeCase& c = GetParam();
    startAt(c.progress);
    ASSERT_EQ(guideNow(), c.guide);
    frames(5);
    engine::Node* badge = find("a_new_content");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->isVisible(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Guides, GeneralsBadge,
                         testing::Values(BadgeCase{"111000000", "2003 2", false},
                                         BadgeCase{"111100000", "2004 2", true}),
                         [](const auto& info) { return std::string(info.param.guide).substr(0, 4); });

} // namespace
} // namespace route_test
