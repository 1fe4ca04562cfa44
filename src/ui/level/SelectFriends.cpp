/*
 * Builds the hire choice between a battle list and the team confirmation: a scrolling grid of
 * garrison heroes and hire records from which the player takes one extra fighter or skips. init
 * takes over the shared battle choice, and initList turns the managers' data into t_rows, whose
 * indices the touch listeners keep. A tap on a garrison hero goes straight to choose, while a hire
 * tap opens the HireCost pop-up, whose OK runs confirmHire and then choose. Choosing and skipping
 * both write into the same PreBattleData before they switch to the confirmation scene. The refresh
 * button asks for new hire records and reruns initList on the reply.
 */
#include "ui/level/SelectFriends.h"

#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "dialog/DialogTip.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "ui/TopInfo.h"
#include "ui/level/PreBattleData.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/TextEffects.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetIndex;
using engine::ui::WidgetPtr;

constexpr const char* kFrameFile = "xuanduiyou_1.json";
constexpr const char* kListFile = "xuanduiyou_1_1.json";
constexpr const char* kHireFile = "employment_popup_huafei.json";
constexpr const char* kTitle = "武将雇佣";
constexpr const char* kSameHero = "不可使用相同武将出战";
constexpr const char* kNoGold = "金币不足，无法雇佣";
constexpr const char* kRefreshTooSoon = "刷新过于频繁，请稍后";
constexpr const char* kGarrisonOwner = "镇守武将";
constexpr engine::Color3B kStroke{24, 10, 1};
constexpr engine::Color4B kFeeTooHigh{255, 0, 0, 255};

bool guideRunning() {
    return g_managerguide && g_managerguide->isGuideDoing();
}

void toast(const char* text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

// Fills one label of a row, widening the RGB colour to RGBA with full alpha; the outline colour is
// the same for every label set here.
void stroked(const WidgetIndex& row, const char* name, const std::string& text, engine::Color3B colour) {
    auto label = row.find<Text>(name);
    label->setString(text);
    label->setTextColor({colour.r, colour.g, colour.b, 255});
    setStrokeText(label.get(), kStroke);
}

} // namespace

// --- the fee pop-up ---

std::shared_ptr<HireCost> HireCost::create() {
    // Shared ownership is required, because initUI calls shared_from_this, which needs an owner
    // already in place.
    return std::make_shared<HireCost>();
}

// Returns the layer without adding it to a scene; the caller does that. A null hero only leaves
// the name blank, and a layout that fails to load is replaced by an empty widget.
engine::NodePtr HireCost::initUI(const FriendHeroRecord& entry, const std::shared_ptr<BaseGenerals>& hero,
                                 std::function<void()> onConfirm) {
    auto layer = engine::Layer::create();
    WidgetPtr widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::HIRE_COST);
    if (!widget) widget = Widget::create();
    layer->addChild(widget);
    widget_ = widget;
    layer_ = layer;

    const WidgetIndex index(widget, kHireFile);
    index.find<Text>("yonghuming")->setString(entry.nick);
    index.find<Text>("wujiangming")->setString(hero ? hero->getName() : std::string());
    index.find<Text>("shuliang")->setString(std::to_string(entry.fee));
    index.find<ImageView>(kPanelName)->setScale9Enabled(true);

    // The buttons hold the pop-up; it holds its layer weakly, so closing the layer frees both.
    auto self = shared_from_this();
    for (const char* close : {"no_button_bg", "abrogate_up"}) {
        index.find(close)->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto l = self->layer_.lock()) setLayerRemove(l);
        });
    }
    // The pop-up knows nothing of the hire rules: OK just runs the caller's callback. It does not
    // close the layer either, so after a refusal the pop-up stays open, while an accepted hire
    // changes the scene.
    index.find("OK")->addTouchEventListener(
        [self, onConfirm = std::move(onConfirm)](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            if (onConfirm) onConfirm();
        });
    return layer;
}

// --- the screen ---

std::shared_ptr<SelectFriends> SelectFriends::create(const SceneValue& value) {
    auto screen = std::make_shared<SelectFriends>();
    // init must follow make_shared and cannot move into the constructor: the listeners it wires
    // take weak_from_this, which is empty until a shared_ptr owns the screen.
    screen->init(PreBattleData::ofScene(value, "SelectFriends"));
    return screen;
}

ScreenResult SelectFriends::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    // The screen travels with its scene because the listeners hold it only weakly; with the scene
    // alone nothing here would keep it alive and taps would do nothing.
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::SELECT_Friend, &SelectFriends::makeScreen);

void SelectFriends::init(const std::shared_ptr<PreBattleData>& table) {
    data = table;
    // The battle list, shown again from the history, must not replay its boss unveiling.
    data->lastBoss = false;
    // A record that is not a JSON object becomes an empty one, so the name and icon reads in
    // initUI fall back to their defaults.
    t_stage = data->tStage.is_object() ? data->tStage : engine::Json::object();
    t_battle = data->tBattle.is_object() ? data->tBattle : engine::Json::object();
    initUI();
}

void SelectFriends::initUI() {
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_back = ui.loadWidgetByID(g_enum_n_ui_file_name_id::SELECT_FRIEND_BACK_INFO);
    if (!widget_back) widget_back = Widget::create();
    widget_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::SELECT_FRIEND_INFO);
    if (!widget_info) widget_info = Widget::create();
    listview = findWidget<engine::ui::ScrollView>(widget_info, "partner_listview", kListFile);
    row_template = findWidget(widget_info, "partner_item", kListFile);

    // The activity road's stage record has no name: the battle's own name stands in.
    const std::string stageName = initJsonField<std::string>(t_stage, "name", "");
    findWidget<Text>(widget_back, "level_name", kFrameFile)
        ->setString(!stageName.empty() ? stageName : initJsonField<std::string>(t_battle, "name", ""));
    const std::string icon = initJsonField<std::string>(t_stage, "icon", "");
    auto stageIcon = findWidget<ImageView>(widget_back, "stage_icon", kFrameFile);
    if (!icon.empty()) stageIcon->loadTexture(getResPathStringMapIcon(icon));

    // The list needs listview and row_template, and the buttons need widget_back, so both calls
    // come after the layouts are loaded and looked up.
    initList();
    wireButtons();

    scene->addChild(widget_info, 0);
    scene->addChild(widget_back, 1);
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::FRIEND_AND_STAMINA);
    ui.setTopInfoTitle(kTitle, g_enum_n_top_info_type::FRIEND_AND_STAMINA);
    ui.addBottomMenu(scene.get());
}

engine::Vec2 SelectFriends::rowPosition(int k, float innerHeight) {
    const int line = (k + kRowsALine - 1) / kRowsALine;
    return {kRowLeft + float((k - 1) % kRowsALine) * kRowStepX, innerHeight - float(line) * kRowStepY};
}

// Up to three full lines give no size, and the caller then uses the view's own content size. One
// row more, n = 3 * kRowsALine + 1, rounds up to 4 lines and adds a single kRowStepY to the base
// height.
std::optional<engine::Size> SelectFriends::grownInnerSize(int n) {
    if (n <= kRowsALine * 3) return std::nullopt;
    const int lines = (n + kRowsALine - 1) / kRowsALine;
    return engine::Size{kGrownWidth, kGrownBaseHeight + float(lines - 3) * kRowStepY};
}

// Returns the toast text, or null when the hire may go on. A hero already taken is reported before
// the price, and a fee equal to the gold passes: 500 against 500 is allowed, 501 against 500 is
// not.
const char* SelectFriends::hireRefusal(bool taken, long long fee, long long gold) {
    if (taken) return kSameHero;
    if (fee > gold) return kNoGold;
    return nullptr;
}

// Rebuilds everything from the managers' current data, so it serves both the first showing and a
// refresh. Without the fight manager the list is simply empty.
void SelectFriends::initList() {
    row_template->setVisible(false);
    // Old widgets go before t_rows is refilled, since their listeners carry indices into it and
    // would otherwise point at new rows.
    listview->getInnerContainer()->removeAllChildren();
    listview->jumpToTop();
    t_rows.clear();

    ManagerFightConfig* config = g_managerfinghtconfig.get();
    const int set = config ? config->getCurrentFightIndex() : 1;
    // Tells whether the hero already stands in the current fight set. The answer is stored in each
    // row when the list is built and not asked again on a tap.
    auto taken = [config, set](int heroId) { return config && config->isHaveWeaponById(set, heroId); };
    // Garrison ids first, in the manager's order, then the hire records in the reply's.
    if (config) {
        for (int heroId : config->getGeneralsData()) {
            auto hero = g_managerweapon ? g_managerweapon->getObjectWeaponWidthId(heroId) : nullptr;
            if (!hero) {
                engine::logInfo("SelectFriends: garrison hero %d is not in the roster; no row", heroId);
                continue;
            }
            // A garrison row carries an empty hire record, as neither its fee nor its owner is
            // read from there. The widget stays unset until the second loop.
            t_rows.push_back({GUARD, hero, {}, taken(heroId), {}});
        }
        for (const FriendHeroRecord& entry : config->getFriendsData()) {
            auto hero = g_managerweapon ? g_managerweapon->createGeneralsByNetData(entry.hero) : nullptr;
            if (!hero) {
                engine::logInfo("SelectFriends: hire record of hero %d cannot be built; no row", entry.heroid);
                continue;
            }
            // The taken check uses the id of the hero built from the record, the same object that
            // choose later hands on.
            t_rows.push_back({HIRE, hero, entry, taken(hero->getId()), {}});
        }
    }

    const bool guide = guideRunning();
    if (guide) {
        listview->setInertiaScrollEnabled(false);
        listview->setBounceEnabled(false);
    }
    const int n = int(t_rows.size());
    // The inner size has to be settled before any row is placed, because rowPosition counts down
    // from its height; a later change would shift the rows against the top.
    if (auto grown = grownInnerSize(n)) {
        listview->setInnerContainerSize(*grown);
        listview->setBounceEnabled(true);
    } else {
        listview->setInnerContainerSize(listview->getContentSize());
    }
    const float innerHeight = listview->getInnerContainerSize().height;
    for (size_t i = 0; i < t_rows.size(); ++i) {
        // Rows are numbered from 1 for the position but from 0 for the listener, which indexes
        // t_rows directly.
        WidgetPtr widget = makeRow(int(i) + 1, t_rows[i], innerHeight);
        t_rows[i].widget = widget;
        listview->getInnerContainer()->addChild(widget);
        wireRow(widget, i);
    }
    listview->jumpToTop();
}

WidgetPtr SelectFriends::makeRow(int k, const Row& row, float innerHeight) {
    WidgetPtr widget = row_template->clone();
    // The template was hidden by initList, so its clone has to be shown again.
    widget->setVisible(true);
    widget->setAnchorPoint({0, 0});
    widget->setPosition(rowPosition(k, innerHeight));
    const WidgetIndex index(widget, kListFile);
    const BaseGenerals& hero = *row.hero;

    const std::string head = getResPathStringHeroHead(hero.getIconName());
    // When the portrait file does not exist, the picture already in the template stays.
    if (engine::FileUtils::getInstance().isFileExist(head)) index.find<ImageView>("avatar")->loadTexture(head);
    const std::string camp = getResPathStringCamp(hero.getCamp());
    if (!camp.empty()) index.find<ImageView>("country_te")->loadTexture(camp);
    index.find<ImageView>("avartar_frame")->loadTexture(getResPathStringGeneralsGradeIconBack(hero));
    index.find<ImageView>("avartar_icon")->loadTexture(getResPathStringHeroNatureType(hero));
    index.find<ImageView>("avatar_wp_icon")->loadTexture(getResPathStringHeroWeaponIconType(hero));
    const engine::Color3B colour = hero.getHeroGradeTextColor();
    stroked(index, "name_te", hero.getName(), colour);
    stroked(index, "num_class_te", hero.getRankTypeString(), colour);
    index.find<Text>("lv_num_equip")->setString(std::to_string(hero.getLevelCurrent()));
    // The first getStarCurrent() stars show and the rest are hidden: with 3 stars, star_1 to
    // star_3 are visible and star_4 onwards are not.
    for (int i = 1; i <= g_generals_star_max_num; ++i)
        index.find("star_" + std::to_string(i))->setVisible(i <= hero.getStarCurrent());

    auto fee = index.find<Text>("jinbi_number");
    if (row.kind == HIRE) {
        index.find("guyongjinbi")->setVisible(true);
        fee->setString(std::to_string(row.entry.fee));
        // Red marks a fee above the gold held while the row is drawn, the same strict comparison
        // as hireRefusal. The row stays tappable, and the refusal comes on confirming.
        if (row.entry.fee > UserData::getInstance().getUserGold()) fee->setTextColor(kFeeTooHigh);
        index.find<Text>("partner_player_name")->setString(row.entry.nick);
        index.find("wufeiyong")->setVisible(false);
    } else {
        index.find("guyongjinbi")->setVisible(false);
        fee->setString("");
        index.find<Text>("partner_player_name")->setString(kGarrisonOwner);
        index.find("wufeiyong")->setVisible(true);
    }
    widget->setTouchEnabled(true);
    return widget;
}

void SelectFriends::wireRow(const WidgetPtr& widget, size_t index) {
    std::weak_ptr<SelectFriends> weak = weak_from_this();
    widget->addTouchEventListener([weak, index](Widget* sender, engine::TouchPhase phase) {
        auto self = weak.lock();
        // The listener holds only a weak screen and an index, so a screen that is gone or an index
        // past the end ends the touch here.
        if (!self || index >= self->t_rows.size()) return;
        // The tutorial's arrow points at the first row: the list stands at its top under every touch.
        if (guideRunning()) self->listview->jumpToTop();
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        setButtonTouchTime(sender);
        const Row& row = self->t_rows[index];
        // A hire row opens its pop-up even for a taken hero; confirmHire refuses that later. The
        // touch time is cleared at once, since the tap leaves this screen in place.
        if (row.kind == HIRE) {
            resetButtonTouchTime(sender);
            self->openHireCost(index);
            return;
        }
        // Garrison heroes have no pop-up, so the same-hero rule is applied here. There is no gold
        // check because they cost nothing.
        if (row.taken) {
            toast(kSameHero);
            resetButtonTouchTime(sender);
            return;
        }
        // The player's own id as owner, with a fee of 0, is what marks a garrison hero in the
        // battle choice.
        const long long own = initJsonData<long long>(UserData::getInstance().getUserId(), 0);
        self->choose(row.hero, 0, own);
    });
}

void SelectFriends::openHireCost(size_t index) {
    const Row& row = t_rows[index];
    auto popup = HireCost::create();
    std::weak_ptr<SelectFriends> weak = weak_from_this();
    // The callback keeps the row's index and a weak screen rather than a Row reference, which
    // would dangle once initList clears t_rows.
    engine::NodePtr layer = popup->initUI(row.entry, row.hero, [weak, index] {
        if (auto self = weak.lock()) self->confirmHire(index);
    });
    scene->addChild(layer, kPopupZOrder);
    setLayerScaleTo(*popup);
    // During the tutorial the arrow leaves the scene and the next step starts on the pop-up's
    // layer, so the layer must already be in the scene.
    if (guideRunning() && g_managerguide) {
        g_managerguide->removeArrow(scene.get());
        setNodeTouchOnlyByName(scene, "", 1);
        g_managerguide->nextGuideStep(layer.get(), SceneValue(data));
    }
}

void SelectFriends::confirmHire(size_t index) {
    if (index >= t_rows.size()) return;
    const Row& row = t_rows[index];
    // Gold is read again at this moment rather than taken from the row's colouring, so gold gained
    // or spent since the list was drawn counts.
    if (const char* refusal = hireRefusal(row.taken, row.entry.fee, UserData::getInstance().getUserGold())) {
        toast(refusal);
        return;
    }
    choose(row.hero, row.entry.fee, row.entry.pid);
}

// Fills the shared table first and switches scene last, because the confirmation is opened with
// that same object. Nothing is charged here; the fee only travels along in nHirePrice.
void SelectFriends::choose(const std::shared_ptr<BaseGenerals>& hero, int fee, long long pid) {
    data->friendHero = hero;
    data->nHirePrice = fee;
    data->pid = pid;
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::ATTACKCONFIRM, SceneValue(data));
}

void SelectFriends::wireButtons() {
    std::weak_ptr<SelectFriends> weak = weak_from_this();
    findWidget(widget_back, "skip_bt", kFrameFile)
        ->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            // Skipping clears the hero and the fee because the table may still hold an earlier
            // choice when the player comes back from the confirmation.
            self->data->friendHero = nullptr;
            self->data->nHirePrice = 0;
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::ATTACKCONFIRM, SceneValue(self->data));
        });
    findWidget(widget_back, "generals_refresh", kFrameFile)
        ->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            // The refresh uses the request kind of touch check, with its own waiting time and
            // message, so repeated taps do not each send a request.
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP, kRefreshTooSoon, kRefreshSeconds))
                return;
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            if (!g_managerfinghtconfig) return;
            // The list is rebuilt only when the manager calls back, and the weak pointer lets a
            // late reply pass harmlessly after the screen has gone.
            g_managerfinghtconfig->setFriendsData([weak] {
                if (auto self = weak.lock()) self->initList();
            });
        });
}
