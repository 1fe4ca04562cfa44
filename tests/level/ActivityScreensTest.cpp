// The two activity screens and the activity battle list: which tiles open on
// which weekday and what they read, the limit info's refresh and its back-off,
// the tiles' touches and the battle list they open; the list's cards and the
// refusals of its play button, on to the hire choice.
#include "login/LoginFixture.h"

#include <limits>

#include "UserData.h"
#include "engine/Backend.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerDropDuplicate.h"
#include "ui/level/ActivityArea.h"
#include "ui/level/ActivityBattleListData.h"
#include "ui/level/CombatCopyLevel.h"
#include "ui/level/PreBattleData.h"
#include "util/ValueFunctions.h"

namespace level_test {
namespace {

using devserver::Fault;
using engine::Json;
using login_test::LoginTest;

class ActivityScreensTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("activ01", "pass01");
        for (int id : {g_enum_scene_id::FORBIDDEN_AREA, g_enum_scene_id::BIOGRAPHIES_SCENE})
            registerSceneFactory(id, [this, id](const SceneValue& v) {
                ScreenResult r = id == g_enum_scene_id::FORBIDDEN_AREA ? ForbiddenArea::makeScreen(v)
                                                                       : Biographies::makeScreen(v);
                area = std::static_pointer_cast<ActivityArea>(r.screen);
                return r;
            });
        registerSceneFactory(g_enum_scene_id::COMBAT_COPY_LEVEL, [this](const SceneValue& v) {
            ScreenResult r = CombatCopyLevel::makeScreen(v);
            list = std::static_pointer_cast<CombatCopyLevel>(r.screen);
            return r;
        });
    }
    void TearDown() override {
        for (int id : {g_enum_scene_id::FORBIDDEN_AREA, g_enum_scene_id::BIOGRAPHIES_SCENE,
                       g_enum_scene_id::COMBAT_COPY_LEVEL})
            registerSceneFactory(id, nullptr);
        isDebug = false;
        area.reset();
        list.reset();
        LoginTest::TearDown();
    }

    static std::shared_ptr<ActivitySceneData> sceneData(bool sand, Json time) {
        auto d = std::make_shared<ActivitySceneData>();
        d->mode = sand ? 1 : 2;
        d->limitCountNum = sand ? 2 : 5;
        d->limit = ActivityLimitInfo::fromJson(time, engine::clock().wallSeconds());
        return d;
    }
    void openArea(bool sand, const Json& time) {
        data = sceneData(sand, time);
        openArea(sand, SceneValue(data));
    }
    void openArea(bool sand, const SceneValue& value) {
        area.reset();
        GameGlobal::getInstance().setCurrentScene(
            sand ? g_enum_scene_id::FORBIDDEN_AREA : g_enum_scene_id::BIOGRAPHIES_SCENE, value);
        game->frames(2);
        ASSERT_TRUE(area);
    }
    void openList(std::shared_ptr<ActivityBattleListData> d) {
        listData = std::move(d);
        list.reset();
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_COPY_LEVEL, SceneValue(listData));
        game->frames(30);
        ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_COPY_LEVEL);
        ASSERT_TRUE(list);
    }
    static std::shared_ptr<ActivityBattleListData> activity(int id, long long used, long long limit,
                                                            Json starInfo = {{"BattleScore", Json::object()}}) {
        auto d = std::make_shared<ActivityBattleListData>();
        d->id = id;
        d->name = "古墓寻宝";
        d->icon = "stage_icon_indoor01";
        d->useNum = used;
        d->useCountNum = limit;
        d->starInfo = std::move(starInfo);
        if (id / 100 == 2) d->countries = id % 100;
        return d;
    }

    std::string label(size_t tile) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(
            engine::ui::Helper::seekWidgetByName(area->tileWidget(tile), "Label_5"));
        return t ? t->getString() : "<none>";
    }
    bool labelShown(size_t tile) const {
        auto w = engine::ui::Helper::seekWidgetByName(area->tileWidget(tile), "Label_5");
        return w && w->isVisible();
    }
    static engine::Vec2 centre(const engine::ui::WidgetPtr& w) {
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void touch(engine::InputEvent::Kind kind, engine::Vec2 at) {
        engine::InputEvent e;
        e.kind = kind;
        e.location = at;
        game->backend().injectEvent(e);
        game->frames(1);
    }
    void tapTile(size_t tile) {
        const engine::Vec2 at = centre(area->tileWidget(tile));
        touch(engine::InputEvent::Kind::TouchBegan, at);
        touch(engine::InputEvent::Kind::TouchEnded, at);
    }
    void pressPlay(size_t card) {
        auto play = engine::ui::Helper::seekWidgetByName(list->cardWidget(card), "play_button");
        run("touch " + std::to_string(centre(play).x) + " " + std::to_string(centre(play).y));
    }
    std::string cardText(size_t i, const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(
            engine::ui::Helper::seekWidgetByName(list->cardWidget(i), name));
        return t ? t->getString() : "<none>";
    }
    bool cardShows(size_t i, const std::string& name) const {
        auto w = engine::ui::Helper::seekWidgetByName(list->cardWidget(i), name);
        return w && w->isVisible();
    }
    std::string lastToast() const {
        const auto shown = toasts();
        return shown.empty() ? std::string() : shown.back();
    }

    std::shared_ptr<ActivityArea> area;
    std::shared_ptr<CombatCopyLevel> list;
    std::shared_ptr<ActivitySceneData> data;
    std::shared_ptr<ActivityBattleListData> listData;
};

TEST_F(ActivityScreensTest, EachWeekdayOpensTheTilesOfItsRowAndGreysTheRest) {
    // Open tiles per `week`: the tomb hunt, the devil trial; 蜀, 魏, 吴, 群雄.
    struct Case {
        int week;
        std::vector<bool> sand, biographies;
    } cases[] = {
        {1, {true, false}, {false, true, false, false}}, {2, {false, true}, {true, false, false, false}},
        {3, {true, false}, {false, false, true, false}}, {4, {false, true}, {false, false, false, true}},
        {5, {true, false}, {true, true, false, false}},  {6, {false, true}, {false, false, true, true}},
        {7, {true, true}, {true, true, true, true}},      {0, {false, false}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (bool sand : {true, false}) {
            SCOPED_TRACE(std::to_string(c.week) + (sand ? " sand" : " biographies"));
            openArea(sand, Json{{"week", c.week}, {"openTime", 3600}});
            const auto& open = sand ? c.sand : c.biographies;
            ASSERT_EQ(area->tiles().size(), open.size());
            for (size_t i = 0; i < open.size(); ++i) {
                SCOPED_TRACE(i);
                auto tile = std::dynamic_pointer_cast<engine::ui::Button>(area->tileWidget(i));
                ASSERT_TRUE(tile);
                EXPECT_EQ(tile->getTag(), int(i) + 1);
                EXPECT_EQ(area->isOpen(i), open[i]);
                EXPECT_EQ(tile->isBright(), open[i]);
                EXPECT_EQ(tile->isGrey(), !open[i]);
                EXPECT_EQ(labelShown(i), open[i]);
                const std::string picture = sand ? "res/goods/Sand/sand_" + std::to_string(i + 1) + ".png"
                                                 : "res/goods/liezhuan/liezhuan_" + std::to_string(i + 1) + ".png";
                EXPECT_EQ(tile->getNormalImage(), picture);
                EXPECT_EQ(tile->getDisabledImage(), picture);
            }
        }
    }
}

TEST_F(ActivityScreensTest, LabelsCountTheEntriesLeftAndTheTestTileOnlyWithTheDebugSwitch) {
    struct Case {
        const char* what;
        bool sand, debug;
        Json time;
        std::vector<std::string> labels;
    } cases[] = {
        {"no key: the full count", true, false, {{"week", 7}}, {"今日剩余次数：2/2", "今日剩余次数：2/2"}},
        {"one used, and used equal to the limit", true, false,
         {{"week", 7}, {"101", {{"sum", 1}}}, {"102", {{"sum", 2}}}}, {"今日剩余次数：1/2", "今日次数已用完"}},
        {"more used than allowed, and a mistyped sum", true, false,
         {{"week", 7}, {"101", {{"sum", 9}}}, {"102", {{"sum", "x"}}}}, {"今日次数已用完", "今日剩余次数：2/2"}},
        {"the debug switch adds the test tile", true, true, {{"week", 7}, {"101", {{"sum", 2}}}},
         {"今日次数已用完", "今日剩余次数：2/2", "今日剩余次数：999/999"}},
        {"biographies count five", false, false, {{"week", 7}, {"202", {{"sum", 4}}}, {"204", {{"sum", 5}}}},
         {"今日剩余次数：5/5", "今日剩余次数：1/5", "今日剩余次数：5/5", "今日次数已用完"}},
        {"biographies have no test tile", false, true, {{"week", 7}},
         {"今日剩余次数：5/5", "今日剩余次数：5/5", "今日剩余次数：5/5", "今日剩余次数：5/5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        isDebug = c.debug;
        openArea(c.sand, c.time);
        ASSERT_EQ(area->tiles().size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(label(i), c.labels[i]) << i;
    }
}

TEST_F(ActivityScreensTest, TheLimitInfoIsReadWhenItRunsOutAndWrittenIntoTheSceneDataInPlace) {
    game->server().clock().set(1798344000); // a Sunday
    openArea(true, Json{{"week", 1}, {"openTime", 5}});
    EXPECT_EQ(count("getActivityLDLimitInfo"), 0u);
    EXPECT_FALSE(area->isOpen(1));
    // The screen counts whole seconds: half a second's margin on each side of the due one.
    game->advanceClock(3.5);
    game->frames(2);
    EXPECT_EQ(count("getActivityLDLimitInfo"), 0u);
    game->advanceClock(1.5);
    game->frames(1);
    EXPECT_TRUE(area->isRefreshOut());
    // The reply comes in after some frames of real waiting: the next refresh is due openTime after that second.
    const long long sent = engine::clock().wallSeconds();
    settle();
    EXPECT_EQ(count("getActivityLDLimitInfo"), 1u) << "one refresh in flight at a time";
    EXPECT_EQ(lastRequest("getActivityLDLimitInfo").value("mode_id", 0), 1);
    game->frames(1);
    EXPECT_FALSE(area->isRefreshOut());
    EXPECT_EQ(data->limit.week, 7) << "the history's table holds the newest info";
    EXPECT_EQ(data->limitCountNum, 2);
    EXPECT_TRUE(area->isOpen(1));
    EXPECT_TRUE(labelShown(1));
    EXPECT_FALSE(area->tileWidget(1)->isGrey());
    EXPECT_EQ(area->tileWidget(0)->getPosition().x, 0) << "after a refresh the tiles stand at once";
    EXPECT_EQ(area->tileWidget(0)->getParent()->getParent()->getPositionX(), 60) << "the column where the layout has it";
    EXPECT_GE(area->nextUpdateTime(), sent + data->limit.openTime);
    EXPECT_LE(area->nextUpdateTime(), engine::clock().wallSeconds() + data->limit.openTime);

    // An openTime at the end of the range is held there: never due, nothing overflows.
    openArea(true, Json{{"week", 7}, {"openTime", std::numeric_limits<long long>::max()}});
    game->advanceClock(86400 * 365.0);
    game->frames(2);
    EXPECT_FALSE(area->isRefreshOut());
    EXPECT_EQ(area->nextUpdateTime(), std::numeric_limits<long long>::max());

    // openTime 0: asked again on the next frame.
    openArea(false, Json{{"week", 7}, {"openTime", 0}});
    settle();
    EXPECT_EQ(count("getActivityLDLimitInfo"), 2u);
    EXPECT_EQ(lastRequest("getActivityLDLimitInfo").value("mode_id", 0), 2);
}

TEST_F(ActivityScreensTest, ARefusedRefreshIsAskedAgainAfterTenTwentyAndFortySeconds) {
    game->server().scriptFault("getActivityLDLimitInfo", Fault::refuse(5204), 3);
    openArea(true, Json{{"week", 7}, {"openTime", 0}});
    settle();
    game->frames(1);
    ASSERT_EQ(count("getActivityLDLimitInfo"), 1u);
    long long sent = 0; // the second the last refresh went out; its answer comes some frames later
    for (long long wait : {10, 20, 40}) {
        SCOPED_TRACE(wait);
        const std::size_t before = count("getActivityLDLimitInfo");
        // The screen counts whole seconds: half a second's margin on each side of the due one.
        game->advanceClock(double(wait) - 1.5);
        game->frames(3);
        EXPECT_EQ(count("getActivityLDLimitInfo"), before) << "not before the back-off";
        game->advanceClock(1.5);
        game->frames(1);
        sent = engine::clock().wallSeconds();
        settle();
        game->frames(1);
        EXPECT_EQ(count("getActivityLDLimitInfo"), before + 1);
    }
    // The fourth answer is the server's own: the back-off starts anew from the info's openTime.
    EXPECT_GE(data->limit.week, 1);
    EXPECT_GT(data->limit.openTime, 0);
    EXPECT_GE(area->nextUpdateTime(), sent + data->limit.openTime);
    EXPECT_LE(area->nextUpdateTime(), engine::clock().wallSeconds() + data->limit.openTime);
}

TEST_F(ActivityScreensTest, OpenedWithoutDataTheScreenAsksForTheInfoOnItsFirstFrame) {
    game->server().clock().set(1798430400); // a Monday
    openArea(false, SceneValue());
    settle();
    game->frames(1);
    EXPECT_EQ(count("getActivityLDLimitInfo"), 1u);
    ASSERT_EQ(area->tiles().size(), 4u);
    EXPECT_EQ(area->sceneData()->limitCountNum, 5);
    EXPECT_EQ(area->sceneData()->limit.week, 1);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(area->isOpen(i), i == 1) << i;
    EXPECT_EQ(label(1), "今日剩余次数：5/5");
}

TEST_F(ActivityScreensTest, AClosedTileAnswersWithItsToastAndAnOpenOneShrinksThenOpensItsBattleList) {
    isDebug = true;
    openArea(true, Json{{"week", 1}, {"openTime", 3600}, {"101", {{"sum", 2}}}});
    // The slide-in: each tile from the right edge, the last one latest; then all in place. No back button.
    EXPECT_GT(area->tileWidget(2)->getPositionX(), area->tileWidget(0)->getPositionX());
    EXPECT_FALSE(visibleWidget("back_bt"));
    EXPECT_TRUE(visibleWidget("title_3"));
    EXPECT_TRUE(visibleWidget("navi_shop_bt")) << "the bottom menu";
    EXPECT_TRUE(visibleWidget("PageView_13")) << "the mode strip";
    game->runFor(1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(area->tileWidget(i)->getPositionX(), 0) << i;
    // Closed: no shrink, its toast on release, no request.
    const engine::Vec2 closed = centre(area->tileWidget(1));
    touch(engine::InputEvent::Kind::TouchBegan, closed);
    EXPECT_FLOAT_EQ(area->tileWidget(1)->getScaleX(), 1);
    touch(engine::InputEvent::Kind::TouchEnded, closed);
    EXPECT_EQ(lastToast(), "每周二、四、六、日开启，可获得大量经验书");
    EXPECT_EQ(count("getBattleScore"), 0u);
    game->runFor(3); // the toast takes the touches while it stands

    // Open, with its entries used: pressed it shrinks about its centre, released it still leads on.
    auto tile = area->tileWidget(0);
    const engine::Vec2 place = tile->getPosition();
    touch(engine::InputEvent::Kind::TouchBegan, centre(tile));
    EXPECT_FLOAT_EQ(tile->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(tile->getPositionX(), place.x + tile->getContentSize().width * 0.05f);
    game->server().scriptFault("getBattleScore", Fault::refuse(5204), 1);
    touch(engine::InputEvent::Kind::TouchEnded, centre(tile));
    EXPECT_FLOAT_EQ(tile->getScaleX(), 1);
    EXPECT_EQ(tile->getPosition(), place);
    settle();
    game->frames(1);
    EXPECT_EQ(sceneId(), g_enum_scene_id::FORBIDDEN_AREA) << "a refused score keeps the tiles";
    const std::optional<LoginKeys> keys = getLoginKeys();
    ASSERT_TRUE(keys);
    const Json score = lastRequest("getBattleScore");
    EXPECT_EQ(score.value("type", Json()), Json("1"));
    EXPECT_EQ(score.value("userId", 0LL), keys->userId);
    EXPECT_EQ(score.value("stage", 0), 101);

    game->runFor(5); // the guard's window
    tapTile(0);
    settle();
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_COPY_LEVEL);
    const auto& made = area->lastBattleData();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, 101);
    EXPECT_EQ(made->name, "古墓寻宝");
    EXPECT_EQ(made->icon, "stage_icon_indoor01");
    EXPECT_FALSE(made->countries);
    EXPECT_EQ(made->useNum, 2);
    EXPECT_EQ(made->useCountNum, 2);
    EXPECT_TRUE(made->starInfo.contains("BattleScore"));
}

TEST_F(ActivityScreensTest, TheTestTileAndABiographyBuildTheirListData) {
    isDebug = true;
    openArea(true, Json{{"week", 3}, {"openTime", 3600}});
    game->runFor(1);
    tapTile(2);
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_COPY_LEVEL);
    EXPECT_EQ(count("getBattleScore"), 0u) << "the test tile needs no request";
    auto test = area->lastBattleData();
    EXPECT_EQ(test->id, 103);
    EXPECT_EQ(test->name, "测试");
    EXPECT_EQ(test->icon, "stage_icon_lava01");
    EXPECT_EQ(test->useNum, 0);
    EXPECT_EQ(test->useCountNum, 999);
    EXPECT_EQ(test->starInfo, (Json{{"BattleScore", Json::object()}}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->cardCount(), 1u);
    EXPECT_TRUE(cardShows(0, "star_03")) << "the test activity shows three stars";

    openArea(false, Json{{"week", 3}, {"openTime", 3600}, {"203", {{"sum", 1}}}});
    auto bio = area->battleListData(2, Json{{"BattleScore", Json::object()}});
    EXPECT_EQ(bio->id, 203);
    EXPECT_EQ(bio->name, "吴国列传");
    EXPECT_EQ(bio->countries, 3);
    EXPECT_EQ(bio->useNum, 1);
    EXPECT_EQ(bio->useCountNum, 5);
}

TEST_F(ActivityScreensTest, RepliesAfterTheScreenWasLeftDoNothing) {
    game->server().scriptFault("getActivityLDLimitInfo", Fault::hold(), 1);
    game->server().scriptFault("getBattleScore", Fault::hold(), 1);
    game->server().clock().set(1798344000);
    openArea(true, Json{{"week", 1}, {"openTime", 0}});
    game->runFor(1);
    tapTile(0);
    game->frames(2);
    EXPECT_TRUE(area->isRefreshOut());
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(2);
    game->server().releaseHeld("getActivityLDLimitInfo");
    game->server().releaseHeld("getBattleScore");
    settle();
    game->frames(3);
    EXPECT_EQ(count("getActivityLDLimitInfo"), 1u);
    EXPECT_EQ(count("getBattleScore"), 1u);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_EQ(data->limit.week, 1) << "the left screen's table is not touched";
    EXPECT_FALSE(list);
}

TEST_F(ActivityScreensTest, AHireListThatArrivesAfterTheListWasLeftOpensNothing) {
    UserData::getInstance().setUserLevel(20);
    UserData::getInstance().setUserStamina(60);
    openList(activity(101, 0, 2));
    game->server().scriptFault("getEmployFriend", Fault::hold(), 1);
    pressPlay(0);
    game->frames(3);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(2);
    game->server().releaseHeld("getEmployFriend");
    settle();
    game->frames(3);
    EXPECT_EQ(count("getEmployFriend"), 1u);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

TEST_F(ActivityScreensTest, TheListShowsEveryBattleByAscendingIdWithCoversStarsAndTheFirstFourDrops) {
    UserData::getInstance().setUserLevel(20);
    openList(activity(101, 0, 2, {{"BattleScore", {{"101002", {{"star", 2}, {"score", 700}}}}}}));
    ASSERT_EQ(list->cardCount(), 5u);
    EXPECT_TRUE(visibleWidget("back_bt")) << "the list goes back through the history";
    EXPECT_EQ(list->lsitView->getPositionX(), 20) << "the fly-in's end";
    const long long ids[] = {101001, 101002, 101003, 101004, 101005};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->t_current_battles[i].value("id", 0LL), ids[i]);
        EXPECT_EQ(list->cardWidget(i)->getName(), "Enemy" + std::to_string(i + 1));
        EXPECT_EQ(cardShows(i, "scene_bg_cave01_hei"), i >= 2) << "covered above the player's level";
        for (const char* hidden : {"sweep_button", "sweep10_button", "nsweep", "Panel_42", "Image_35",
                                   "ssbonus_content", "Image_29", "Image_30", "Image_31"})
            EXPECT_FALSE(cardShows(i, hidden)) << hidden;
        EXPECT_EQ(cardShows(i, "Panel_satr"), i == 1);
    }
    EXPECT_EQ(cardText(0, "level_name"), "古墓寻宝·一");
    EXPECT_EQ(cardText(0, "stamina_cost"), "10");
    EXPECT_EQ(cardText(0, "round_total"), "3");
    EXPECT_TRUE(cardShows(1, "star_02"));
    EXPECT_FALSE(cardShows(1, "star_03"));
    EXPECT_EQ(list->getBattleStar(101002), 2);
    EXPECT_EQ(list->getBattleScore(101002), 700);
    EXPECT_EQ(list->getBattleStar(101001), 0);
    EXPECT_EQ(list->getBattleScore(101001), 0);
    // Five goods among the monsters of 101001: four shown, in order.
    EXPECT_EQ(CombatCopyLevel::dropGoods(101001), (std::vector<long long>{60005, 60005, 60006, 60005}));

    // An activity without battles: an empty list.
    openList(activity(999, 0, 2));
    EXPECT_EQ(list->cardCount(), 0u);
}

TEST_F(ActivityScreensTest, FewerDropsLeaveSlotsEmptyAndAMissingBossShowsNoPicture) {
    ManagerDropDuplicate::getInstance().initDrop(
        {Json::array({{{"battle", 101001}, {"monster_id", 1011}, {"is_boss", 1}, {"prop_1", 60005}}})});
    UserData::getInstance().setUserLevel(20);
    openList(activity(101, 0, 2));
    EXPECT_EQ(CombatCopyLevel::dropGoods(101001), (std::vector<long long>{60005}));
    auto slot = [&](int n) {
        return engine::ui::Helper::seekWidgetByName(list->cardWidget(0), "Image_eq0" + std::to_string(n));
    };
    EXPECT_FALSE(slot(1)->getChildren().empty());
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(slot(n)->getChildren().empty()) << n;

    EXPECT_FALSE(list->bossPicture(101001).empty());
    list->t_all_battle_monsters["101001"] = Json::array({{{"monster_id", 1009}, {"is_boss", 0}}});
    EXPECT_EQ(list->bossPicture(101001), "") << "no boss row";
    list->t_all_battle_monsters["101001"] = Json::array({{{"monster_id", 987654}, {"is_boss", 1}}});
    EXPECT_EQ(list->bossPicture(101001), "") << "a boss AllMonsters.json lacks";
}

TEST_F(ActivityScreensTest, PlayRefusesByLevelThenEntriesThenStaminaAndElseOpensTheHireChoice) {
    struct Case {
        const char* what;
        int level;
        long long used, stamina;
        size_t card; // 202001 costs 10 and needs level 20
        std::string toast;
        bool hires;
    } cases[] = {
        {"the level comes before the entries", 10, 5, 0, 0, "等级到达20级后可进入", false},
        {"the entries come before the stamina", 20, 5, 0, 0, "今日次数已用完", false},
        {"too little stamina: the purchase offer", 20, 1, 9, 0, "", false},
        {"a cost equal to the stamina is enough", 20, 1, 10, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::getInstance().setUserLevel(c.level);
        UserData::getInstance().setUserStamina(c.stamina);
        openList(activity(202, c.used, 5, {{"BattleScore", Json::object()}}));
        const std::size_t hires = count("getEmployFriend");
        pressPlay(c.card);
        settle();
        game->frames(3);
        EXPECT_EQ(count("getEmployFriend"), hires + (c.hires ? 1 : 0));
        if (!c.toast.empty()) {
            EXPECT_EQ(lastToast(), c.toast);
        }
        if (!c.hires) {
            EXPECT_EQ(sceneId(), g_enum_scene_id::COMBAT_COPY_LEVEL);
            game->runFor(3); // the toast or the offer goes
            continue;
        }
        ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
        const auto& d = list->data;
        EXPECT_EQ(d->tBattle.value("id", 0), 202001);
        EXPECT_EQ(d->tStage, (Json{{"icon", "stage_icon_indoor01"}, {"id", 202}, {"activities", 1}}));
        EXPECT_EQ(d->star, 0) << "an empty BattleScore";
        EXPECT_EQ(d->score, 0);
        EXPECT_EQ(d->countries, 2);
        EXPECT_FALSE(d->defaultBattle);
        game->runFor(5);
    }
}

} // namespace
} // namespace level_test
