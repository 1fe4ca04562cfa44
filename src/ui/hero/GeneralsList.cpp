/*
 * Builds the hero list screen, which opens either for browsing or for picking one hero through a
 * callback, and draws its tabs from the shared managers. Each tab change clears the list and
 * refills it through scrollviewAll, which clones row templates and wires their touches; the sixth
 * tab hands over to GuardInfo and its own panel. A summon runs as a chain: request, data model,
 * animation, card, then a rebuild of the list, with b_summoning held from the send until a failure
 * or finishSummon clears it. Listeners and replies hold the screen weakly, so one that arrives
 * after the screen has gone finds nothing to act on, yet an accepted summon still reaches the data
 * model.
 */
#include "ui/hero/GeneralsList.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "platform/NativeUtil.h"
#include "sound/Sound.h"
#include "ui/TopInfo.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "ui/hero/GuardLayer.h"
#include "ui/hero/HeroPickRequest.h"
#include "ui/mall/LuckDrawGenerls.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/PopupHooks.h"
#include "util/TextEffects.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kFile = "wuqikuliebiao_1_jiafanhui.json";
constexpr const char* kOwnedFile = "wuqikuliebiao_leibiao1.json";
constexpr const char* kSummonFile = "wuqikuliebiao_liebiao2.json";
constexpr const char* kGuardFile = "wuqikuliebiao_zhenshoutiao.json";
constexpr const char* kRowName = "State_bar";
constexpr const char* kTitle = "武将列表";
constexpr const char* kGuardTitle = "武将雇佣";
constexpr const char* kSeparator = "以下武将尚未召唤";
constexpr const char* kSeparatorFont = "res/fonts/ziti.TTF";
constexpr float kSeparatorFontSize = 20;
constexpr const char* kNoSouls = "将魂不足，无法召唤武将。";
constexpr const char* kGarrisonFull = "助阵武将已满";
constexpr const char* kNotOpen = "该功能还未开放。";
// Key under which btnHandleChangeHeroList looks up the user level that opens the garrison tab.
constexpr const char* kGarrisonFeature = "驻守";
constexpr const char* kLightBase = "res/Animation/choujiangguang/choujiangguang";
constexpr const char* kBurstBase = "res/Animation/choujiang/choujiang";
// Name of the frame event in the burst animation that brings up the summon card; the animation's
// other events are ignored.
constexpr const char* kBurstEvent = "baozha";
// Passed to isButtonTouch for the rows only; the summon and garrison buttons use that function's
// default.
constexpr int kRowGuardSeconds = 3;
// Must stay above 6: unselected tabs take their own tag, 1 to 6, as z order, and the selected one
// has to lie over its neighbours.
constexpr int kTabZOrderSelected = 10;
constexpr float kBadgeBlink = 0.5f;
constexpr int kSlots = 6;
// Applied only to the picture of a worn piece; the plus, lock and background pictures keep the
// layout's scale.
constexpr float kWornIconScale = 0.4f;
constexpr int kLightTag = 1;
constexpr int kShadeOpacity = 200;
constexpr const engine::Color3B kStroke{0, 0, 0};

// The weapon kind of each hero tab: all, fan, bow, spear, sword.
constexpr int kTabKinds[5] = {0, g_enum_n_generals_type::FAN, g_enum_n_generals_type::BOW, g_enum_n_generals_type::GUN,
                              g_enum_n_generals_type::KNIFE};

// Row values, kept on the row.
constexpr const char* kShowType = "n_show_type";
// Whether the souls sufficed when the row was built. It is handed to the summon information
// pop-up, while the row's own button counts the souls again at the press.
constexpr const char* kCallOk = "b_call_ok";
constexpr const char* kHeroId = "n_id";

// Without the native helper the node's own grey switch is used, so callers need not care which of
// the two is present. A null node is ignored.
void setGray(engine::Node* node) {
    if (!node) return;
    if (g_nativeutil)
        g_nativeutil->setNodeGray(node);
    else
        node->setGrey(true);
}

bool fileExists(const std::string& path) {
    return engine::FileUtils::getInstance().isFileExist(path);
}

using engine::ui::WidgetIndex;

// Rewrites only what the caller asks for: a null text keeps the layout's wording, and the colour
// is applied only with colourIt, so the default white is not forced on a label. The stroke is set
// in every case.
void strokeText(const WidgetIndex& row, const char* name, const std::string* text,
                engine::Color3B colour = {255, 255, 255}, bool colourIt = false) {
    auto label = row.find<Text>(name);
    if (text) label->setString(*text);
    if (colourIt) label->setTextColor({colour.r, colour.g, colour.b, 255});
    setStrokeText(label.get(), kStroke);
}

// The name, grade, level, head, camp, element, weapon kind, grade frame and stars of a hero, as an owned
// row and a garrison row write them.
void fillHeroFace(const WidgetIndex& row, const BaseGenerals& hero) {
    const engine::Color3B colour = hero.getHeroGradeTextColor();
    const std::string name = hero.getName();
    const std::string grade = hero.getRankTypeString();
    const std::string level = std::to_string(hero.getLevelCurrent());
    strokeText(row, "name_equip", &name, colour, true);
    strokeText(row, "num_class_equip", &grade, colour, true);
    strokeText(row, "lv_num_equip", &level);
    strokeText(row, "lv_word_equip", nullptr);
    const std::string head = getResPathStringHeroHead(hero.getIconName());
    // A hero whose head picture is missing keeps the portrait of the row layout.
    if (fileExists(head)) row.find<ImageView>("portrait_equip")->loadTexture(head);
    row.find<ImageView>("country_equip")->loadTexture(getResPathStringCamp(hero.getCamp()));
    row.find<ImageView>("Attribute_wind_equip")->loadTexture(getResPathStringHeroNatureType(hero));
    row.find<ImageView>("Category_sword_equip")->loadTexture(getResPathStringHeroWeaponIconType(hero));
    row.find<ImageView>("empty_equip")->loadTexture(getResPathStringGeneralsGradeIconBack(hero));
    // Only the reached stars are drawn, the rest keep the layout's empty look: a hero with 3 stars
    // changes star_state_groove1 to star_state_groove3. The cap keeps the lookup within the stars
    // the layout is meant to have. Nothing is ever cleared here, so the row must be a fresh clone.
    for (int k = 1; k <= std::min(hero.getStarCurrent(), g_generals_star_max_num); ++k)
        row.find<ImageView>("star_state_groove" + std::to_string(k))
            ->loadTexture(getResPathStringPavoUIImage("star_1"));
}

// The icon of an equipment slot in its state.
void drawSlot(const WidgetIndex& row, const BaseGenerals& hero, int slot) {
    auto icon = row.find<ImageView>("content_0" + std::to_string(slot));
    // Reads the state stored on the hero, so the caller has to refresh it first, as makeOwnedRow
    // does. A state not listed leaves the layout's picture in place.
    switch (hero.getEquipmentState(slot)) {
    case g_enum_n_weapon_equipment_state::LEVEL_NO_ENOUGH:
        icon->loadTexture("plus_yellow.png");
        break;
    // A piece ready to wear and one that can be synthesised share the green plus; the yellow one
    // marks a hero whose level is too low.
    case g_enum_n_weapon_equipment_state::CAN_EQUIPMENT:
    case g_enum_n_weapon_equipment_state::SYNTHESIS:
        icon->loadTexture("plus_green.png");
        break;
    case g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT: {
        // The slot's required piece is also the worn one in this state, so its id leads to the
        // icon. If the goods table cannot supply it, the picture stays as it was and only the
        // scale changes.
        auto worn = g_managergood ? g_managergood->getEquitmentById(hero.getNeedEquipmentId(slot)) : nullptr;
        if (worn) icon->loadTexture(getResPathStringGoodsIconType(worn->getRes()));
        icon->setScale(kWornIconScale);
        break;
    }
    case g_enum_n_weapon_equipment_state::EMPTY_EQUIPMENT:
        icon->loadTexture("Lock.png");
        break;
    case g_enum_n_weapon_equipment_state::NOT_EQUIPMENT:
        icon->loadTexture(getResPathStringPavoUIImage("icon_equipmen_bg"));
        break;
    default:
        break;
    }
}

// Returns the State_bar widget inside the layout, which callers clone once per hero and do not put
// in the list itself. An empty widget takes the place of a layout that cannot be loaded, so the
// lookup has a root to search.
WidgetPtr rowTemplate(int layoutId, const char* file) {
    WidgetPtr layout = LoadgameUI::getInstance().loadWidgetByID(layoutId);
    if (!layout) layout = Widget::create();
    return findWidget(layout, kRowName, file);
}

// The separator row: the text centred across the list.
WidgetPtr separatorRow(float width) {
    auto text = Text::create(kSeparator, kSeparatorFont, kSeparatorFontSize);
    text->setTextColor({255, 226, 150, 255});
    auto row = engine::ui::Layout::create();
    const engine::Size size = text->getContentSize();
    // The row is 16 taller than its text, and the text sits at half that height: text 24 high
    // gives a row of 40 with the text centred at 20.
    row->setContentSize({width, size.height + 16});
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(width / 2, (size.height + 16) / 2);
    row->addChild(text);
    return row;
}

// A row without the value counts as an owned hero's row, so its touch would open the details
// screen.
bool isSummonRow(const Widget& row) {
    return initJsonData<int>(row.getUserValue(kShowType), GeneralsList::INFO) == GeneralsList::SUMMON;
}

// What an accepted summon changes of the data model: it owns the hero the moment the server has agreed,
// whatever becomes of the screen.
void applySummon(int heroId, int soulId, int souls, const engine::Json& record) {
    // The souls are taken off and the hero is created before the achievements update, so that
    // update sees the roster and goods as they are after the summon.
    if (g_managergood) g_managergood->reduceHoldBaseGoogNumById(soulId, souls);
    if (g_managerweapon) g_managerweapon->createGeneralsByNoSummonId(heroId, record);
    if (g_managerachievement) g_managerachievement->update();
}

// The reply's hero record, when it is one of this hero.
const engine::Json* summonedRecord(const engine::Json& reply, int heroId) {
    // Both the shape and the id must match; a record without heroid reads as -1 and is refused.
    // The result points into the reply, so it may be used only while the reply lives, which holds
    // inside the request's callback.
    const engine::Json* hero = jsonMember(reply, "hero");
    if (!hero || !hero->is_object() || initJsonField<int>(*hero, "heroid", -1) != heroId) return nullptr;
    return hero;
}

} // namespace

// Takes the zero-based tab index, not the tag: index 2, whose tag is 3, gives BOW. An index
// outside 0 to 4 falls back to 0, the kind for all heroes.
int GeneralsList::kindOfTab(int tabIndex) {
    return tabIndex >= 0 && tabIndex < 5 ? kTabKinds[tabIndex] : 0;
}

// True only while a guide is running and its current step is one of kStillGuides. Those steps rely
// on a row being where they expect it, so the list must not scroll away.
bool GeneralsList::isGuideKeepingListStill() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return false;
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    return step && std::find(std::begin(kStillGuides), std::end(kStillGuides), step->getId()) != std::end(kStillGuides);
}

std::shared_ptr<GeneralsList> GeneralsList::create(const SceneValue& request) {
    // The object has to be owned by a shared_ptr before init runs, because initUI and the wiring
    // below it call weak_from_this; from a constructor those weak pointers would be empty and the
    // listeners would do nothing.
    auto screen = std::make_shared<GeneralsList>();
    screen->init(request.as<HeroPickRequest>());
    return screen;
}

ScreenResult GeneralsList::makeScreen(const SceneValue& data) {
    auto screen = create(data);
    // The screen object is returned beside its scene because the listeners hold it only weakly;
    // whoever shows the scene must keep the object too, or the touches go dead.
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::GENERALS_LIST, &GeneralsList::makeScreen);

void GeneralsList::init(const std::shared_ptr<HeroPickRequest>& request) {
    // No request means plain browsing: the callback stays empty, and a row opens the details or
    // the summon information. The battle group is replaced only when the request names one,
    // otherwise its default stays.
    if (request) {
        callback = request->callback;
        if (request->n_finght_config_group_index) n_finght_config_group_index = *request->n_finght_config_group_index;
    }
    initUI(callback);
}

void GeneralsList::initUI(const PickCallback& pick) {
    scene = engine::Scene::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::WEAPONSLIST_LIST_INFO_BACK);
    // An empty widget replaces a layout that fails to load, so the lookups that follow still have
    // a root.
    if (!widget_info) widget_info = Widget::create();
    listview = findWidget<engine::ui::ListView>(widget_info, "listview_1", kFile);
    listview->setItemsMargin(10);
    findWidget<ImageView>(widget_info, "weapon_list_bg", kFile)->setScale9Enabled(true);

    LoadgameUI& ui = LoadgameUI::getInstance();
    // Added before scrollviewAll, which sets the title for this same type of top bar.
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::GENERALS_LIST_AND_GOLD);
    scrollviewAll(pick, 0);
    btnHandleChangeHeroList(pick);

    scene->addChild(widget_info);
    // The scene keeps this handler and the screen keeps the scene, so a strong pointer here would
    // close a circle and neither would be released.
    std::weak_ptr<GeneralsList> weak = weak_from_this();
    setNodeExitHandler(scene, [weak] {
        if (auto self = weak.lock()) self->onExit();
    });
    ui.addBottomMenu(scene.get(), "btnHeroList");
}

void GeneralsList::onExit() {
    setClearAllCache();
}

void GeneralsList::pushFunctionLayer(const engine::NodePtr& popup) {
    if (scene && popup) scene->addChild(popup, FUNCTION_LAYER);
}

void GeneralsList::btnHandleChangeHeroList(const PickCallback& pick) {
    const UserData& user = UserData::getInstance();
    const std::optional<int> garrisonLevel =
        g_manageruserdata ? g_manageruserdata->getJsonUserDataByDesc(kGarrisonFeature) : std::nullopt;
    // An opening level that cannot be looked up keeps the garrison closed. The result is taken
    // once and captured by the tab listeners, so levelling up while the screen is open does not
    // unlock the tab until the screen is built again.
    const bool garrisonOpen = garrisonLevel && user.getUserLevel() >= *garrisonLevel;

    std::weak_ptr<GeneralsList> weak = weak_from_this();
    for (int tag = 1; tag <= 6; ++tag) {
        auto tab = findWidget(widget_info, kTabs[tag - 1], kFile);
        // The tag is the tab's place counted from 1, while scrollviewAll and kindOfTab count from
        // 0; the listener below converts with touched - 1.
        tab->setTag(tag);
        if (tag == 1) {
            // Not bright is the look of the selected tab, and initUI has already filled the list
            // for this first one.
            tab->setBright(false);
            tab->setLocalZOrder(kTabZOrderSelected);
        }
        if (tag == 6 && !garrisonOpen) {
            // No tab: grey, and only a word on when it opens.
            setGray(tab.get());
            const std::string gate =
                garrisonLevel ? "等级到达" + std::to_string(*garrisonLevel) + "级后可进入" : std::string(kNotOpen);
            tab->addTouchEventListener([gate](Widget*, engine::TouchPhase phase) {
                if (phase != engine::TouchPhase::Ended) return;
                if (g_dialogtip) g_dialogtip->setShow(gate);
            });
            // Skips the ordinary listener, so a closed garrison tab can only show its message and
            // never switches the page.
            continue;
        }
        tab->addTouchEventListener([weak, pick, garrisonOpen](Widget* sender, engine::TouchPhase phase) {
            // Tabs answer as the finger goes down, unlike the rows and buttons, which wait for the
            // touch to end.
            if (phase != engine::TouchPhase::Began) return;
            auto self = weak.lock();
            if (!self) return;
            const int touched = sender->getTag();
            // Touching the tab already shown does nothing, which spares a full rebuild and keeps
            // the scroll position.
            if (touched == self->n_display_list_tag) return;
            playKitEffect("ui");
            // scrollviewAll only appends, so without this the new tab's heroes would follow the
            // old ones.
            self->listview->removeAllItems();
            for (int j = 1; j <= 6; ++j) {
                // A closed garrison tab is left out so that its grey look and z order stay as they
                // were set.
                if (j == 6 && !garrisonOpen) continue;
                auto other = findWidget(self->widget_info, kTabs[j - 1], kFile);
                other->setBright(j != touched);
                // With tab 3 touched, tab 3 goes to 10 and the others return to 1, 2, 4, 5 and 6,
                // so the selected tab overlaps both neighbours.
                other->setLocalZOrder(j == touched ? kTabZOrderSelected : j);
            }
            self->scrollviewAll(pick, touched - 1);
            self->listview->jumpToTop();
            self->n_display_list_tag = touched;
        });
    }
}

void GeneralsList::scrollviewAll(const PickCallback& pick, int tabIndex) {
    // The garrison page has its own panel and row layout, so nothing below applies to it;
    // GuardInfo hides the list and shows that panel, and the code below turns both round again
    // when a hero tab returns.
    if (tabIndex == kGarrisonTabIndex) {
        GuardInfo();
        return;
    }
    // Loaded once per build and cloned for each hero, so the layouts are not read again for every
    // row.
    WidgetPtr ownedTemplate = rowTemplate(g_enum_n_ui_file_name_id::GENERALIST_LIST_HOLD, kOwnedFile);
    WidgetPtr summonTemplate = rowTemplate(g_enum_n_ui_file_name_id::GENERALIST_LIST_NO_HOLD, kSummonFile);

    listview->setVisible(true);
    findWidget(widget_info, "zhenshou", kFile)->setVisible(false);
    LoadgameUI::getInstance().setTopInfoTitle(kTitle, g_enum_n_top_info_type::GENERALS_LIST_AND_GOLD);

    if (g_managerweapon) {
        const int kind = kindOfTab(tabIndex);
        auto heroes = g_managerweapon->getAllPlayerHeroList(kind);
        // Sorts the list just fetched in place, before any row is made, since the rows are
        // appended in its order.
        g_managerweapon->getHeroSortList(*heroes, g_enum_n_hero_sort_type::HOLD);
        for (const auto& hero : *heroes) {
            WidgetPtr row = makeOwnedRow(ownedTemplate, hero);
            listview->pushBackCustomItem(row, false);
            row->setVisible(true);
            btnHandleItemTouch(row, hero, pick, tabIndex);
        }
        // A picker gets owned heroes only, since a hero not yet summoned cannot be chosen.
        // Browsing adds the separator and then the heroes still to summon, of the same kind as the
        // tab.
        if (!pick) {
            listview->pushBackCustomItem(separatorRow(listview->getContentSize().width), false);
            auto toSummon = g_managerweapon->getAllPlayerNoHeroList(kind);
            g_managerweapon->getHeroSortList(*toSummon, g_enum_n_hero_sort_type::SUMMON_NO);
            for (const auto& hero : *toSummon) {
                WidgetPtr row = makeSummonRow(summonTemplate, hero);
                listview->pushBackCustomItem(row, false);
                row->setVisible(true);
                btnHandleItemTouch(row, hero, pick, tabIndex);
                wireSummonButton(row, hero, pick, tabIndex);
            }
        }
    }
    // The rows were appended without a refresh each, so the layout is brought up to date once
    // here.
    listview->refreshView();
    // This method only ever sets the flag: once a guide step has asked for a still list, later tab
    // changes keep it still even when the guide has moved on.
    if (isGuideKeepingListStill()) b_list_still = true;
    if (b_list_still) {
        listview->setInertiaScrollEnabled(false);
        listview->setBounceEnabled(false);
    }
}

WidgetPtr GeneralsList::makeOwnedRow(const WidgetPtr& rowTemplate, const std::shared_ptr<BaseGenerals>& hero) {
    WidgetPtr row = rowTemplate->clone();
    const WidgetIndex widgets(row, kOwnedFile);
    fillHeroFace(widgets, *hero);
    // The mark depends on the battle group the screen was opened for, so the same hero can carry
    // it in one group and not in another.
    widgets.find("have_to_battle")
        ->setVisible(g_managerfinghtconfig &&
                     g_managerfinghtconfig->isConfigHoldByGeneralsId(hero->getId(), n_finght_config_group_index));

    // The badge's tests are taken first; the slot icons show the states as refreshed after them.
    bool improvable = false;
    if (g_managerweapon) {
        const ManagerWeapon& roster = *g_managerweapon;
        improvable = roster.isHoldGeneralsCanGradeUp(hero.get()) || roster.isHoldGeneralsCanStarUp(hero.get()) ||
                     roster.isGeneralsCanSummon(hero.get()) || roster.isHoldGeneralsCanEquipment(hero.get()) ||
                     roster.isHoldGeneralsCanSynthesis(hero.get());
        // Writes the slot states onto the hero, and drawSlot reads them from there just below.
        // Without a roster the icons show whatever states the hero already has, and the badge
        // stays hidden.
        roster.updateEquitmentState(*hero);
    }
    for (int slot = 1; slot <= kSlots; ++slot)
        drawSlot(widgets, *hero, slot);
    auto badge = widgets.find("red_equipment");
    badge->setVisible(improvable);
    if (improvable) setNodeFadeInAndOut(badge, kBadgeBlink);

    // These values are how the shared touch handler tells the two kinds of row apart. The summon
    // flag is false because an owned row has nothing to summon.
    row->setUserValue(kShowType, int(INFO));
    row->setUserValue(kCallOk, false);
    row->setUserValue(kHeroId, hero->getId());
    return row;
}

WidgetPtr GeneralsList::makeSummonRow(const WidgetPtr& rowTemplate, const std::shared_ptr<BaseGenerals>& hero) {
    WidgetPtr row = rowTemplate->clone();
    const WidgetIndex widgets(row, kSummonFile);
    widgets.find<Text>("name_summom")->setString(hero->getName());
    const std::string head = getResPathStringHeroHead(hero->getIconName());
    if (fileExists(head)) {
        for (const char* name : {"portrait_summom", "Head_summom"}) {
            auto image = widgets.find<ImageView>(name);
            image->loadTexture(head);
            // Grey marks a hero not yet owned. The camp picture, set below, is the one face
            // picture that keeps its colours.
            setGray(image.get());
        }
    }
    widgets.find<ImageView>("country_summom")->loadTexture(getResPathStringCamp(hero->getCamp()));
    auto element = widgets.find<ImageView>("Attribute_wind");
    element->loadTexture(getResPathStringHeroNatureType(*hero));
    setGray(element.get());
    auto weapon = widgets.find<ImageView>("Category_sword");
    weapon->loadTexture(getResPathStringHeroWeaponIconType(*hero));
    setGray(weapon.get());
    setGray(widgets.find("category_sword_summom").get());
    auto frame = widgets.find<ImageView>("empty_summom");
    frame->loadTexture(getResPathStringGeneralsGradeIconBack(*hero));
    setGray(frame.get());
    const std::string zero = "0";
    strokeText(widgets, "lv_num_summom", &zero);

    // A hero's souls are ordinary goods, counted by the soul's id. Without a goods manager the
    // count is 0, so a hero with a price cannot be summoned.
    const int held = g_managergood ? g_managergood->getHoldBaseGoogNumById(hero->getStarSoulId()) : 0;
    const int need = hero->getCallSoulNum();
    widgets.find<Text>("fraction_summom")->setString(std::to_string(held));
    widgets.find<Text>("base_summom")->setString(std::to_string(need));
    auto bar = widgets.find<engine::ui::LoadingBar>("progress_summom");
    // A price of 0 gives no ratio to draw, so the bar is simply full. With 12 souls held and 30
    // needed the texts read 12 and 30, the button is dimmed and the row's summon flag is false.
    if (need > 0)
        setProgressbarPercent(*bar, held, need);
    else
        bar->setPercent(100);
    // Dimmed while the souls fall short, and still pressable.
    widgets.find("Button_can_summon")->setBright(held >= need);

    row->setUserValue(kShowType, int(SUMMON));
    row->setUserValue(kCallOk, held >= need);
    row->setUserValue(kHeroId, hero->getId());
    return row;
}

// Lifts the touch stamp of every item at once, the counterpart of the loop in btnHandleItemTouch
// that sets them all.
void GeneralsList::resetRowStamps() {
    for (const WidgetPtr& item : listview->getItems())
        resetButtonTouchTime(item.get());
}

void GeneralsList::btnHandleItemTouch(const WidgetPtr& row, const std::shared_ptr<BaseGenerals>& hero,
                                      const PickCallback& pick, int tabIndex) {
    std::weak_ptr<GeneralsList> weak = weak_from_this();
    row->addTouchEventListener([weak, hero, pick, tabIndex](Widget* sender, engine::TouchPhase phase) {
        auto self = weak.lock();
        if (!self) return;
        // Tested before the phase, so a stamped row ignores the whole touch, including the jump to
        // the top that follows.
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP, "", kRowGuardSeconds)) return;
        // Where the guide expects its row, the list stands at its top.
        if (isGuideKeepingListStill()) self->listview->jumpToTop();
        if (phase != engine::TouchPhase::Ended) return;

        setButtonTouchTime(sender);
        // Every row is stamped, not only the touched one, so a quick second tap on a neighbour
        // cannot open another screen or answer the pick twice.
        for (const WidgetPtr& item : self->listview->getItems())
            setButtonTouchTime(item.get());
        playKitEffect("ui");

        const int heroId = initJsonData<int>(sender->getUserValue(kHeroId), hero->getId());
        if (pick) {
            // The callback decides: the screen closes only when it accepts the hero, and otherwise
            // the list stays open for another choice. This branch and the details branch return
            // before resetRowStamps, so the stamps set above remain.
            if (pick(heroId)) GameGlobal::getInstance().setPopScene();
            return;
        }
        if (!isSummonRow(*sender)) {
            auto data = std::make_shared<GeneralsDetailsData>();
            // Passes the roster's own hero object, so what the details screen changes is seen by
            // this list's data as well.
            data->hero = hero;
            GameGlobal::getInstance().setPushScene(g_enum_scene_id::GENERALS_DETAILS, data);
            return;
        }
        if (popupHooks().showSummonInfo) {
            const bool callOk = initJsonData<bool>(sender->getUserValue(kCallOk), false);
            std::weak_ptr<GeneralsList> weakList = self;
            PopupLayer shown = popupHooks().showSummonInfo(
                self->scene.get(), hero, hero->getStarSoulId(),
                [weakList, hero, pick, tabIndex] {
                    // The pop-up's confirmation enters the same summonLayer as the row's button,
                    // but without a button, so there is no button stamp to lift afterwards.
                    if (auto list = weakList.lock()) list->summonLayer(hero, pick, tabIndex);
                },
                callOk);
            // The hook may return no layer, and then nothing is shown. Scaling and closing are
            // wired only if it also hands back the pop-up object.
            if (shown.layer) {
                self->pushFunctionLayer(shown.layer);
                if (shown.popup) {
                    setLayerScaleTo(*shown.popup);
                    closeLayer(*shown.popup, shown.layer);
                }
            }
        } else {
            engine::debugLog("hero list: nothing shows a hero's summon information yet");
        }
        // The rows answer at once when the pop-up is closed.
        self->resetRowStamps();
    });
}

void GeneralsList::wireSummonButton(const WidgetPtr& row, const std::shared_ptr<BaseGenerals>& hero,
                                    const PickCallback& pick, int tabIndex) {
    auto button = findWidget(row, "Button_can_summon", kSummonFile);
    std::weak_ptr<GeneralsList> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = button;
    button->addTouchEventListener([weak, weakButton, hero, pick, tabIndex](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
        if (phase != engine::TouchPhase::Ended) return;
        auto self = weak.lock();
        if (!self) return;
        playKitEffect("ui");
        setButtonTouchTime(sender);
        // Counted again at the press, because the number drawn on the row dates from when the list
        // was built and the souls may have been spent or gained since.
        const int held = g_managergood ? g_managergood->getHoldBaseGoogNumById(hero->getStarSoulId()) : 0;
        if (held < hero->getCallSoulNum()) {
            if (g_dialogtip) g_dialogtip->setShow(kNoSouls);
            // A refused press sent nothing, so the button is freed at once instead of waiting out
            // its stamp.
            resetButtonTouchTime(sender);
            return;
        }
        self->summonLayer(hero, pick, tabIndex, weakButton.lock());
    });
}

void GeneralsList::summonLayer(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex,
                               const WidgetPtr& button) {
    if (!hero) return;
    // One summon at a time: a second press while one is on its way sends nothing.
    if (b_summoning) return;
    b_summoning = true;
    // Price and ids are fixed before the request leaves, so the reply settles exactly what was
    // asked for: a hero priced at 30 when sent costs 30, whatever the hero object says by then.
    const int heroId = hero->getId();
    const int soulId = hero->getStarSoulId();
    const int souls = hero->getCallSoulNum();
    std::weak_ptr<GeneralsList> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = button;
    sendHttpJson(g_enum_http_api_id::SUMMON_HERO, engine::Json{{"heroId", heroId}},
                 [weak, weakButton, hero, pick, tabIndex, heroId, soulId, souls](bool ok, const engine::Json& reply) {
                     auto self = weak.lock();
                     // Undoes the waiting state after a failure: the button's stamp if the button
                     // still exists, then the summon lock and the row stamps if the screen does.
                     // The success path does not use it, since finishSummon rebuilds the rows.
                     auto freeAgain = [&] {
                         if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
                         if (self) {
                             self->b_summoning = false;
                             if (self->listview) self->resetRowStamps();
                         }
                     };
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         freeAgain();
                         return;
                     }
                     // An accepted reply without a matching record spends no souls and adds no
                     // hero, so the model never charges for a hero it cannot create.
                     const engine::Json* record = summonedRecord(reply, heroId);
                     if (!record) {
                         engine::logInfo("summonHero: the reply carries no record of hero %d; nothing changed", heroId);
                         freeAgain();
                         return;
                     }
                     applySummon(heroId, soulId, souls, *record);
                     // Checked only after the model has changed: a player who left the screen
                     // still owns the hero and merely misses the animation.
                     if (!self || !self->scene) return;
                     self->playSummon(hero, pick, tabIndex);
                 });
}

void GeneralsList::playSummon(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The rows take no touches while it plays.
    auto blocker = Widget::create();
    blocker->setContentSize(visible);
    blocker->setAnchorPoint({0.5f, 0.5f});
    blocker->setPosition(visible.width / 2, visible.height / 2);
    blocker->setTouchEnabled(true);
    scene->addChild(blocker, 0);
    // Kept weakly because the scene owns these nodes; finishSummon removes whichever still exist.
    summonBlocker_ = blocker;

    loadArmatureJson(kLightBase);
    engine::ArmaturePtr light = engine::Armature::create("choujiangguang");
    loadArmatureJson(kBurstBase);
    engine::ArmaturePtr burst = engine::Armature::create("choujiang");
    // Either missing animation skips both. Without the burst its frame event would never come, and
    // the card, the only way on to finishSummon, would not appear.
    if (light->isEmpty() || burst->isEmpty()) {
        engine::logInfo("summon: its animation cannot be made; the card shows at once");
        showSummonCard(hero, pick, tabIndex);
        return;
    }
    setNodeArmatureType(light);
    light->getAnimation().playWithIndex(0, -1, 1);
    light->setAnchorPoint({0, 0});
    scene->addChild(light, FUNCTION_LAYER, kLightTag);
    summonLight_ = light;

    auto shade = engine::LayerColor::create({0, 0, 0, kShadeOpacity});
    // One step below the light and above the screen's ordinary nodes, so the list is darkened and
    // the light is not.
    scene->addChild(shade, FUNCTION_LAYER - 1);
    summonShade_ = shade;

    setNodeArmatureType(burst);
    burst->getAnimation().playWithIndex(0, -1, 0);
    burst->setPosition(33, 10);
    burst->setAnchorPoint({0.5f, 0.5f});
    // The burst hangs under the light, so removing the light at the end takes the burst with it
    // and no separate reference is needed.
    light->addChild(burst, FUNCTION_LAYER);

    std::weak_ptr<GeneralsList> weak = weak_from_this();
    burst->getAnimation().setFrameEventCallFunc(
        [weak, hero, pick, tabIndex](engine::Bone*, const std::string& name, int, int) {
            // The card appears at the burst's own moment in the animation, not after a fixed
            // delay.
            if (name != kBurstEvent) return;
            if (auto self = weak.lock()) self->showSummonCard(hero, pick, tabIndex);
        });
}

void GeneralsList::showSummonCard(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex) {
    // The layer is cleared in finishSummon, so a repeated frame event cannot stack a second card
    // on the first.
    if (layer) return; // one card a summon
    std::weak_ptr<GeneralsList> weak = weak_from_this();
    auto card = LuckDrawGenerls::create();
    layer = card->showGenerlsInfo(
        hero, false, 0,
        [weak, pick, tabIndex] {
            auto self = weak.lock();
            if (!self || !self->listview) return;
            std::weak_ptr<GeneralsList> later = self;
            // Closing the card only schedules the rebuild. finishSummon removes the card's layer,
            // which should not happen in the middle of the card's own callback.
            runDelayTimeFunction(self->listview, [later, pick, tabIndex] {
                if (auto list = later.lock()) list->finishSummon(pick, tabIndex);
            });
        },
        true);
    pushFunctionLayer(layer);
    if (g_sound) g_sound->playEffect("good_wujiang");
}

void GeneralsList::finishSummon(const PickCallback& pick, int tabIndex) {
    // The rows are rebuilt while the summon's layers still cover them. The new hero now comes from
    // the owned part of the roster, since applySummon ran before the animation.
    listview->removeAllItems();
    scrollviewAll(pick, tabIndex);
    listview->jumpToTop();
    for (const auto& weakNode : {summonLight_, summonShade_, summonBlocker_})
        if (auto node = weakNode.lock()) node->removeFromParent();
    if (layer) layer->removeFromParent();
    // Clearing the layer and then the lock readies the screen for another summon: the first lets
    // showSummonCard show a card again, the second lets summonLayer send.
    layer = nullptr;
    b_summoning = false;
}

// --- the garrison page ---

WidgetPtr GeneralsList::makeGuardRow(const WidgetPtr& rowTemplate, const std::shared_ptr<BaseGenerals>& hero,
                                     bool garrisoned, int garrisonedCount) {
    // One layout serves posted and available heroes, and the flag decides which of its two buttons
    // is shown and wired. The template is hidden, so each clone has to be made visible.
    WidgetPtr row = rowTemplate->clone();
    row->setVisible(true);
    const WidgetIndex widgets(row, kGuardFile);
    fillHeroFace(widgets, *hero);
    row->setUserValue(kHeroId, hero->getId());
    auto withdraw = widgets.find("zhenshou_quxiao");
    auto post = widgets.find("zhenshou_zhuzhen");
    withdraw->setVisible(garrisoned);
    post->setVisible(!garrisoned);
    widgets.find("have_to_battle")->setVisible(garrisoned);

    std::weak_ptr<GeneralsList> weak = weak_from_this();
    const int heroId = hero->getId();
    // Rebuilt after an accepted request, while the page is still the one shown.
    auto rebuild = [weak] {
        auto self = weak.lock();
        // Tags count from 1, hence the + 1. Without this test a late reply would bring the
        // garrison panel up over a hero tab the player has moved to.
        if (self && self->n_display_list_tag == kGarrisonTabIndex + 1) self->GuardInfo();
    };
    if (garrisoned) {
        withdraw->addTouchEventListener([heroId, rebuild](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            if (g_managerfinghtconfig) g_managerfinghtconfig->sendGeneralsData(heroId, false, rebuild);
        });
    } else {
        post->addTouchEventListener([heroId, rebuild, garrisonedCount](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            // The count dates from when the row was built, which holds because each accepted
            // change rebuilds the page. With 1 hero posted the request goes out; with 2 the player
            // is told the garrison is full and the button is freed.
            if (garrisonedCount < 2) {
                if (g_managerfinghtconfig) g_managerfinghtconfig->sendGeneralsData(heroId, true, rebuild);
                return;
            }
            if (g_dialogtip) g_dialogtip->setShow(kGarrisonFull);
            resetButtonTouchTime(sender);
        });
    }
    return row;
}

void GeneralsList::GuardInfo() {
    auto panel = findWidget(widget_info, "zhenshou", kFile);
    auto slots = findWidget(widget_info, "zhenshouceng", kFile);
    auto list = findWidget<engine::ui::ScrollView>(widget_info, "zhenshouliebiao", kFile);
    panel->setVisible(true);
    listview->setVisible(false);
    list->setVisible(true);
    list->jumpToTop();
    // The page is also rebuilt in place after each accepted post or withdrawal, so the earlier
    // rows must go first or the new ones would lie over them.
    slots->removeAllChildren();
    list->getInnerContainer()->removeAllChildren();

    LoadgameUI::getInstance().setTopInfoTitle(kGuardTitle, g_enum_n_top_info_type::FRIEND_AND_STAMINA);

    WidgetPtr guardTemplate = rowTemplate(g_enum_n_ui_file_name_id::GUARD, kGuardFile);
    guardTemplate->setVisible(false);

    GeneralsPtrList available = g_managerweapon ? g_managerweapon->getAllNoGuardHeroList() : GeneralsPtrList{};
    const std::vector<int> posted =
        g_managerfinghtconfig ? g_managerfinghtconfig->getGeneralsData() : std::vector<int>{};
    const int n = int(available.size());
    const int g = int(posted.size());

    // Empty places fill from the bottom and posted heroes from the top. With one hero posted, the
    // single empty picture lands at y 75 in the lower place, while the hero's row takes y
    // kGuardSlotStep in the upper one.
    for (int k = 1; k <= 2 - g; ++k) {
        auto empty = engine::Sprite::create("weapon_list_bg_nor.png");
        empty->setPosition(340, float(k - 1) * kGuardSlotStep + 75);
        slots->addChild(empty);
    }
    if (g_managerweapon) g_managerweapon->getHeroSortList(available, g_enum_n_hero_sort_type::HOLD);

    for (int j = 1; j <= g; ++j) {
        // The battle configuration holds ids only, so each one has to be turned into a hero before
        // a row can be drawn.
        const int id = posted[size_t(j - 1)];
        std::shared_ptr<BaseGenerals> hero = g_managerweapon ? g_managerweapon->getObjectWeaponWidthId(id) : nullptr;
        // A posted hero the roster does not own is shown from the tables, so that it can be withdrawn.
        if (!hero && g_managerweapon) hero = g_managerweapon->createBaseGeneralsById(id);
        if (!hero) {
            engine::logInfo("garrison: hero %d is posted but the hero tables cannot build it; its slot stays empty",
                            id);
            continue;
        }
        WidgetPtr row = makeGuardRow(guardTemplate, hero, true, g);
        row->setTag(j);
        // The first posted hero stands at kGuardSlotStep, the second at 0.
        row->setPosition(0, kGuardSlotStep - kGuardSlotStep * float(j - 1));
        slots->addChild(row);
    }

    // The base height has room for two rows and each further one adds a step, so 5 available
    // heroes give kGuardListHeight plus 3 steps.
    if (n > 2) list->setInnerContainerSize({kGuardListWidth, kGuardListHeight + float(n - 2) * kGuardRowStep});
    const float height = list->getInnerContainerSize().height;
    for (int i = 1; i <= n; ++i) {
        WidgetPtr row = makeGuardRow(guardTemplate, available[size_t(i - 1)], false, g);
        // Positions count up from the bottom, so rows are placed down from the top edge: row 1
        // lies one step below it, row 2 two steps.
        row->setPosition(0, height - float(i) * kGuardRowStep);
        list->getInnerContainer()->addChild(row);
    }
    // Repeated after the rows are in, because the inner height may have changed since the first
    // jump.
    list->jumpToTop();

    std::weak_ptr<GeneralsList> weak = weak_from_this();
    findWidget(widget_info, "zhenzhoushuoming", kFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            auto rules = GuardLayer::create();
            engine::NodePtr rulesLayer = rules->initUI();
            setLayerScaleTo(*rules);
            closeLayer(*rules, rulesLayer);
            self->pushFunctionLayer(rulesLayer);
        });
}
