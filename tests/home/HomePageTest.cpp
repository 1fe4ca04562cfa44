// The home page against the local server: the notice it opens, the lead general
// and the cards of each set, the page turns and their toast, the tutorial's
// gates, replacing a member through the hero list, its buttons and the header's
// per-frame refresh.
#include <cmath>

#include "HomeFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"

namespace home_test {
namespace {

// Drives the home page by taps, page turns and frames, and compares what it shows with the
// formation manager, the player data and the requests the server received. Tests that need certain
// sets or a tutorial state put them in place before openHome, because the page is built from them.
// Frames or time must then pass before the result of a tap that changes scene, or of a page turn,
// is read. The replace tests leave for the hero list and come back to the same scene, counting
// guide advances and requests from a value taken beforehand. Notice popups are recognised by their
// z order among the scene's children.
int childrenAtZ(int z) {
    int n = 0;
    for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren())
        n += child->getLocalZOrder() == z;
    return n;
}

TEST_F(HomeTest, TheNewestNoticeOpensOnlyWhenAskedAndPresent) {
    // Three notices must be there for the first case to mean anything: it expects one popup, not
    // one for each notice.
    ASSERT_EQ(g_managermail->getNoticeList().size(), 3u) << "the local server sends three notices";
    struct Case {
        const char* name;
        // The switch home can carry a value of another kind for the tutorial. Only a boolean true
        // opens the notice, so the number 101 and the scene data must not pass for a set flag.
        SceneValue flag;
        bool clearNotices;
        int popups;
    } cases[] = {
        {"flag and three notices", SceneValue(true), false, 1},
        {"no flag", SceneValue(), false, 0},
        {"a false flag", SceneValue(false), false, 0},
        {"a guide's switch home carrying a number", SceneValue(101), false, 0},
        {"a guide's switch home carrying a hero", SceneValue(std::make_shared<SceneData>()), false, 0},
        {"flag and no notice", SceneValue(true), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list stays empty once cleared, so the case that clears it has to come last.
        if (c.clearNotices) g_managermail->getNoticeList().clear();
        openHome(c.flag);
        EXPECT_EQ(childrenAtZ(100000), c.popups);
    }
}

TEST_F(HomeTest, TheLeadGeneralIsTheFirstFilledSlotOfTheShownSet) {
    const std::vector<int> owned = ownedIds();
    ASSERT_GE(owned.size(), 3u);
    struct Case {
        const char* name;
        std::array<int, 3> set;
        int lead;
    } cases[] = {
        {"slot 1 filled", {owned[0], owned[1], 0}, owned[0]},
        {"slot 1 empty, slot 2 filled", {0, owned[1], owned[2]}, owned[1]},
        {"only slot 3", {0, 0, owned[2]}, owned[2]},
        {"empty set", {0, 0, 0}, 0},
    };
    // The empty set has to be the last case, because the tap after the loop presses a replace
    // button on the page this loop leaves open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only set 1 is given. With slots {0, owned[1], owned[2]} the lead is owned[1], the first
        // id that is not 0; with three zeros there is no lead and its shadow is hidden as well.
        putSets({{1, c.set}});
        g_managerfinghtconfig->setCurrentFightIndex(1);
        openHome();
        EXPECT_EQ(leadHero(), c.lead);
        EXPECT_EQ(back("home_bj_yinying")->isVisible(), c.lead != 0);
        for (int slot = 1; slot <= 3; ++slot) {
            const bool filled = c.set[size_t(slot - 1)] != 0;
            auto details = page()->cardButton(1, slot, "attribute_");
            EXPECT_EQ(details->isBright(), filled) << "slot " << slot;
            EXPECT_EQ(details->isTouchEnabled(), filled) << "slot " << slot;
            // The portrait is a child that exists only on a filled card, so it is looked up by tag
            // instead of being checked for visibility.
            EXPECT_EQ(page()->cardOf(1, slot)->getChildByTag(HomePage::kPortraitTag) != nullptr, filled);
            EXPECT_EQ(shownIn(page()->cardOf(1, slot), "Panel_Product_" + std::to_string(slot)), filled);
        }
    }
    // An empty set's replace buttons still act.
    tap(page()->cardButton(1, 2, "replace_"));
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
}

TEST_F(HomeTest, TurningToAnotherSetToastsAndShowsItsLead) {
    const std::vector<int> owned = ownedIds();
    // The two sets have different leads, and set 3 keeps its hero in slot 2, so a page still
    // showing set 1, or reading only slot 1, would fail.
    putSets({{1, {owned[0], 0, 0}}, {3, {0, owned[2], 0}}});
    g_managerfinghtconfig->setCurrentFightIndex(1);
    openHome();
    EXPECT_EQ(page()->getPageView()->getPages().size(), 5u);
    // The arrows follow the page's place among five: no left arrow on set 1, both on set 3, no
    // right arrow on set 5.
    EXPECT_FALSE(center("left")->isVisible());
    turnTo(3);
    EXPECT_THAT(toasts(), testing::Contains(std::string("第 3 队")));
    EXPECT_EQ(leadHero(), owned[2]);
    EXPECT_TRUE(center("home_slider_3")->isVisible());
    EXPECT_FALSE(center("home_slider_1")->isVisible());
    EXPECT_TRUE(center("left")->isVisible());
    EXPECT_TRUE(center("right")->isVisible());

    game->runFor(1.5); // the toast has gone
    turnTo(3);
    EXPECT_THAT(toasts(), testing::Not(testing::Contains(std::string("第 3 队")))) << "no toast for the set shown";
    EXPECT_EQ(leadHero(), owned[2]);
    turnTo(5);
    EXPECT_FALSE(center("right")->isVisible());
}

TEST_F(HomeTest, TheBattleButtonMakesTheShownSetCurrent) {
    const std::vector<int> owned = ownedIds();
    putSets({{1, {owned[0], 0, 0}}, {3, {owned[1], 0, 0}}});
    // Starting from set 1 makes the change visible: the battle button must store the set on
    // screen, 3, and not keep the one that was current when the page opened.
    g_managerfinghtconfig->setCurrentFightIndex(1);
    openHome();
    turnTo(3);
    tap(center("present_bt"));
    game->frames(2);
    EXPECT_EQ(g_managerfinghtconfig->getCurrentFightIndex(), 3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_LEVLE);
}

TEST_F(HomeTest, TheTutorialsGates) {
    struct Case {
        const char* name;
        int guide;
        size_t pages;
        bool cardsTouch;
    } cases[] = {
        {"no guide", 0, 5, true},
        {"guide below 2002", 2001, 1, true},
        {"guide 2002", 2002, 1, false},
        {"a later guide", 2003, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Id 0 stands for no guide at all. The guide state is set before openHome because the
        // number of pages and the cards' touch are read from a page built under it.
        guide().doing = c.guide != 0;
        guide().step = BaseGuide(c.guide, 1);
        g_managerfinghtconfig->setCurrentFightIndex(1);
        openHome();
        EXPECT_EQ(page()->getPageView()->getPages().size(), c.pages);
        EXPECT_TRUE(center("right")->isVisible()) << "the arrows keep five pages' bounds";
        // Guide 2002 is the only case that switches off the card and its details button. The
        // replace button stays enabled in all four, so a member can still be replaced during that
        // step.
        EXPECT_EQ(page()->cardOf(1, 1)->isTouchEnabled(), c.cardsTouch);
        EXPECT_EQ(page()->cardButton(1, 1, "attribute_")->isTouchEnabled(), c.cardsTouch);
        EXPECT_TRUE(page()->cardButton(1, 1, "replace_")->isTouchEnabled());
        // With a single page the right arrow is still shown, so it is pressed to prove that the
        // page index stays 0.
        if (c.pages == 1) {
            tap(center("right"));
            game->runFor(0.5);
            EXPECT_EQ(page()->getPageView()->getCurrentPageIndex(), 0) << "the right arrow scrolls nowhere";
        }
    }
}

// Replacing a member means a trip to the hero list and back, followed by an animation during which
// the card buttons refuse presses. These tests share a way to pick a hero by id and a way to ask
// whether a widget refuses.
class ReplaceTest : public HomeTest {
protected:
    std::string playerName() override { return "home02"; }
    // Taps the owned hero's row in the pushed list, as a player picks.
    void pick(int heroId) {
        ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
        auto list = std::dynamic_pointer_cast<engine::ui::ListView>(
            engine::ui::Helper::seekWidgetByName(game_scene(), "listview_1"));
        ASSERT_TRUE(list);
        // The tap command takes a position counted from 1, so k is raised before the comparison: a
        // hero in the third item gives "tap-nth State_bar 3".
        int k = 0;
        for (const auto& item : list->getItems()) {
            ++k;
            if (initJsonData<int>(item->getUserValue("n_id"), 0) == heroId) break;
        }
        run("tap-nth State_bar " + std::to_string(k));
        game->frames(2);
    }
    // Asks the touch guard and not the widget's own touch flag, as a button can be enabled and
    // still refuse a press.
    static bool refuses(const engine::ui::WidgetPtr& w) {
        return !isButtonTouch(w.get(), g_enum_n_node_touch_enable_type::DEFAULT);
    }
};

TEST_F(ReplaceTest, ASwapPickRedrawsThePageAtTheSwap) {
    const std::vector<int> owned = ownedIds();
    // All three slots are filled, so choosing the hero of slot 3 for slot 1 has to exchange the
    // two; otherwise one hero would stand in the set twice.
    putSets({{2, {owned[0], owned[1], owned[2]}}});
    g_managerfinghtconfig->setCurrentFightIndex(2);
    openHome();
    // The scene is kept as the root to count by, since the scene switcher also asks for advances.
    // Finding the same root after the trip shows that the home scene survived under the list.
    engine::Node* const home = engine::Director::getInstance().getRunningScene();
    // Showing the page told the tutorial already; the pick tells it once more.
    const long toldBefore = guide().advancedWith(home);
    // Counted as a difference, so that requests sent before the pick do not matter.
    const int setsSent = requestsOf("setHeroSet");
    tap(page()->cardButton(2, 1, "replace_"));
    game->frames(2);
    pick(owned[2]);
    untilAnswered();
    ASSERT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    // {owned[0], owned[1], owned[2]} becomes {owned[2], owned[1], owned[0]}: slots 1 and 3 trade
    // places and slot 2 is untouched. The manager has this order before the cards show it.
    EXPECT_EQ(setIds(2), (std::array<int, 3>{owned[2], owned[1], owned[0]}));
    EXPECT_EQ(requestsOf("setHeroSet"), setsSent + 1);
    EXPECT_EQ(guide().advancedWith(home), toldBefore + 1) << "the page advances the guide once after the pick";
    auto show = page()->replacementAnimation();
    ASSERT_TRUE(show) << "the replacement animation plays";
    for (const char* prefix : {"replace_", "attribute_"})
        EXPECT_TRUE(refuses(page()->cardButton(2, 2, prefix))) << "until the swap the card buttons refuse";

    // At "huan" the cards show the new order and every card button acts again.
    for (int f = 0; f < 120 && refuses(page()->cardButton(2, 2, "replace_")); ++f) game->frames(1);
    // The loop above gives up after 120 frames, so a swap that never comes fails here instead of
    // hanging the test.
    EXPECT_FALSE(refuses(page()->cardButton(2, 2, "replace_")));
    EXPECT_FALSE(refuses(page()->cardOf(2, 3)));
    // Slot 1 now holds owned[2], so the lead general must have changed together with the cards.
    EXPECT_EQ(leadHero(), owned[2]);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(in(page()->cardOf(2, 1), "name_1"))->getString(),
              g_managerfinghtconfig->getWeaponObject(2, 1)->getName());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(in(page()->cardOf(2, 3), "name_3"))->getString(),
              g_managerfinghtconfig->getWeaponObject(2, 3)->getName());
}

TEST_F(ReplaceTest, PickingTheHeroAlreadyThereStillSendsAdvancesAndAnimates) {
    const std::vector<int> owned = ownedIds();
    putSets({{1, {owned[0], owned[1], 0}}});
    g_managerfinghtconfig->setCurrentFightIndex(1);
    openHome();
    engine::Node* const home = engine::Director::getInstance().getRunningScene();
    // Showing the page told the tutorial already; the pick tells it once more.
    const long toldBefore = guide().advancedWith(home);
    const int setsSent = requestsOf("setHeroSet");
    tap(page()->cardButton(1, 1, "replace_"));
    game->frames(2);
    // Picks the hero that slot 1 already holds. The set stays as it was, yet the request, the
    // guide's advance and the animation must all happen, so an early return for an unchanged slot
    // would break this test.
    pick(owned[0]);
    untilAnswered();
    EXPECT_EQ(setIds(1), (std::array<int, 3>{owned[0], owned[1], 0}));
    EXPECT_EQ(requestsOf("setHeroSet"), setsSent + 1);
    EXPECT_EQ(guide().advancedWith(home), toldBefore + 1) << "the page advances the guide once after the pick";
    EXPECT_TRUE(page()->replacementAnimation());
}

TEST_F(HomeTest, AWinTapPlaysOnceAndTheGeneralStandsAgain) {
    const std::vector<int> owned = ownedIds();
    putSets({{1, {owned[0], 0, 0}}});
    g_managerfinghtconfig->setCurrentFightIndex(1);
    openHome();
    ASSERT_TRUE(page()->leadGeneral());
    EXPECT_EQ(page()->leadGeneral()->getCurrent(), "standby");
    tap(back("player_position"));
    // Kept for comparison: the second tap must leave this very object in place, and the end of the
    // win animation must replace it with another.
    auto first = page()->leadGeneral();
    EXPECT_EQ(first->getCurrent(), "win");
    tap(back("player_position"));
    EXPECT_EQ(page()->leadGeneral(), first) << "a tap during win only plays the sound";
    // Waits for the rebuild frame by frame, for at most 600 frames. If the general never changes,
    // the checks below fail.
    for (int f = 0; f < 600 && page()->leadGeneral() == first; ++f) game->frames(1);
    ASSERT_TRUE(page()->leadGeneral());
    EXPECT_NE(page()->leadGeneral(), first) << "rebuilt after win";
    EXPECT_EQ(page()->leadGeneral()->getCurrent(), "standby");
}

TEST_F(HomeTest, ButtonsOfFeaturesNotOpenAndTheCashCowBelowItsLevel) {
    openHome();
    // Level 0 is below what the cash cow asks for, so the tap brings only the toast about the
    // level.
    UserData::getInstance().setUserLevel(0);
    tap(center("Button_69_0"));
    EXPECT_THAT(toasts(), testing::Contains(std::string("您的等级不够")));
    EXPECT_TRUE(isButtonTouch(center("Button_69_0").get(), g_enum_n_node_touch_enable_type::DEFAULT))
        << "takes the next press at once";

    // A toast stands for a second; the second press comes after it has gone, within the guard's 4 s.
    const std::string notOpen = "该功能还未开放。";
    // secondToasts tells whether a repeated press is answered. "Button_69_1" is guarded and stays
    // silent the second time; the other two toast again.
    struct Case {
        const char* name;
        bool secondToasts;
    } cases[] = {{"menu_bt", true}, {"Button_69_1", false}, {"chongzhi", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the toast of the case before disappear, as all three buttons show the same text.
        game->runFor(1.5);
        tap(center(c.name));
        EXPECT_THAT(toasts(), testing::Contains(notOpen));
        game->runFor(1.5);
        ASSERT_THAT(toasts(), testing::Not(testing::Contains(notOpen)));
        tap(center(c.name));
        const auto shown = toasts();
        // Counts the toasts instead of only looking for one, so a press that showed the text twice
        // would fail too.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), notOpen), c.secondToasts ? 1 : 0);
    }
}

TEST_F(HomeTest, TheHeaderAndBadgesFollowThePlayerData) {
    openHome();
    UserData& user = UserData::getInstance();
    // The time left is split into minutes and padded seconds: 125 s gives "2" and "05", 9 s gives
    // "0" and "09". At the cap or above it, as with 60 or 120 of 60, the countdown is hidden
    // whatever time is left.
    struct Case {
        long long stamina, cap, leftSeconds;
        bool countdown;
        const char* minutes;
        const char* seconds;
    } cases[] = {
        {10, 60, 125, true, "2", "05"},
        {59, 60, 9, true, "0", "09"},
        {60, 60, 125, false, "", ""},
        {120, 60, 125, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamina);
        // Just past a whole second, so that the frame below does not carry the countdown into the next one
        // (how far into its second the clock stands depends on how long the login's replies took).
        const double now = game->clock().wallTime();
        // For example, 12.7 becomes 13.001, which leaves almost a whole second before the shown
        // countdown would drop by one.
        game->clock().set(std::floor(now) + 1.001);
        user.setUserStamina(c.stamina);
        user.setUserStaminaMax(c.cap);
        g_manageruserdata->setStaminaAddStartTime(c.leftSeconds);
        game->frames(1);
        // The stamina is shown as it is, not cut to the cap: 120 of 60 reads "120".
        EXPECT_EQ(textIn(page()->getCenterWidget(), "stamina_left"), std::to_string(c.stamina));
        EXPECT_EQ(shownIn(page()->getCenterWidget(), "stamina_recover_minutes"), c.countdown);
        if (c.countdown) {
            EXPECT_EQ(textIn(page()->getCenterWidget(), "stamina_recover_minutes"), c.minutes);
            EXPECT_EQ(textIn(page()->getCenterWidget(), "stamina_recover_seconds"), c.seconds);
        }
    }

    user.setUserGold(4321);
    game->frames(1);
    EXPECT_EQ(textIn(page()->getCenterWidget(), "coin"), "4321");
    // The badge follows this flag in both directions, each time after a single frame and without
    // reopening the page.
    g_manageruserdata->getSigninData().bFirst = true;
    game->frames(1);
    EXPECT_TRUE(center("Image_99")->isVisible());
    g_manageruserdata->getSigninData().bFirst = false;
    game->frames(1);
    EXPECT_FALSE(center("Image_99")->isVisible()) << "a claimed sign-in takes the badge off the next frame";

    // The header's level and experience change only when asked (the calendar's close).
    const std::string level = textIn(page()->getCenterWidget(), "player_level");
    // The level rises by one, but a frame must leave the old text in place; only the call to
    // initInfo brings the new level into the header.
    user.setUserLevel(user.getUserLevel() + 1);
    game->frames(1);
    EXPECT_EQ(textIn(page()->getCenterWidget(), "player_level"), level);
    page()->initInfo();
    EXPECT_EQ(textIn(page()->getCenterWidget(), "player_level"), std::to_string(user.getUserLevel()));

    // Without the player data (a forced logout on its way) a frame changes nothing.
    auto keep = page();
    // With the manager gone, the gold is set to 1 and the page's frame update is called directly.
    // The coin text must still read 4321, which shows that the update stops before copying any
    // values.
    ManagerUserData::clear();
    user.setUserGold(1);
    keep->updateFrame();
    EXPECT_EQ(textIn(keep->getCenterWidget(), "coin"), "4321");
}

} // namespace
} // namespace home_test
