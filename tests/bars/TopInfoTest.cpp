// The top information bar: what each type shows, the counters that follow the
// player data every frame, the title and panel changes screens make later, the
// back button and the stamina tooltip.
#include <gmock/gmock.h>

#include "BarsFixture.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "manager/ManagerWeapon.h"
#include "ui/TopInfo.h"

namespace bars_test {
namespace {

using namespace g_enum_n_top_info_type;
using engine::ui::Text;

// The three panels' visibility as one value, so a test can compare the whole state at once and
// notice a panel left on by mistake as well as one missing.
struct Panels {
    bool generals, currency, stamina;
    bool operator==(const Panels&) const = default;
};
// Lets a failed comparison name the panels instead of printing raw bytes.
std::ostream& operator<<(std::ostream& os, const Panels& p) {
    return os << "{generals " << p.generals << ", currency " << p.currency << ", stamina " << p.stamina << "}";
}

// Each test first registers a screen whose builder adds a top bar of a chosen type, then opens
// that screen and reads the bar's widgets by name. Later changes go through LoadgameUI or the
// player data, and the same widgets are read again after the frames they need.
class TopInfoTest : public BarsTest {
protected:
    engine::NodePtr bar() const { return scene()->getChildByTag(kTopInfoTag); }
    std::shared_ptr<Text> text(const std::string& name) const { return find<Text>(name); }
    Panels panels() const {
        // The values follow the field order of Panels, and isVisible reads the widget's own flag,
        // whatever its parents are.
        return {find("status_top_generals_bg")->isVisible(), find("Panel_money")->isVisible(),
                find("tili_top_bg")->isVisible()};
    }
    std::vector<std::string> titles() const {
        return {text("title_1")->getString(), text("title_2")->getString(), text("title_3")->getString()};
    }
    // A screen of the id whose scene carries a top bar of the type.
    void topBarScreen(int sceneId, int topType, engine::ui::Widget::TouchListener back = nullptr,
                      bool showBack = true) {
        // The builder runs later, when the screen is opened, so it captures copies: references to
        // these parameters would be dangling by then.
        screen(sceneId, [topType, back, showBack](engine::Scene* s, const SceneValue&) {
            LoadgameUI::getInstance().addTopInfo(s, topType, back, showBack);
        });
    }
};

TEST_F(TopInfoTest, EachTypeShowsItsTitleAndOnePanel) {
    const Panels none{false, false, false}, generals{true, false, false}, currency{false, true, false},
        stamina{false, false, true};
    struct Case {
        int type;
        std::string title;
        Panels shown;
    } cases[] = {
        {GENERALS_LIST_AND_GOLD, "武将列表", generals},
        {BACK_PACK_AND_GOLD, "背包", currency},
        {LEVEL_AND_STAMINA, "关卡选择", stamina},
        {FRIEND_AND_STAMINA, "武将雇佣", currency},
        {ATTACK_CONFIRM_AND_STAMINA, "出战配置", stamina},
        {GENERALS_DETAILS_AND_GOLD, "武将详情", currency},
        {GENERALS_CONFING_INFO_AND_GENERALS_HOLD_NUM, "", none},
        {GENERALS_SELECT_AND_GENERALS_FINGHT_NUM, "", none},
        {MALL_AND_GOLD, "商城", currency},
        {SELECT_LEVEL_AND_STAMTNA, "", stamina},
        {FORBIDDEN_AREA_AND_STAMTNA, "黄沙百战", stamina},
        {BIOGRAPHIES_AREA_AND_STAMTNA, "Velmora列传", stamina},
        {EMAIL_AND_GOLD, "邮件", currency},
        {OPTIONS_AND_GOLD, "选项", currency},
        {DAILYTASK_AND_GOLD, "每日活动", currency},
        {ACHIEVEMENT_AND_GOLD, "成就", currency},
    };
    // Ties the table to the number of types, so a new type fails here until it has a row.
    ASSERT_EQ(std::size(cases), std::size_t(kCount));
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Every row registers the same scene id again with another type, and this must come before
        // the open that builds the bar.
        topBarScreen(g_enum_scene_id::MALL_SCENE, c.type);
        open(g_enum_scene_id::MALL_SCENE);
        ASSERT_TRUE(bar());
        EXPECT_EQ(bar()->getLocalZOrder(), kTopInfoZOrder);
        // All three title labels have to carry the same text, so one label left behind fails the
        // row.
        EXPECT_EQ(titles(), std::vector<std::string>(3, c.title));
        // The labels stand outside the strip, so a title written later (the chapter map's) shows.
        for (const char* label : {"title_1", "title_2", "title_3"})
            EXPECT_TRUE(text(label)->isVisibleInTree()) << label;
        EXPECT_EQ(panels(), c.shown);
        EXPECT_TRUE(find("back_bt")->isVisible());
    }
}

TEST_F(TopInfoTest, BackButtonHiddenOrTheScreensOwn) {
    topBarScreen(g_enum_scene_id::BIOGRAPHIES_SCENE, BIOGRAPHIES_AREA_AND_STAMTNA, nullptr, false);
    open(g_enum_scene_id::BIOGRAPHIES_SCENE);
    EXPECT_FALSE(find("back_bt")->isVisible());
    EXPECT_EQ(text("title_3")->getString(), "Velmora列传");
    EXPECT_EQ(panels(), (Panels{false, false, true}));

    // The listener is called with the touch phase, and only Ended adds 1, so one tap counts once.
    int ownBack = 0;
    topBarScreen(g_enum_scene_id::WEAPON_CONFING_INFO, GENERALS_CONFING_INFO_AND_GENERALS_HOLD_NUM,
                 [&](engine::ui::Widget*, engine::TouchPhase phase) { ownBack += phase == engine::TouchPhase::Ended; });
    // The home page is opened first so that there is a previous screen: a default back would have
    // somewhere to go, and staying put proves that the own listener replaced it.
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    open(g_enum_scene_id::WEAPON_CONFING_INFO);
    // Drops the sounds of opening the screens, leaving only what the tap itself plays.
    game->audio().clear();
    ASSERT_TRUE(game->tap("back_bt")) << game->lastError();
    // A scene switch lands at the end of a frame, so without this frame an unwanted switch would
    // go unnoticed.
    game->frames(1);
    EXPECT_EQ(ownBack, 1);
    EXPECT_EQ(currentScene(), g_enum_scene_id::WEAPON_CONFING_INFO);
    EXPECT_THAT(effects(), ::testing::IsEmpty());
}

TEST_F(TopInfoTest, DefaultBackShowsThePreviousScreenWithItsSound) {
    topBarScreen(g_enum_scene_id::MALL_SCENE, MALL_AND_GOLD);
    topBarScreen(g_enum_scene_id::EMAIL_SCENE, EMAIL_AND_GOLD);
    // Opens home, mall and email in turn, so the back button pressed on the email screen has to
    // lead to the mall.
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    open(g_enum_scene_id::MALL_SCENE);
    open(g_enum_scene_id::EMAIL_SCENE);
    game->audio().clear();
    ASSERT_TRUE(game->tap("back_bt")) << game->lastError();
    game->frames(1);
    EXPECT_EQ(currentScene(), g_enum_scene_id::MALL_SCENE);
    EXPECT_THAT(effects(), ::testing::ElementsAre("res/sound/back.mp3"));
    // The history lists the newest screen first, and the email screen is gone from it: going back
    // removes the entry instead of adding the mall a second time.
    EXPECT_THAT(historyIds(), ::testing::ElementsAre(g_enum_scene_id::MALL_SCENE, g_enum_scene_id::HOME_PAGE_SCENE));
}

TEST_F(TopInfoTest, CountersFollowThePlayerDataWithinAFrame) {
    topBarScreen(g_enum_scene_id::COMBAT_LEVLE, LEVEL_AND_STAMINA);
    ManagerWeapon& roster = ManagerWeapon::getInstance();
    // One owned hero, so the counter's left number starts at 1 and the grant of hero 102 below
    // makes it 2.
    roster.iniWeaponPlayerList(Json{{"heros", Json::array({{{"heroid", 101}, {"level", 1}}})}});
    ASSERT_EQ(roster.getHoldGeneralsNum(), 1);
    // The total comes from the roster itself, so the test does not depend on how many generals are
    // configured.
    const std::string generals = "1/" + std::to_string(roster.getAllGeneralsNum());

    // The scene is set directly and the frames are counted by hand, because the test looks at the
    // bar before its first tick.
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE);
    game->frames(1); // the switch lands at the end of this frame, after the tick
    EXPECT_EQ(text("tili_top_num")->getString(), "0/0") << "the numbers come with the tick, not with the bar";
    game->frames(1);
    EXPECT_EQ(text("tili_top_num")->getString(), "45/60");
    EXPECT_EQ(text("money_num_top")->getString(), "1200");
    EXPECT_EQ(text("yuanbao_num_top")->getString(), "88");
    // Written whatever the type shows: the hidden panels too.
    EXPECT_EQ(text("top_generals_num")->getString(), generals);

    // The rows build on each other, so their order matters: the stamina of 75 set by the first is
    // still there when the second changes the cap, giving 75/62.
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* label;
        std::string shown;
    } changes[] = {
        {"a reward past the cap", [] { UserData::getInstance().setUserStamina(75); }, "tili_top_num", "75/60"},
        {"a new cap", [] { UserData::getInstance().setUserStaminaMax(62); }, "tili_top_num", "75/62"},
        {"gold at its limit", [] { ManagerUserData::getInstance().addUserGold(g_n_user_max_gold); }, "money_num_top",
         "999999999"},
        {"premium currency spent", [] { ManagerUserData::getInstance().reduceUserRmb(88); }, "yuanbao_num_top", "0"},
        {"a hero granted", [&] { roster.addGeneralsInfoById(102); }, "top_generals_num",
         "2/" + std::to_string(roster.getAllGeneralsNum())},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // One frame must be enough, as the counters are written by a tick and not by the setters.
        game->frames(1);
        EXPECT_EQ(text(c.label)->getString(), c.shown);
    }

    // After a logout the bar keeps what it showed and nothing reads the dropped managers.
    clearLoginData();
    // A bar still reading the player data would show 5 after the next frames instead of the old
    // number.
    UserData::getInstance().setUserGold(5);
    game->frames(2);
    EXPECT_EQ(text("money_num_top")->getString(), "999999999");
}

TEST_F(TopInfoTest, LaterTitlesAndTheirPanelSwitches) {
    topBarScreen(g_enum_scene_id::GENERALS_LIST, GENERALS_LIST_AND_GOLD);
    open(g_enum_scene_id::GENERALS_LIST);
    const Panels generals{true, false, false}, currency{false, true, false}, stamina{false, false, true};
    // One bar goes through all rows, so each starts from the panels the row before left: the last
    // two expect the stamina panel only because the chapter row switched it on.
    struct Case {
        int type;
        std::string title;
        Panels shown;
    } cases[] = {
        {FRIEND_AND_STAMINA, "武将雇佣", currency},
        {GENERALS_LIST_AND_GOLD, "武将列表", generals},
        {SELECT_LEVEL_AND_STAMTNA, "第二章 赤炎谷", stamina},
        // Any other type writes the title only.
        {MALL_AND_GOLD, "商城", stamina},
        {ACHIEVEMENT_AND_GOLD, "成就", stamina},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        LoadgameUI::getInstance().setTopInfoTitle(c.title, c.type);
        EXPECT_EQ(titles(), std::vector<std::string>(3, c.title));
        EXPECT_EQ(panels(), c.shown);
    }

    // The bar added last takes the title even once its scene has gone.
    engine::NodePtr old = bar();
    open(g_enum_scene_id::HOME_PAGE_SCENE);
    LoadgameUI::getInstance().setTopInfoTitle("邮件", EMAIL_AND_GOLD);
    // The search starts at the held bar, since it no longer belongs to the running scene.
    auto oldTitle = std::dynamic_pointer_cast<Text>(engine::ui::Helper::seekWidgetByName(old, "title_2"));
    ASSERT_TRUE(oldTitle);
    EXPECT_EQ(oldTitle->getString(), "邮件");
}

TEST_F(TopInfoTest, HoldingTheStaminaPanelShowsTheTooltip) {
    topBarScreen(g_enum_scene_id::ATTACKCONFIRM, ATTACK_CONFIRM_AND_STAMINA);
    open(g_enum_scene_id::ATTACKCONFIRM);
    // An empty hook stands for a tooltip that nobody provides; holding the panel must then do
    // nothing and not call it.
    popupHooks().createPhysicalInfo = nullptr;
    ASSERT_TRUE(game->tap("tili_top_bg")) << "with an empty slot a hold shows nothing, " << game->lastError();

    int built = 0;
    // Counts how often the tooltip is built, and the plain layer it returns is enough for checking
    // name, place and order.
    popupHooks().createPhysicalInfo = [&] {
        ++built;
        return engine::Layer::create();
    };
    // Counts the scene's children of the tooltip's name, so a second one left behind would show as
    // well.
    auto tooltips = [this] {
        int n = 0;
        for (const auto& child : scene()->getChildren())
            n += child->getName() == kPhysicalInfoName;
        return n;
    };

    // Press and release are separate steps here, because the tooltip is on the scene only while
    // the finger is down.
    ASSERT_TRUE(game->press("tili_top_bg")) << game->lastError();
    engine::NodePtr shown = scene()->getChildByName(kPhysicalInfoName);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getPosition(), (engine::Vec2{kPhysicalInfoX, kPhysicalInfoY}));
    EXPECT_EQ(shown->getLocalZOrder(), kPhysicalInfoZOrder);
    ASSERT_TRUE(game->release());
    game->frames(1);
    EXPECT_EQ(tooltips(), 0);

    // Slid off and lifted elsewhere: gone all the same.
    ASSERT_TRUE(game->drag("tili_top_bg", 360, 300));
    game->frames(1);
    // One built for the press and one for the drag; the first tap came before the hook was set.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(tooltips(), 0);
}

} // namespace
} // namespace bars_test
