// The chapter map: slot states from the progress, the pages and arrows, the
// difficulty switch, the clouds, and the slot tap's one request.
#include "login/LoginFixture.h"

#include "UserData.h"
#include "engine/ui/LayoutReader.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerLevel.h"
#include "ui/level/PreBattleData.h"
#include "ui/level/SelectLevel.h"
#include "ui/level/SelectLevelData.h"

namespace level_test {
namespace {

using devserver::Fault;
using engine::Json;
using login_test::LoginTest;

// c is the slot the progress stands on: 8 when the chapter is cleared, 0 when it is not reached.
// Slots below c are cleared and, unless elite play is closed, slot c is open with the marker. At c
// = 3, slots 1 to 3 are open and 1 and 2 cleared; when closed, slot 3 shuts and no marker or
// walked route shows.
TEST(SelectLevelRules, SlotStatesFollowThePositionOfTheProgress) {
    using S = SelectLevel::SlotState;
    struct Case {
        const char* what;
        int c;
        bool closed;
        // Slots, counted from 1, for which each flag should be true; a slot not listed must have
        // it false. Seven slots have six routes between them, so a cleared chapter walks 1 to 6.
        std::vector<int> open, cleared, marker, walked; // slots
    } cases[] = {
        {"every stage cleared", 8, false, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {}, {1, 2, 3, 4, 5, 6}},
        {"a chapter beyond the progress", 0, false, {}, {}, {}, {}},
        {"the progress at slot 3", 3, false, {1, 2, 3}, {1, 2}, {3}, {1, 2}},
        {"elite closed at slot 3", 3, true, {1, 2}, {1, 2}, {}, {}},
        {"elite closed, every elite stage cleared", 8, true, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 1; k <= 7; ++k) {
            const S s = SelectLevel::slotState(k, c.c, c.closed);
            // Takes k by value, so it answers for the slot of this turn of the loop.
            auto has = [k](const std::vector<int>& v) { return std::find(v.begin(), v.end(), k) != v.end(); };
            EXPECT_EQ(s.open, has(c.open)) << k;
            EXPECT_EQ(s.cleared, has(c.cleared)) << k;
            EXPECT_EQ(s.marker, has(c.marker)) << k;
            EXPECT_EQ(s.routeWalked, has(c.walked)) << k;
        }
    }
    // i is the page counted from 1 and n the number of pages. The left arrow is missing on the
    // first page and the right one on the last; with a single page the first-page rule decides,
    // giving right only.
    struct Arrows {
        int i, n;
        bool left, right;
    } arrows[] = {{1, 3, false, true}, {2, 3, true, true}, {3, 3, true, false}, {1, 1, false, true}};
    for (const Arrows& a : arrows)
        EXPECT_EQ(SelectLevel::arrowsFor(a.i, a.n), std::make_pair(a.left, a.right)) << a.i << "/" << a.n;
}

// Stands in for the guide manager and reports a running guide, which cuts the map down to one
// page.
class GuideOn : public ManagerGuide {
public:
    bool isGuideDoing() const override { return true; }
};

// Keeps the real map screen for direct checks and puts an empty scene in place of the battle list,
// so a slot tap can be judged by the data it hands over.
class SelectLevelTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("mapper01", "pass01");
        registerSceneFactory(g_enum_scene_id::SELECT_LEVLE, [this](const SceneValue& v) {
            ScreenResult r = SelectLevel::makeScreen(v);
            screen = std::static_pointer_cast<SelectLevel>(r.screen);
            return r;
        });
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, [this](const SceneValue& v) {
            // Stays null until a map really switches to the battle list, which lets a test tell
            // whether the switch took place.
            listed = v.as<PreBattleData>();
            return ScreenResult{engine::Scene::create(), nullptr};
        });
    }
    void TearDown() override {
        registerSceneFactory(g_enum_scene_id::SELECT_LEVLE, nullptr);
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, nullptr);
        screen.reset();
        // The guide is a global, so one left over from a test would reach the next.
        g_managerguide.reset();
        LoginTest::TearDown();
    }
    // Both progress values must be set before the switch, since the map is built from them during
    // it. Left out, `data` is an empty value, and the map then picks its page by the normal
    // progress.
    void open(long long topNormal, long long topElite, const SceneValue& data = {}) {
        UserData::getInstance().setTopBattleId(topNormal);
        UserData::getInstance().setTopExtraId(topElite);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_LEVLE, data);
        game->frames(3);
        ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_LEVLE);
        ASSERT_TRUE(screen);
    }
    // The widget of that name on the page shown.
    engine::ui::WidgetPtr onPage(const std::string& name) const {
        // Slot widgets are named by their place in the chapter, not by the chapter, so the search
        // starts from the shown page to keep off the other pages' slots.
        return engine::ui::Helper::seekWidgetByName(screen->pageview->getPage(size_t(screen->getPageShown())), name);
    }
    std::shared_ptr<SelectLevel> screen;
    std::shared_ptr<PreBattleData> listed;
};

// Checks how a battle id becomes the slot position that slotState takes. 10301 belongs to stage
// 103 and gives 3; 20101 has passed chapter 1 (8), stands on the first slot of chapter 2 (1) and
// has not reached chapter 3 (0). The elite id 10704 still counts as stage 107 and gives 7.
TEST_F(SelectLevelTest, TheProgressPositionOfEachChapter) {
    open(10101, 10104);
    auto& level = ManagerLevel::getInstance();
    struct Case {
        long long progress;
        int chapter, c;
    } cases[] = {
        {999999999, 1, 8}, {999999999, 3, 8}, {10101, 1, 1}, {10301, 1, 3}, {20101, 1, 8},
        {20101, 2, 1},     {20101, 3, 0},     {10704, 1, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectLevel::getBattleState(level.getStagesByIndex(c.chapter), c.progress), c.c)
            << c.progress << " chapter " << c.chapter;
}

TEST_F(SelectLevelTest, ANewPlayersMapOpensAtChapterOneWithSlotOneHopping) {
    open(10101, 10104);
    EXPECT_EQ(screen->getPageCount(), 3);
    EXPECT_EQ(screen->getPageShown(), 0);
    EXPECT_FALSE(screen->b_mode_elite);
    EXPECT_TRUE(onPage("n_1")->isVisible());
    // A marker that is merely visible is not enough: a running action is what makes it hop.
    EXPECT_GT(onPage("n_1")->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(onPage("stage_icon_1")->isTouchEnabled());
    for (int k = 2; k <= 7; ++k) {
        auto slot = onPage("stage_icon_" + std::to_string(k));
        EXPECT_FALSE(slot->isTouchEnabled()) << k;
        // Shut slots are darkened as well as deaf to touch; 89 is the red part of their tint.
        EXPECT_EQ(slot->getColor().r, 89) << k;
    }
    EXPECT_FALSE(visibleWidget("Button_lastleft"));
    EXPECT_TRUE(visibleWidget("Button_lastright"));
    EXPECT_FALSE(visibleWidget("new_tag")); // elite play not open
    EXPECT_TRUE(visibleWidget("jy_elite_bt"));
    EXPECT_FALSE(screen->getClouds(1).empty());
}

// What the map is opened with goes before the progress, and the type of the data matters: a
// PreBattleData names the chapter outright, while a SelectLevelData only picks the campaign whose
// progress is followed.
TEST_F(SelectLevelTest, TheFirstPageFollowsTheDataAndTheGuide) {
    struct Case {
        const char* what;
        long long topNormal, topElite;
        std::function<SceneValue()> data;
        bool guide;
        // Pages are counted from 0 here and chapters from 1, so chapter 2 is page 1.
        int pages, shown;
        bool elite;
    } cases[] = {
        {"no data: the normal progress chapter", 20101, 10104, [] { return SceneValue(); }, false, 3, 1, false},
        {"everything cleared: the last chapter", 999999999, 999999999, [] { return SceneValue(); }, false, 3, 2, false},
        {"data bElite: the elite progress chapter", 30101, 20104,
         [] {
             // The normal progress is in chapter 3 and the elite one in chapter 2, so page 1 shows
             // that the elite progress was used.
             auto d = std::make_shared<SelectLevelData>();
             d->bElite = true;
             return SceneValue(d);
         },
         false, 3, 1, true},
        {"a battle list's data: its chapter", 30101, 10104,
         [] {
             // Chapter 1 is page 0, although the normal progress alone would open chapter 3.
             auto d = std::make_shared<PreBattleData>();
             d->nchapter = 1;
             return SceneValue(d);
         },
         false, 3, 0, false},
        {"a progress battle the tables lack: the first chapter", 77, 10104, [] { return SceneValue(); }, false, 3, 0,
         false},
        {"a guide running: one page", 20101, 10104, [] { return SceneValue(); }, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The guide must be in place before open(), as the number of pages is settled while the
        // map is built. Without it, progress 20101 would give three pages and show the second.
        if (c.guide) g_managerguide = std::make_unique<GuideOn>();
        open(c.topNormal, c.topElite, c.data());
        EXPECT_EQ(screen->getPageCount(), c.pages);
        EXPECT_EQ(screen->getPageShown(), c.shown);
        EXPECT_EQ(screen->b_mode_elite, c.elite);
        g_managerguide.reset();
    }
}

TEST_F(SelectLevelTest, EliteClosedGreysTheCurrentSlotAndTheSwitchRebuildsThePages) {
    // Past stage 101's normal battles: elite play opens.
    open(10201, 10104);
    EXPECT_TRUE(visibleWidget("new_tag"));
    run("tap jy_elite_bt");
    game->frames(3);
    // The clouds close first; the campaign changes under them at their "qiehuan" event.
    EXPECT_FALSE(screen->b_mode_elite);
    // The old button stays for as long as the campaign is still the normal one; after the change
    // ad_elite_bt is the one on view.
    EXPECT_TRUE(visibleWidget("jy_elite_bt"));
    game->runFor(1.5);
    EXPECT_TRUE(screen->b_mode_elite);
    EXPECT_TRUE(visibleWidget("ad_elite_bt"));
    EXPECT_TRUE(onPage("stage_icon_1")->isTouchEnabled());
    EXPECT_TRUE(onPage("n_1")->isVisible());

    // Elite progress not below the normal one: closed.
    open(10201, 10204, [] {
        auto d = std::make_shared<SelectLevelData>();
        d->bElite = true;
        return SceneValue(d);
    }());
    EXPECT_FALSE(visibleWidget("new_tag"));
    // Both progress values stand in stage 102, which is slot 2 with elite play closed: slot 1
    // stays open as cleared, while slot 2 is shut and has neither marker nor walked route.
    EXPECT_TRUE(onPage("stage_icon_1")->isTouchEnabled()); // cleared elite stage 101
    EXPECT_FALSE(onPage("stage_icon_2")->isTouchEnabled());
    EXPECT_FALSE(onPage("n_2")->isVisible());
    EXPECT_FALSE(onPage("layer_line_back_1")->isVisible());
}

TEST_F(SelectLevelTest, TheArrowsTurnThePagesAndTheTitleFollows) {
    open(10101, 10104);
    const std::vector<std::string> titles = {"第一章 青石岭", "第二章 赤炎谷", "第三章 幽冥渊"};
    // Goes up to the last page and back to the first, so each end and the middle are reached by a
    // turn.
    for (int page : {1, 2, 1, 0}) {
        screen->turnToPage(page);
        game->runFor(0.5);
        EXPECT_EQ(screen->getPageShown(), page);
        // Pages count from 0 and arrowsFor from 1, hence the added one: page 2 asks for
        // arrowsFor(3, 3) and expects the left arrow only.
        const auto [left, right] = SelectLevel::arrowsFor(page + 1, 3);
        EXPECT_EQ(visibleWidget("Button_lastleft") != nullptr, left) << page;
        EXPECT_EQ(visibleWidget("Button_lastright") != nullptr, right) << page;
    }
}

TEST_F(SelectLevelTest, CloudsDriftEachFrameAndFollowAHeldFinger) {
    open(10101, 10104);
    const auto& big = screen->getClouds(1);
    const auto& small = screen->getClouds(2);
    ASSERT_FALSE(big.empty());
    // The two sets are made in equal number, so an index that is valid in one is valid in the
    // other.
    ASSERT_EQ(big.size(), small.size());
    EXPECT_EQ(small[0]->getOpacity(), 180);
    const float x1 = big[1]->getPositionX(), x2 = small[1]->getPositionX();
    // Called directly, with no frame run since the positions were read, so exactly one step is
    // measured: 0.5 to the left for the first set and 1.8 for the second.
    screen->handleCloud();
    EXPECT_FLOAT_EQ(big[1]->getPositionX(), x1 - 0.5f);
    EXPECT_FLOAT_EQ(small[1]->getPositionX(), x2 - 1.8f);
    // Held: the clouds stay where the finger found them while the map does not move.
    const float before = big[1]->getPositionX();
    run("press ditu_1"); // the map itself, between the slots
    // Drifting on, the cloud would be 1.5 further left after three frames, so an unchanged
    // position shows that it is held.
    game->frames(3);
    EXPECT_TRUE(screen->b_cloud_stop);
    EXPECT_FLOAT_EQ(big[1]->getPositionX(), before);
    run("release");
    game->frames(1);
    EXPECT_FALSE(screen->b_cloud_stop);
}

TEST_F(SelectLevelTest, ASlotTapSendsOneRequestAndAReplyForALeftMapDoesNothing) {
    open(10101, 10104);
    game->server().scriptFault("getBattleScore", Fault::hold(), 1);
    run("tap stage_icon_1");
    game->frames(2);
    // Moves the clock well on from the first tap, so that what stops the second is the request
    // still out and not how soon it came.
    game->advanceClock(5);
    run("tap stage_icon_1");
    game->frames(2);
    // The reply is still held, so the first tap's request is the one that is out.
    EXPECT_TRUE(screen->isScoreOut());
    game->server().releaseHeld("getBattleScore");
    settle();
    game->frames(3);
    EXPECT_EQ(count("getBattleScore"), 1u);
    EXPECT_EQ(lastRequest("getBattleScore")["stage"], 101);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->stageId(), 101);
    EXPECT_FALSE(listed->bElite);
    // The chapter is handed over counted from 1, not as the page index 0.
    EXPECT_EQ(listed->nchapter, std::optional<int>(1));
    EXPECT_TRUE(listed->battlscore.contains("BattleScore"));

    // Left before the reply: the map's reply switches nowhere.
    listed.reset();
    open(10101, 10104);
    // The first hold was for a single request and is used up, so this tap needs its own.
    game->server().scriptFault("getBattleScore", Fault::hold(), 1);
    run("tap stage_icon_1");
    game->frames(2);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(3);
    game->server().releaseHeld("getBattleScore");
    settle();
    game->frames(3);
    // The reply arrived after the map was left: had the map still acted on it, the battle list's
    // factory would have filled `listed` and the scene would have changed.
    EXPECT_FALSE(listed);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

} // namespace
} // namespace level_test
