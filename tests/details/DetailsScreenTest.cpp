// The details screen as it shows a hero: the stats less the worn share, the
// stars, the star-up and grade-up buttons' looks, the six slots by state, the
// page arrows and the page order, the slot taps.
#include "DetailsFixture.h"
#include "util/TextEffects.h"

namespace details_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Each case loads its own player state and builds the screen anew, then reads the labels by widget
// name. The number is the total less what the worn pieces give, and the "+" label holds that part.
// With all four pieces on, HP is 700 - 50 - 30 = 620 with +80, attack 120 - 8 = 112 with +8, and
// defence 40 - 2 - 5 = 33 with +7.
TEST_F(DetailsTest, StatsShowTheTotalsLessTheWornShareWithWholeNumbersOnlyForHpAttackAndDefence) {
    struct Case {
        const char* what;
        Json record;
        // Widget name and expected text. A case lists just the labels it is about.
        std::vector<std::pair<const char*, const char*>> labels;
    };
    // Piece 20111 adds 8 attack, 20120 2 defence and 50 HP, 20130 5 defence, 20140 30 HP.
    const std::vector<Case> cases = {
        {"nothing worn, fractions kept where the stat is not whole",
         heroRecord(kHero, 5, 100.4, 1, "white",
                    {{"hp", 600.5}, {"dp", 30.2}, {"violence", 40.25}, {"health_recover", 20.1},
                     {"magic_recover", 10.3}}),
         {{"HP_num_wp", "601"}, {"HP_rankWp", "+0"}, {"attack_num_wp", "100"}, {"attack_rank_up", "+0"},
          {"defense_num_wp", "30"}, {"crit_num_wp", "40.25"}, {"life_recovery_numWP", "20.1"},
          {"energy_recovery_numWP", "10.3"}, {"crit_rank_wp", "+0"}}},
        {"every grade-1 piece worn: its bonuses off the totals, shown beside them",
         wearing(heroRecord(kHero, 5, 120, 1, "white", {{"hp", 700}, {"dp", 40}}), {1, 2, 3, 4}),
         {{"HP_num_wp", "620"}, {"HP_rankWp", "+80"}, {"attack_num_wp", "112"}, {"attack_rank_up", "+8"},
          {"defense_num_wp", "33"}, {"defense_rankwp", "+7"}}},
        {"only the worn slots count", wearing(heroRecord(kHero, 5, 120, 1, "white", {{"hp", 700}}), {2}),
         {{"HP_num_wp", "650"}, {"HP_rankWp", "+50"}, {"attack_num_wp", "120"}, {"defense_rankwp", "+2"}}},
        {"the plain stats and the growth of the star",
         heroRecord(kHero, 5, 100, 3, "white", {{"attack_speed", 1.5}, {"defense_sustain", 1}, {"luck", 5}}),
         {{"attack_speed_rankWP", "1.5"}, {"def_mantain_numwp", "1"}, {"Fortune_numwp", "5"},
          {"life_growth_numwp", "45"}, {"attack_growth_numwp", "4.8"}, {"defense_growth_numwp", "2.1"},
          {"fighting_Num_Wp", "1000"}}},
    };
    for (const Case& c : cases) {
        // The labels share one EXPECT line, so the trace is what tells which case failed.
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.record};
        load(s);
        showDetails(kHero);
        for (auto [name, want] : c.labels)
            EXPECT_EQ(text(name), want) << name;
    }
}

// The button needs both enough souls and a star left to reach; its glow follows the same
// condition.
TEST_F(DetailsTest, StarsAndTheStarUpButtonFollowTheStarAndTheSouls) {
    struct Case {
        int star;
        int souls; // the need from star 1 is 20, from star 5 200
        bool bright;
        bool effect;
    };
    // 19 and 20 stand on either side of the need from star 1. The 500 souls at star 5 are more
    // than its 200, yet the button stays dark because no star follows.
    const std::vector<Case> cases = {
        {1, 19, false, false}, {1, 20, true, true}, {1, 35, true, true}, {5, 500, false, false}, {3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star) + ", souls " + std::to_string(c.souls));
        PlayerState s;
        s.heroes = {heroRecord(kHero, 5, 100, c.star)};
        // With no souls the player has no entry at all for the item, and the label must still read
        // "0".
        if (c.souls) s.goods = {{kSoul, c.souls}};
        load(s);
        showDetails(kHero);
        // Comparing all five flags at once catches a star too many as well as one too few.
        std::vector<bool> stars;
        for (int i = 1; i <= 5; ++i)
            stars.push_back(shown("star_Wp" + std::to_string(i)));
        std::vector<bool> want;
        for (int i = 1; i <= 5; ++i)
            want.push_back(i <= c.star);
        EXPECT_EQ(stars, want);
        EXPECT_EQ(find("star_up_buttonWP")->isBright(), c.bright);
        // The glow is judged by whether a child with this tag exists, so a glow that was merely
        // hidden would still count as present.
        EXPECT_EQ(find("general_information_Wp")->getChildByTag(GeneralsDetails::kStarEffectTag) != nullptr, c.effect);
        // The full holding is shown, not cut at the need: 35 souls read "35" though 20 would do.
        EXPECT_EQ(text("soul_before_numwp"), std::to_string(c.souls));
    }
}

// Lit means that no needed piece is lacking. Four pieces complete grade 1, whose slots 5 and 6
// need none, and at grade 11 an empty set is already complete. It doesn't promise success: a press
// at grade 11 ends in a refusal toast, as GrowthTest checks.
TEST_F(DetailsTest, TheGradeUpButtonIsLitForACompleteSetAlsoAtTheTopGrade) {
    struct Case {
        const char* what;
        Json record;
        bool lit;
    };
    const std::vector<Case> cases = {
        {"every needed slot worn", wearing(heroRecord(kHero, 5, 100), {1, 2, 3, 4}), true},
        {"one needed slot empty", wearing(heroRecord(kHero, 5, 100), {1, 2, 3}), false},
        {"grade 11 needs nothing", heroRecord(kHero, 60, 100, 1, "orange"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.record};
        load(s);
        auto screen = showDetails(kHero);
        EXPECT_EQ(find("hero_upgrade_Weaponry")->isBright(), c.lit);
        // This effect hangs on the scene itself, unlike the star glow, which is a child of
        // general_information_Wp.
        EXPECT_EQ(screen->getScene()->getChildByTag(GeneralsDetails::kGradeEffectTag) != nullptr, c.lit);
    }
}

// One screen serves all the cases, so each refresh also has to undo the look of the state before
// it: the last case must hide the badge that the closed slot showed.
TEST_F(DetailsTest, EachSlotStateHasItsBadgePlusMarkAndIcons) {
    namespace st = g_enum_n_weapon_equipment_state;
    struct Case {
        int state;
        const char* badge; // "" hidden
        const char* plus;  // "" hidden
        bool needed;       // the needed piece's grey icon
        bool worn;
    };
    const std::vector<Case> cases = {
        {st::LEVEL_NO_ENOUGH, "equip_no", "plus_yellow2", true, false},
        {st::CAN_EQUIPMENT, "can_be_equipped", "plus_green1", true, false},
        {st::SYNTHESIS, "synthesis_of", "plus_green1", true, false},
        {st::NOT_EQUIPMENT, "equipment_no", "", true, false},
        {st::EMPTY_EQUIPMENT, "not_open", "", false, false},
        {st::ALREADY_EQUIPMENT, "", "", true, true},
    };
    PlayerState s;
    // The record wears nothing. The states, worn included, come only from setEquipmentState below.
    s.heroes = {heroRecord(kHero, 5, 100)};
    load(s);
    auto screen = showDetails(kHero);
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        hero()->setEquipmentState(1, c.state);
        // The test calls the refresh itself after changing the state, before it reads the widgets.
        screen->updateInfoEquipment();
        // An empty string begins with the terminating zero, so this is true just when the case
        // names a badge.
        EXPECT_EQ(shown("equipped_WP01"), *c.badge != 0);
        // The picture is compared only where the badge should be seen; which one a hidden badge
        // keeps is left open.
        if (*c.badge) {
            EXPECT_EQ(imageOf("equipped_WP01"), "res/pavoui/images/" + std::string(c.badge) + ".png");
        }
        EXPECT_EQ(shown("plus_WP1"), *c.plus != 0);
        if (*c.plus) {
            EXPECT_EQ(imageOf("plus_WP1"), "res/pavoui/images/" + std::string(c.plus) + ".png");
        }
        // Also expected for a worn slot, where the needed icon and the worn one are both visible.
        EXPECT_EQ(shown("No_open_Wp01"), c.needed);
        EXPECT_EQ(shown("imgEquipment1"), c.worn);
        if (c.needed) {
            // 20111 is the piece hero 101 needs in slot 1 at grade 1.
            EXPECT_EQ(imageOf("No_open_Wp01"), "res/icons/goods/equip_20111.png");
        }
        if (c.worn) {
            EXPECT_EQ(imageOf("equip_frame_wp1"), "res/icons/goods/white_2.png");
        }
    }
}

// Page numbers count from 0: left shows when page > 0, right when page + 1 < pages. Page 2 of 3 is
// therefore the last and has the left arrow only.
TEST_F(DetailsTest, ArrowsShowForOneTwoAndThreePages) {
    struct Case {
        long page;
        std::size_t pages;
        bool left, right;
    };
    const std::vector<Case> cases = {
        {0, 1, false, false}, {0, 2, false, true}, {1, 2, true, false},
        {0, 3, false, true},  {1, 3, true, true},  {2, 3, true, false},
    };
    // One hero is enough, as the page and the page count are handed straight to
    // handleDisplayArrow.
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100)};
    load(s);
    auto screen = showDetails(kHero);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.pages));
        GeneralsDetails::handleDisplayArrow(c.page, screen->widget_info2, c.pages);
        EXPECT_EQ(shown("left"), c.left);
        EXPECT_EQ(shown("right"), c.right);
    }
}

TEST_F(DetailsTest, PagesRunByLevelAttackAndIdAndOpenOnTheShownHeroWhoseArrowsTurnThem) {
    PlayerState s;
    // Hero 101 leads by level 12. The rest share level 8, where attack 95 beats 90, and the tie
    // between 110 and 107 goes to the higher id.
    s.heroes = {heroRecord(104, 8, 90), heroRecord(101, 12, 100), heroRecord(107, 8, 95), heroRecord(110, 8, 95)};
    load(s);
    auto screen = showDetails(107);
    std::vector<int> ids;
    for (const auto& h : screen->pageHeroes())
        ids.push_back(h->getId());
    EXPECT_THAT(ids, ElementsAre(101, 110, 107, 104)) << "level, then attack, then id, all higher first";
    auto pages = find<engine::ui::PageView>("PageView_4");
    // Hero 107 stands third in that order, so the screen opens on index 2 with a neighbour on each
    // side.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_TRUE(shown("left"));
    EXPECT_TRUE(shown("right"));

    ASSERT_TRUE(game->press("right"));
    ASSERT_TRUE(game->release());
    // Gives the page time to turn before the hero is read.
    game->frames(30);
    // Turning the page also switches the screen's own hero, which the name label must follow.
    EXPECT_EQ(screen->basegenerals->getId(), 104);
    EXPECT_EQ(text("name_wp_3"), hero(104)->getName());
    EXPECT_FALSE(shown("right")) << "the last page";
    EXPECT_EQ(screen->getScene()->getChildByTag(GeneralsDetails::kSkeletonTag) != nullptr, true);
}

// Slot 5 needs nothing at grade 1 and counts as closed. Slot 1 is worn and slot 3 empty, and both
// lead to the drop hook.
TEST_F(DetailsTest, ASlotTapToastsForAClosedSlotAndOpensTheHookOtherwise) {
    PlayerState s;
    s.heroes = {wearing(heroRecord(kHero, 5, 100), {1})};
    load(s);
    std::vector<std::pair<std::string, int>> opened;
    detailsPopupHooks().showDropBattle = [&](engine::Scene*, GeneralsDetails&, int slot, int) {
        opened.emplace_back("drop", slot);
        // Returns an empty layer, so no popup stands over the slot tapped next.
        return PopupLayer{};
    };
    // Expected to stay unused; it is set so that a tap taking the wrong way would show up in
    // opened.
    detailsPopupHooks().showSynthesis = [&](engine::Scene*, GeneralsDetails&, int slot) {
        opened.emplace_back("synthesis", slot);
        return PopupLayer{};
    };
    auto screen = showDetails(kHero);
    tapNth("Button_Wp_05", 1);
    game->frames(2);
    EXPECT_THAT(toasts(), ElementsAre("未开启"));
    game->runFor(1.2); // the toast takes the touches while it stands
    tapNth("Button_Wp_01", 1); // worn, and grade-1 pieces drop
    tapNth("Button_Wp_03", 1);
    game->frames(2);
    EXPECT_THAT(opened, ElementsAre(std::pair<std::string, int>{"drop", 1}, std::pair<std::string, int>{"drop", 3}));
    // The hooks refer to the local opened and are shared by the whole process, so they must go
    // before the test ends.
    detailsPopupHooks() = {};
}

} // namespace
} // namespace details_test
