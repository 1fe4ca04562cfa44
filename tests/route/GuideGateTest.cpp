// The screens' simplifications while the real guide machine runs a later guide, on a player's state at
// that guide's start: the hero list without inertia or bounce under guide 2004, and the bottom bar's
// generals badge hidden while a guide up to 2003 runs (the starting heroes can each put on a piece, so
// it would show otherwise); the skill upgrade's arrow under guide 2008.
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

// Guide 2008's upgrade step guides a button of the skill pop-up without locking: its arrow must be drawn
// over the pop-up (not under it, among the scene's low children) and go when the upgrade is pressed.
TEST_F(RouteTest, TheSkillUpgradesArrowStandsOnThePopupAndGoesWithTheUpgrade) {
    startAt("111111100", [](Json& p) {
        for (auto& [id, hero] : p["heros"].items())
            hero["level"] = 5;
    });
    ASSERT_TRUE(game->run(scriptUntil(2008, "tap skill_up_Button"))) << game->lastError() << " guide " << guideNow();
    ASSERT_EQ(guideNow(), "2008 4");
    engine::Node* arrow = find("newbie_guide");
    engine::Node* button = find("skill_up_Button");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(button, nullptr);
    bool onButton = false;
    for (engine::Node* n = arrow->getParent(); n; n = n->getParent())
        onButton = onButton || n == button;
    EXPECT_TRUE(onButton) << "the arrow hangs on the guided button";

    run("tap skill_up_Button");
    settle();
    frames(10);
    EXPECT_EQ(guideNow(), "2008 4") << "the upgrade only takes the arrow away";
    EXPECT_EQ(find("newbie_guide"), nullptr);
    EXPECT_EQ(find("guide_text_box"), nullptr);
}

} // namespace
} // namespace route_test
