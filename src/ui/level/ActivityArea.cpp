/*
 * Two activity screens share one base class, which shows a column of battle tiles that open by
 * weekday and carry a count of uses left today. The factory makes the object first and then calls
 * init, which takes the limit data, builds the scene and fills the tiles. A per-frame check asks
 * the server for new limits once the current ones run out, and its reply fills the same tiles
 * again. A finished tap on an open tile fetches its scores and hands a battle list to the next
 * scene. Callbacks hold the screen weakly, and replies that arrive after it is left change nothing
 * visible.
 */
#include "ui/level/ActivityArea.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseDataActivities.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "platform/NativeUtil.h"
#include "ui/TopInfo.h"
#include "ui/level/ActivityBattleListData.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kFrameFile = "ditu_jinqu.json";
constexpr const char* kTileFile = "Sand.json";
constexpr const char* kLeftPrefix = "今日剩余次数：";
constexpr const char* kUsedUp = "今日次数已用完";
constexpr float kPressedScale = 0.9f;
constexpr float kSlideSeconds = 0.2f;
constexpr float kSlideStagger = 1.0f / 20;
constexpr const char* kRefreshKey = "activity_limit_refresh";

// Slots are indexed by the weekday itself, 1 for Monday to 7 for Sunday, so slot 0 stays false.
// openOn({1, 3, 5, 7}) sets slots 1, 3, 5 and 7. A day outside 0 to 7 would index past the array.
constexpr std::array<bool, 8> openOn(std::initializer_list<int> days) {
    std::array<bool, 8> on{};
    for (int d : days)
        on[static_cast<size_t>(d)] = true;
    return on;
}

constexpr std::array<bool, 8> kAlways = {false, true, true, true, true, true, true, true};

// The days and the toast that explains them are written separately, so a change to one needs the
// same change in the other. The test tile is open on every weekday, and its flag also skips the
// server's counts and the score request.
std::vector<ActivityTile> sandTiles() {
    std::vector<ActivityTile> tiles = {
        {1, 101, "古墓寻宝", "stage_icon_indoor01", std::nullopt, openOn({1, 3, 5, 7}),
         "每周一、三、五、日开启，可获得大量金币", false},
        {2, 102, "恶魔试炼", "stage_icon_lava01", std::nullopt, openOn({2, 4, 6, 7}),
         "每周二、四、六、日开启，可获得大量经验书", false},
    };
    if (isDebug) tiles.push_back({3, 103, "测试", "stage_icon_lava01", std::nullopt, kAlways, "", true});
    return tiles;
}

// Monday to Thursday open one tile each, Friday opens 201 and 202, Saturday 203 and 204, and
// Sunday all four.
std::vector<ActivityTile> biographyTiles() {
    return {
        {1, 201, "蜀国列传", "stage_icon_indoor01", 1, openOn({2, 5, 7}),
         "每周二、五、日开启,奖励枪类武将装备,只有蜀国武将可出战.", false},
        {2, 202, "魏国列传", "stage_icon_indoor01", 2, openOn({1, 5, 7}),
         "每周一、五、日开启,奖励刀类武将装备,只有魏国武将可出战.", false},
        {3, 203, "吴国列传", "stage_icon_indoor01", 3, openOn({3, 6, 7}),
         "每周三、六、日开启,奖励弓类武将装备,只有吴国武将可出战.", false},
        {4, 204, "群雄列传", "stage_icon_indoor01", 4, openOn({4, 6, 7}),
         "每周四、六、日开启,奖励扇类武将装备,只有群雄武将可出战.", false},
    };
}

// The values are positional, so a field added to or moved in ActivityScreenKind has to be matched
// here and in kBiographyKind.
const ActivityScreenKind kSandKind{"ForbiddenArea",
                                   g_enum_scene_id::FORBIDDEN_AREA,
                                   g_battle_mode::FORBIDDENAREA,
                                   1,
                                   2,
                                   g_enum_n_ui_file_name_id::FORBIDDENAREA_TEMP,
                                   g_enum_n_ui_file_name_id::SAND_TEMP,
                                   g_enum_n_top_info_type::FORBIDDEN_AREA_AND_STAMTNA,
                                   "黄沙百战",
                                   20,
                                   true};
const ActivityScreenKind kBiographyKind{"Biographies",
                                        g_enum_scene_id::BIOGRAPHIES_SCENE,
                                        g_battle_mode::BIOGRAPHIES,
                                        2,
                                        5,
                                        g_enum_n_ui_file_name_id::FORBIDDENAREA,
                                        g_enum_n_ui_file_name_id::SAND,
                                        g_enum_n_top_info_type::BIOGRAPHIES_AREA_AND_STAMTNA,
                                        "Velmora列传",
                                        30,
                                        false};

long long nowSeconds() {
    return engine::clock().wallSeconds();
}

// The second `seconds` after now, held at the ends of the range: `openTime` is the server's, whatever it is.
long long secondsFromNow(long long seconds) {
    long long at = 0;
    // The sum can overflow only in the direction of the sign of seconds, as that is the only way
    // to leave the range. A huge openTime thus becomes the largest second, which means no further
    // refresh, instead of wrapping to a past one that would ask on every frame.
    if (__builtin_add_overflow(nowSeconds(), seconds, &at))
        return seconds > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return at;
}

// Without a tip dialog the message is dropped.
void toast(const std::string& text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

} // namespace

// Nothing is built here: initUI and fillTiles use weak_from_this, which is empty until a
// shared_ptr owns the object.
ActivityArea::ActivityArea(const ActivityScreenKind& kind, std::vector<ActivityTile> tiles)
    : t_kind(kind), t_tiles(std::move(tiles)) {}

void ActivityArea::init(const SceneValue& value) {
    data = value.as<ActivitySceneData>();
    if (!data) {
        // A developer's open-scene: nothing known yet, so the first frame asks for it.
        engine::logInfo("%s: opened without limit info; it is asked for at once", t_kind.screen);
        data = std::make_shared<ActivitySceneData>();
        data->mode = t_kind.mode;
        data->limitCountNum = t_kind.limitCountNum;
        data->limit.n_receive_time = nowSeconds();
    }
    initUI();
}

// Gives 0 for an index past the tiles and also before the first fill.
long long ActivityArea::usedCount(size_t tile) const {
    return tile < t_used.size() ? t_used[tile] : 0;
}

bool ActivityArea::isOpen(size_t tile) const {
    return tile < t_open.size() && t_open[tile];
}

// With a limit of 3 and 1 use the label ends in 2/3; at 3 uses, or with a limit of 0, it is the
// used-up text. fillTiles keeps the used count from going below 0, so the number left can't exceed
// the limit.
std::string ActivityArea::tileLabel(size_t tile) const {
    if (tile < t_tiles.size() && t_tiles[tile].test)
        return kLeftPrefix + std::to_string(kTestCount) + "/" + std::to_string(kTestCount);
    const long long used = usedCount(tile);
    if (used >= nCountNum) return kUsedUp;
    return kLeftPrefix + std::to_string(nCountNum - used) + "/" + std::to_string(nCountNum);
}

// Packs what the next scene needs about one tile. An index past the tiles gives a list with its
// default values.
std::shared_ptr<ActivityBattleListData> ActivityArea::battleListData(size_t tile, const Json& starInfo) const {
    auto list = std::make_shared<ActivityBattleListData>();
    if (tile >= t_tiles.size()) return list;
    const ActivityTile& t = t_tiles[tile];
    list->icon = t.icon;
    list->name = t.name;
    list->id = t.activityId;
    list->countries = t.countries;
    if (t.test) {
        list->useNum = 0;
        list->useCountNum = kTestCount;
        // The test tile has no reply to pass on, so it gets an empty score object in its place.
        list->starInfo = Json{{"BattleScore", Json::object()}};
    } else {
        list->useNum = usedCount(tile);
        list->useCountNum = nCountNum;
        list->starInfo = starInfo;
    }
    return list;
}

// The list view owns the tiles and this class refers to them weakly, so a tile removed by a refill
// gives null.
WidgetPtr ActivityArea::tileWidget(size_t tile) const {
    return tile < t_tile_widgets.size() ? t_tile_widgets[tile].lock() : nullptr;
}

bool ActivityArea::isShown() const {
    return scene && engine::Director::getInstance().getRunningScene() == scene.get();
}

void ActivityArea::initUI() {
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_root = ui.loadWidgetByID(t_kind.layoutId);
    if (!widget_root) widget_root = Widget::create();
    list_view = findWidget<engine::ui::ListView>(widget_root, "ListView_24", kFrameFile);
    // The column comes to rest where the layout puts it (its left edge, 0 in a layout as wide as the tiles).
    n_list_x = list_view->getPositionX();
    WidgetPtr tiles = ui.loadWidgetByID(t_kind.tileLayoutId);
    if (!tiles) tiles = Widget::create();
    tile_template = findWidget(tiles, "Button", kTileFile);
    scene->addChild(widget_root, 1);
    fillTiles(true);

    ui.addTopInfo(scene.get(), t_kind.topType, nullptr, false);
    ui.setTopInfoTitle(t_kind.title, t_kind.topType);
    ui.addBottomMenu(scene.get());
    ui.GameCopy(scene.get());

    // The check runs with the scene, so it ends when the scene goes.
    std::weak_ptr<ActivityArea> weak = weak_from_this();
    // The screen holds the scene, so a strong capture here would make a cycle and neither would be
    // freed. The interval of 0 runs the check on each frame; updateLimitInfo itself decides
    // whether a request is due.
    scene->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateLimitInfo();
        },
        0, kRefreshKey);
}

// Rebuilds all tiles from data, both on opening and after each accepted limit reply. t_used,
// t_open, t_tile_widgets and t_places are filled in the order of t_tiles, so one index serves them
// all.
void ActivityArea::fillTiles(bool slideIn) {
    const ActivityLimitInfo& limit = data->limit;
    nCountNum = data->limitCountNum;
    t_used.clear();
    t_open.clear();
    const int week = limit.week;
    for (const ActivityTile& t : t_tiles) {
        t_used.push_back(t.test ? 0 : std::max(0LL, limit.getSum(t.activityId)));
        // A week outside 1 to 7 closes all but the test tile, and the range check also guards the
        // array index. In week 3, tile 101 is open and 102 is closed.
        t_open.push_back(t.test || (week >= 1 && week <= 7 && t.openOn[static_cast<size_t>(week)]));
    }
    n_update_data_time = secondsFromNow(limit.openTime);

    const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
    list_view->setItemsMargin(t_kind.itemsMargin);
    list_view->setPositionX(visibleWidth);
    list_view->removeAllItems();
    t_tile_widgets.clear();
    t_places.clear();
    std::weak_ptr<ActivityArea> weak = weak_from_this();
    for (size_t i = 0; i < t_tiles.size(); ++i) {
        const ActivityTile& t = t_tiles[i];
        WidgetPtr tile = tile_template->clone();
        tile->setTag(t.tag);
        tile->setVisible(true);
        const std::string picture =
            t_kind.sandPictures ? getResPathStringSand(t.tag) : getResPathStringLieZhuan(t.tag);
        if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(tile))
            button->loadTextures(picture, picture, picture);
        auto label = findWidget<Text>(tile, "Label_5", kTileFile);
        label->setString(tileLabel(i));
        if (t_open[i]) {
            label->setVisible(true);
        } else {
            tile->setBright(false);
            if (g_nativeutil) g_nativeutil->setNodeGray(tile.get());
            label->setVisible(false);
        }
        // Closed tiles take touches too, since a tap on one shows the toast with its opening days.
        tile->setTouchEnabled(true);
        tile->addTouchEventListener([weak, i](Widget* sender, engine::TouchPhase phase) {
            if (auto self = weak.lock()) self->touchTile(sender, i, phase);
        });
        list_view->pushBackCustomItem(tile, false);
        t_tile_widgets.push_back(tile);
    }
    // The layout has to be done before the positions are read below, as these are the places the
    // slide and the press effect return to.
    list_view->refreshView();
    for (const auto& w : t_tile_widgets)
        t_places.push_back(w.lock()->getPosition());

    if (!slideIn) {
        list_view->setPositionX(n_list_x);
        return;
    }
    // On the frame after the tiles are added: the column comes in, each tile from the right edge.
    std::weak_ptr<engine::ui::ListView> weakList = list_view;
    // Copies, because a refill before the next frame replaces the members. Tiles gone by then fail
    // to lock and are skipped.
    std::vector<std::weak_ptr<Widget>> added = t_tile_widgets;
    std::vector<engine::Vec2> places = t_places;
    const float restX = n_list_x;
    list_view->scheduleOnce(
        [weakList, added, places, visibleWidth, restX](float) {
            auto list = weakList.lock();
            if (!list) return;
            list->setPositionX(restX);
            for (size_t n = 0; n < added.size(); ++n) {
                auto tile = added[n].lock();
                if (!tile) continue;
                tile->setPositionX(visibleWidth);
                // Each tile starts 0.05 seconds after the one above it: the third waits 0.1
                // seconds and arrives at 0.3.
                tile->runAction(engine::Sequence::create(engine::DelayTime::create(float(n) * kSlideStagger),
                                                         engine::MoveTo::create(kSlideSeconds, places[n])));
            }
        },
        0, "activity_slide_in");
}

void ActivityArea::touchTile(Widget* tile, size_t index, engine::TouchPhase phase) {
    if (!isButtonTouch(tile, g_enum_n_node_touch_enable_type::DEFAULT) || index >= t_tiles.size()) return;
    const engine::Vec2 place = index < t_places.size() ? t_places[index] : tile->getPosition();
    // Goes back to the recorded place and not the current one, which a press or an unfinished
    // slide may have shifted.
    auto restore = [tile, place] {
        tile->stopAllActions();
        tile->setScale(1);
        tile->setPosition(place);
    };
    switch (phase) {
    case engine::TouchPhase::Began:
        if (!isOpen(index)) return;
        // Shrunk about its horizontal centre: the left edge moves in by the width it loses on each side.
        tile->stopAllActions();
        // A press during the slide-in ends it, so the offset below is taken from the resting
        // place.
        tile->setPosition(place);
        tile->setScale(kPressedScale);
        // A tile 400 wide moves right by 400 * 0.1 / 2 = 20.
        tile->setPositionX(place.x + tile->getContentSize().width * (1 - kPressedScale) / 2);
        return;
    // A move ends only the pressed look; an Ended that follows still counts as a tap.
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Cancelled:
        if (isOpen(index)) restore();
        return;
    case engine::TouchPhase::Ended:
        break;
    }
    setButtonTouchTime(tile);
    restore();
    playKitEffect("ui");
    if (!isOpen(index)) {
        toast(t_tiles[index].closedToast);
        // Only the closed path resets the touch time set above; an open tile keeps it while its
        // list is being fetched.
        resetButtonTouchTime(tile);
        return;
    }
    openTile(tile, index);
}

// The used count is not checked here; it travels with the limit in the battle list.
void ActivityArea::openTile(Widget*, size_t index) {
    const ActivityTile& t = t_tiles[index];
    if (t.test) {
        battle_data = battleListData(index, Json());
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_COPY_LEVEL, SceneValue(battle_data));
        return;
    }
    const std::optional<LoginKeys> keys = getLoginKeys();
    // Without a login the request goes out with user id 0.
    const Json body{{"type", "1"}, {"userId", keys ? keys->userId : 0LL}, {"stage", t.activityId}};
    std::weak_ptr<ActivityArea> weak = weak_from_this();
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, body, [weak, index](bool ok, const Json& reply) {
        auto self = weak.lock();
        // A screen already left is not touched.
        if (!self || !self->isShown()) return;
        // On failure the tip shows the server's message and the player stays on this screen.
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            return;
        }
        self->battle_data = self->battleListData(index, reply);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_COPY_LEVEL,
                                                  SceneValue(self->battle_data));
    });
}

void ActivityArea::updateLimitInfo() {
    // One request at a time: the flag holds from sending until the reply, however many frames pass
    // between.
    if (b_get_wait || nowSeconds() < n_update_data_time) return;
    b_get_wait = true;
    std::weak_ptr<ActivityArea> weak = weak_from_this();
    sendHttpJson(g_enum_http_api_id::ACTIVITY_LIMIT, Json{{"mode_id", t_kind.modeId}},
                 [weak](bool ok, const Json& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     // Cleared before the isShown test, so that a reply to a hidden screen doesn't
                     // block later requests.
                     self->b_get_wait = false;
                     if (!self->isShown()) return;
                     const Json* time = jsonMember(reply, "time");
                     if (!ok || !time || !time->is_object()) {
                         setHttpTip(jsonMember(reply, "msg"));
                         // A refusing server is asked again later and later, not every round trip.
                         self->n_update_data_time = secondsFromNow(self->n_retry_seconds);
                         self->n_retry_seconds = std::min(self->n_retry_seconds * 2, kLastRetrySeconds);
                         return;
                     }
                     self->n_retry_seconds = kFirstRetrySeconds;
                     self->data->limit = ActivityLimitInfo::fromJson(*time, nowSeconds());
                     // Without the slide, so a refresh during use doesn't make the column fly in
                     // again.
                     self->fillTiles(false);
                 });
}

// sandTiles runs for each screen made, so isDebug is read on each opening.
ForbiddenArea::ForbiddenArea() : ActivityArea(kSandKind, sandTiles()) {}

std::shared_ptr<ForbiddenArea> ForbiddenArea::create(const SceneValue& value) {
    auto screen = std::make_shared<ForbiddenArea>();
    screen->init(value);
    return screen;
}

// The screen is returned beside its scene because the scene's callbacks hold it only weakly; with
// no other owner, touches and refreshes would do nothing.
ScreenResult ForbiddenArea::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    return {screen->getScene(), screen};
}

Biographies::Biographies() : ActivityArea(kBiographyKind, biographyTiles()) {}

std::shared_ptr<Biographies> Biographies::create(const SceneValue& value) {
    auto screen = std::make_shared<Biographies>();
    screen->init(value);
    return screen;
}

ScreenResult Biographies::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    return {screen->getScene(), screen};
}

// Ties each scene id to its factory, so the screens are opened by id with a SceneValue.
VELMORA_REGISTER_SCREEN(g_enum_scene_id::FORBIDDEN_AREA, &ForbiddenArea::makeScreen);
VELMORA_REGISTER_SCREEN(g_enum_scene_id::BIOGRAPHIES_SCENE, &Biographies::makeScreen);
