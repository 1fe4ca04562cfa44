// The bottom navigation bar: its badges against the managers' answers, the
// managers' own refreshes, and the tabs with their touch guard and single-touch lock.
#include <gmock/gmock.h>

#include "BarsFixture.h"
#include "engine/FileUtils.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerWeapon.h"
#include "roster/RosterTestSupport.h"
#include "ui/BottomMenu.h"
#include "ui/TopInfo.h"
#include "util/SingleTouch.h"

namespace bars_test {
namespace {

using namespace g_enum_scene_id;
using ::testing::ElementsAre;

// Checks the bottom bar from the outside: fake managers and the player data set the conditions, a
// scene is opened, and the bar's nodes are read back by name. badges() folds the four badge nodes
// into one array, so a test compares the whole row and notices a wrong neighbour too. Some tests
// change a condition and call flushBottomMenu() themselves, while one leaves that to the real
// managers. The remaining tests follow a tab from press to scene change, history and sound. The
// fakes go into the globals in SetUp(), before a test opens its first scene.
struct Guide : ManagerGuide {
    bool doing = false;
    // Empty means there is no current step, and getGuideStepCurent() then returns null. Otherwise
    // the caller gets a pointer into this object, good only while the fake lives and the step is
    // kept.
    std::optional<BaseGuide> step;
    bool isGuideDoing() const override { return doing; }
    const BaseGuide* getGuideStepCurent() const override { return step ? &*step : nullptr; }
};
struct Task : ManagerTask {
    bool finished = false;
    bool isFinish() const override { return finished; }
};
struct Achievement : ManagerAchievement {
    bool finished = false;
    bool isFinish() const override { return finished; }
};

using Badges = std::array<bool, 4>; // generals, daily task, achievement, free draw

class BottomMenuTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        auto guideOwned = std::make_unique<Guide>();
        auto taskOwned = std::make_unique<Task>();
        auto achievementOwned = std::make_unique<Achievement>();
        // The raw pointers are taken before the moves, because the globals own the fakes
        // afterwards and the local unique_ptrs are empty. Tests flip the fakes through these
        // pointers, so the globals must not be replaced during a test.
        guide = guideOwned.get();
        task = taskOwned.get();
        achievement = achievementOwned.get();
        g_managerguide = std::move(guideOwned);
        g_managertask = std::move(taskOwned);
        g_managerachievement = std::move(achievementOwned);
        // With 5 of 5 draws used the free gold draw stays dark even when its clock is due, so this
        // badge starts unlit until a test lowers the count.
        UserData::getInstance().setLuckdrawCount(5);
        UserData::getInstance().setMaxLuckdrawCount(5);
        screensWithBottomBar();
    }
    void TearDown() override {
        // The search paths sit in a singleton that outlives the test, so a folder added by
        // rosterThatCanOnlySynthesise() would otherwise leak into later tests. The two managers
        // are cleared for the same reason.
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
        ManagerWeapon::clear();
        ManagerGood::clear();
        BarsTest::TearDown();
    }

    // Needs an open scene with the bar, since each node found is dereferenced at once. The order
    // of the result is that of kBottomMenuBadges.
    Badges badges() const {
        Badges shown{};
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i] = find(std::string(kBottomMenuBadges[i]))->isVisible();
        return shown;
    }
    // A roster whose one hero can make the equipment of one slot, and nothing else.
    void rosterThatCanOnlySynthesise() {
        auto& fu = engine::FileUtils::getInstance();
        std::vector<std::string> paths = fu.getSearchPaths();
        // The fixture folder goes in front, so it is searched ahead of the paths already set.
        paths.insert(paths.begin(), "tests/fixtures/roster_goods");
        fu.setSearchPaths(paths);
        // Dropped only after the paths have changed, so the instances made below start afresh and
        // carry over nothing from earlier data.
        ManagerGood::clear();
        ManagerWeapon::clear();
        // The hero is loaded before the goods. Loading the goods is what makes the heroes' slots
        // recompute, so the hero has to be there by then.
        ManagerWeapon::getInstance().iniWeaponPlayerList({{"heros", {roster_test::heroRecord(101)}}});
        ManagerGood::getInstance().initHoldGoods({{"props", {{"30130", {{"num", 1}}}, {"20131", {{"num", 2}}}}}});
    }

    Guide* guide = nullptr;
    Task* task = nullptr;
    Achievement* achievement = nullptr;
    // Read when the fixture object is constructed, before SetUp() and the test body, so TearDown()
    // gets the paths as they were before the test touched them.
    std::vector<std::string> savedPaths = engine::FileUtils::getInstance().getSearchPaths();
};

// Every condition is tried on both ways a badge gets its state: once while the bar is built, then
// off and on again on the standing bar through the flush.
TEST_F(BottomMenuTest, BadgesLightAndClearOnTheirConditions) {
    struct Case {
        const char* what;
        std::function<void(bool)> set; // the condition on or off
        // The expected row while the condition is on. With it off, the expected row is the same
        // for every case: nothing lit.
        Badges lit;
    } cases[] = {
        {"a finished daily task", [&](bool on) { task->finished = on; }, {false, true, false, false}},
        {"a finished achievement", [&](bool on) { achievement->finished = on; }, {false, false, true, false}},
        {"a free gold draw with draws left",
         [&](bool on) {
             // The clock is due in both directions, so the count alone decides: 4 of 5 leaves a
             // draw, 5 of 5 leaves none.
             UserData::getInstance().setLuckdrawCount(on ? 4 : 5);
             ManagerUserData::getInstance().setLuckDrawStartTime(0);
         },
         {false, false, false, true}},
        {"a free gold draw due but none left today",
         [&](bool) {
             // The argument is ignored: on and off set the same state, and both must show an empty
             // row.
             UserData::getInstance().setLuckdrawCount(5);
             ManagerUserData::getInstance().setLuckDrawStartTime(0);
         },
         {false, false, false, false}},
        {"the premium draw due",
         [&](bool on) { ManagerUserData::getInstance().setWingLuckDrawStartTime(on ? 0 : 100); },
         {false, false, false, true}},
        {"a general that can only make an equipment",
         [&](bool on) {
             // Turning it off drops only the roster; the goods and the extra search path stay.
             // Turning it on again clears both managers before refilling them.
             if (on)
                 rosterThatCanOnlySynthesise();
             else
                 ManagerWeapon::clear();
         },
         {true, false, false, false}},
    };
    const Badges off{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        open(HOME_PAGE_SCENE);
        EXPECT_EQ(badges(), c.lit) << "when the bar is built";
        c.set(false);
        LoadgameUI::getInstance().flushBottomMenu();
        EXPECT_EQ(badges(), off) << "after the condition went";
        c.set(true);
        LoadgameUI::getInstance().flushBottomMenu();
        EXPECT_EQ(badges(), c.lit) << "after it came back";
        // Left off at the end, because the next case expects its own badge and no other.
        c.set(false);
    }
}

TEST_F(BottomMenuTest, TheGeneralsBadgeKeepsQuietThroughTheEarlyGuides) {
    // The hero keeps the badge's own condition true for the whole test, so only the guide state
    // can darken it.
    rosterThatCanOnlySynthesise();
    open(HOME_PAGE_SCENE);
    // The badge is dark only when a guide is being done and its step belongs to one of the early
    // guides. Of the ids tried, 1001 and 2003 silence it while 2004 and 2009 do not; a missing
    // step does not either.
    struct Case {
        bool doing;
        std::optional<BaseGuide> step;
        bool lit;
    } cases[] = {
        {false, std::nullopt, true},       {true, BaseGuide(1001, 3), false},
        {true, BaseGuide(2003, 2), false}, {true, BaseGuide(2004, 1), true},
        {true, BaseGuide(2009, 1), true},  {false, BaseGuide(2003, 2), true}, // shown but done
        {true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doing ? "doing" : "not doing") + " guide " +
                     std::to_string(c.step ? c.step->getId() : 0));
        guide->doing = c.doing;
        guide->step = c.step;
        LoadgameUI::getInstance().flushBottomMenu();
        EXPECT_EQ(badges()[0], c.lit);
        open(GENERALS_LIST);
        EXPECT_EQ(badges()[0], c.lit) << "on a bar built now";
    }
}

TEST_F(BottomMenuTest, BadgesBlinkWhetherShownOrNot) {
    open(HOME_PAGE_SCENE);
    auto badge = find(std::string(kBottomMenuBadges[1]));
    ASSERT_FALSE(badge->isVisible());
    // The samples fall at 0.5, 1.0, 1.7 and 2.2 seconds: faded, full, still full, faded again. The
    // limits of 10 and 245 leave room for frames that do not end exactly on those times.
    game->runFor(0.5);
    EXPECT_LT(badge->getOpacity(), 10);
    game->runFor(0.5);
    EXPECT_GT(badge->getOpacity(), 245);
    game->runFor(0.7);
    EXPECT_GT(badge->getOpacity(), 245) << "a still moment between blinks";
    game->runFor(0.5);
    EXPECT_LT(badge->getOpacity(), 10);
}

TEST_F(BottomMenuTest, TheManagersRefreshTheBadgesThemselves) {
    // Up to the scene without a bar, this test never calls flushBottomMenu(), so a badge can only
    // change if the managers ask for it.
    open(HOME_PAGE_SCENE);
    ASSERT_EQ(badges(), Badges{});

    // The inventory recomputes the heroes' slots, and the roster then the badges.
    rosterThatCanOnlySynthesise();
    EXPECT_EQ(badges(), (Badges{true, false, false, false}));

    // The free draw's clock comes due: the player data refreshes the badges from the tick.
    UserData::getInstance().setLuckdrawCount(0);
    // The value counts down in seconds. After 9.5 the badge must still be dark, and after 0.6
    // more, at 10.1, it must be lit. The count of 0 set above leaves draws free, so only the clock
    // holds it back.
    ManagerUserData::getInstance().setLuckDrawStartTime(10);
    game->runFor(9.5);
    EXPECT_EQ(badges(), (Badges{true, false, false, false}));
    game->runFor(0.6);
    EXPECT_EQ(badges(), (Badges{true, false, false, true}));

    // A scene without the bar is left alone.
    screen(FORBIDDEN_AREA, nullptr);
    open(FORBIDDEN_AREA);
    // The flush must neither fail on a missing bar nor add one.
    LoadgameUI::getInstance().flushBottomMenu();
    EXPECT_FALSE(scene()->getChildByTag(kBottomMenuTag));
}

TEST_F(BottomMenuTest, TabsOpenTheirScreensWithAFreshHistory) {
    for (const BottomMenuTab& tab : kBottomMenuTabs) {
        SCOPED_TRACE(std::string(tab.node));
        // Two screens are opened first so that the history holds entries the tab has to drop.
        open(COMBAT_LEVLE);
        open(SELECT_Friend);
        EXPECT_EQ(find(std::string(tab.node))->getTag(), tab.sceneId);
        ASSERT_TRUE(game->tap(std::string(tab.node))) << game->lastError();
        game->frames(1);
        EXPECT_EQ(currentScene(), tab.sceneId);
        EXPECT_THAT(historyIds(), ElementsAre(tab.sceneId));
        EXPECT_EQ(effects().back(), "res/sound/ui.mp3");
    }
    EXPECT_EQ(made[ACHIEVEMENT_SCENE], 1);
}

TEST_F(BottomMenuTest, AchievementsBackLeadsHome) {
    screen(ACHIEVEMENT_SCENE, [](engine::Scene* s, const SceneValue&) {
        LoadgameUI::getInstance().addTopInfo(s, g_enum_n_top_info_type::ACHIEVEMENT_AND_GOLD);
        LoadgameUI::getInstance().addBottomMenu(s, "btnAchievement");
    });
    // The shop is the screen left last, but tapping a tab empties the history, so the back button
    // has nothing to return to and falls back to the home page.
    open(HOME_PAGE_SCENE);
    open(MALL_SCENE);
    ASSERT_TRUE(game->tap("navi_friends_bt")) << game->lastError();
    game->frames(1);
    ASSERT_EQ(currentScene(), ACHIEVEMENT_SCENE);
    ASSERT_TRUE(game->tap("back_bt")) << game->lastError();
    game->frames(1);
    EXPECT_EQ(currentScene(), HOME_PAGE_SCENE);
}

TEST_F(BottomMenuTest, TheCurrentTabStaysAndAnswersAgainAtOnce) {
    screen(HOME_PAGE_SCENE,
           [](engine::Scene* s, const SceneValue&) { LoadgameUI::getInstance().addBottomMenu(s, "btnPage"); });
    open(HOME_PAGE_SCENE);
    // The current tab is the one that is not bright. The key passed to addBottomMenu(), btnPage,
    // must dim navi_home_bt and no other tab.
    for (const BottomMenuTab& tab : kBottomMenuTabs)
        EXPECT_EQ(find(std::string(tab.node))->isBright(), tab.node != "navi_home_bt") << tab.node;

    game->audio().clear();
    // The taps are one frame apart, so three sounds show that no touch guard holds the current tab
    // back.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game->tap("navi_home_bt")) << game->lastError();
        game->frames(1);
    }
    EXPECT_EQ(made[HOME_PAGE_SCENE], 1) << "the home page is not rebuilt";
    EXPECT_THAT(effects(), ElementsAre("res/sound/ui.mp3", "res/sound/ui.mp3", "res/sound/ui.mp3"));
    EXPECT_THAT(historyIds(), ElementsAre(HOME_PAGE_SCENE));
}

TEST_F(BottomMenuTest, ATabPressedAndSlidOffReleasesTheLock) {
    open(HOME_PAGE_SCENE);
    auto shop = find("navi_shop_bt");
    auto generals = find("navi_generals_bt");
    ASSERT_TRUE(game->press("navi_shop_bt")) << game->lastError();
    // -1 is the free state, and any other value means the node is held.
    EXPECT_NE(getNodeTouchState(shop.get()), -1);
    // While the shop tab is held the others do not answer.
    nodeHandleCallback(generals.get(), engine::TouchPhase::Began);
    // Both phases go straight to the handler without a hit test, so only the lock can turn them
    // away.
    nodeHandleCallback(generals.get(), engine::TouchPhase::Ended);
    game->frames(1);
    EXPECT_EQ(currentScene(), HOME_PAGE_SCENE);

    // Slid off and lifted elsewhere: the press is cancelled, nothing opens, the lock is free.
    game->backend().injectTouchMoved({360, 640});
    game->frames(1);
    game->backend().injectTouchEnded({360, 640});
    game->frames(1);
    EXPECT_EQ(getNodeTouchState(shop.get()), -1);
    EXPECT_EQ(currentScene(), HOME_PAGE_SCENE);
    EXPECT_EQ(made[MALL_SCENE], 0);

    // A different tab is used on purpose: it can open only if the shop tab has given up the shared
    // lock.
    ASSERT_TRUE(game->tap("navi_generals_bt")) << game->lastError();
    game->frames(1);
    EXPECT_EQ(currentScene(), GENERALS_LIST);
}

} // namespace
} // namespace bars_test
