/*
 * Builds the bar from its layout, picks its title and counter panel from a table indexed by type,
 * and later writes the player's numbers into it. addTopInfo comes first: it hangs the bar on the
 * scene under a fixed tag and keeps it in _widget. Title changes then go through _widget, while
 * the counter refresh looks the bar up by tag in the current scene. Building the bar writes no
 * counters, so they show the layout's text until a refresh runs.
 */
#include "ui/TopInfo.h"

#include <array>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "engine/Log.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "util/KitSound.h"
#include "util/Popup.h"
#include "util/PopupHooks.h"
#include "util/TouchGuard.h"

namespace {

using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;

constexpr const char* kFile = "top_info.json";
constexpr std::array<const char*, 3> kTitleLabels = {"title_1", "title_2", "title_3"};
constexpr const char* kGeneralsPanel = "status_top_generals_bg";
constexpr const char* kCurrencyPanel = "Panel_money";
constexpr const char* kStaminaPanel = "tili_top_bg";

// The position is the type number minus one, so the rows must stay in the order of the enum: type
// 9 reads index 8, the mall. A row left out at the end would still compile and read as no title
// and no panel.
constexpr std::array<TopInfoTypeRow, g_enum_n_top_info_type::kCount> kTypes = {{
    {"武将列表", TopInfoPanel::GENERALS},
    {"背包", TopInfoPanel::CURRENCY},
    {"关卡选择", TopInfoPanel::STAMINA},
    // The hire of a friend's general counts currency, whatever its name says.
    {"武将雇佣", TopInfoPanel::CURRENCY},
    {"出战配置", TopInfoPanel::STAMINA},
    {"武将详情", TopInfoPanel::CURRENCY},
    {"", TopInfoPanel::NONE},
    {"", TopInfoPanel::NONE},
    {"商城", TopInfoPanel::CURRENCY},
    // The chapter map writes its chapter's name later.
    {"", TopInfoPanel::STAMINA},
    {"黄沙百战", TopInfoPanel::STAMINA},
    {"Velmora列传", TopInfoPanel::STAMINA},
    {"邮件", TopInfoPanel::CURRENCY},
    {"选项", TopInfoPanel::CURRENCY},
    {"每日活动", TopInfoPanel::CURRENCY},
    {"成就", TopInfoPanel::CURRENCY},
}};

// NONE gives null, which callers must test before looking a widget up.
const char* panelName(TopInfoPanel panel) {
    switch (panel) {
    case TopInfoPanel::GENERALS:
        return kGeneralsPanel;
    case TopInfoPanel::CURRENCY:
        return kCurrencyPanel;
    case TopInfoPanel::STAMINA:
        return kStaminaPanel;
    case TopInfoPanel::NONE:
        break;
    }
    return nullptr;
}

// Gives the same text to all three labels and leaves their visibility as it was.
void writeTitle(const engine::ui::WidgetPtr& bar, std::string_view title) {
    for (const char* name : kTitleLabels)
        findWidget<Text>(bar, name, kFile)->setString(std::string(title));
}

// Sets all three panels at each call, so whatever an earlier type had shown is replaced.
void showPanels(const engine::ui::WidgetPtr& bar, bool generals, bool currency, bool stamina) {
    findWidget(bar, kGeneralsPanel, kFile)->setVisible(generals);
    findWidget(bar, kCurrencyPanel, kFile)->setVisible(currency);
    findWidget(bar, kStaminaPanel, kFile)->setVisible(stamina);
}

void defaultBack(Widget* sender, engine::TouchPhase phase) {
    if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    if (phase != engine::TouchPhase::Ended) return;
    // Without a history (nobody logged in) there is nothing to go back through but home.
    if (g_scenesequence)
        g_scenesequence->showLastScene();
    else
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    playKitEffect("back");
    setButtonTouchTime(sender);
}

// Every tooltip of the scene goes: a release is not always paired with one press
// (a press may begin again before the removal of the last one has taken effect).
void removePhysicalInfo(engine::Node* scene) {
    for (const engine::NodePtr& child : scene->getChildren())
        if (child->getName() == kPhysicalInfoName) removeUILayer(child);
}

void attachStaminaTooltip(const engine::ui::WidgetPtr& bar, engine::Scene* scene) {
    auto panel = findWidget(bar, kStaminaPanel, kFile);
    panel->setTouchEnabled(true);
    // The listener belongs to a widget inside the scene, so a strong pointer here would make the
    // scene keep itself alive.
    std::weak_ptr<engine::Node> weakScene = scene->weak_from_this();
    panel->addTouchEventListener([weakScene](Widget*, engine::TouchPhase phase) {
        auto scene = weakScene.lock();
        if (!scene) return;
        switch (phase) {
        case engine::TouchPhase::Began: {
            if (!popupHooks().createPhysicalInfo) {
                engine::debugLog("top bar: nothing builds the stamina tooltip yet");
                return;
            }
            engine::NodePtr layer = popupHooks().createPhysicalInfo();
            if (!layer) return;
            layer->setPosition(kPhysicalInfoX, kPhysicalInfoY);
            layer->setName(kPhysicalInfoName);
            // The tooltip is a child of the scene, not of the bar, and its order of 100 puts it
            // above the bar's 10. The name set before is what the removal searches for.
            scene->addChild(layer, kPhysicalInfoZOrder);
            break;
        }
        // A cancelled press also takes the tooltip down; otherwise it would stay on the screen
        // when no normal release follows.
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            removePhysicalInfo(scene.get());
            break;
        case engine::TouchPhase::Moved:
            break;
        }
    });
}

} // namespace

TopInfoTypeRow getTopInfoTypeRow(int topType) {
    // Types count from 1: 16 reads the last row, while 0 and 17 give the empty row instead of an
    // index outside the array.
    if (topType < 1 || topType > g_enum_n_top_info_type::kCount) return {};
    return kTypes[static_cast<std::size_t>(topType - 1)];
}

void LoadgameUI::addTopInfo(engine::Scene* scene, int topType, Widget::TouchListener backHandler, bool showBack) {
    if (!scene) return;
    engine::ui::WidgetPtr bar = loadWidgetByID(g_enum_n_ui_file_name_id::TOP_INFO);
    if (!bar) return;
    _widget = bar;
    scene->addChild(bar, kTopInfoZOrder, kTopInfoTag);

    // Everything in the title area starts hidden; the labels are shown again below only for a type
    // with a title, which 7, 8 and 10 lack.
    for (const engine::NodePtr& child : findWidget(bar, "title_bg", kFile)->getChildren())
        child->setVisible(false);

    const TopInfoTypeRow row = getTopInfoTypeRow(topType);
    if (!row.title.empty()) {
        writeTitle(bar, row.title);
        for (const char* name : kTitleLabels)
            findWidget<Text>(bar, name, kFile)->setVisible(true);
    }
    // Only the type's own panel is switched on. The other two keep the visibility the layout gives
    // them.
    if (const char* panel = panelName(row.panel)) findWidget(bar, panel, kFile)->setVisible(true);

    auto back = findWidget(bar, "back_bt", kFile);
    // A caller's handler replaces the default whole, so it has to do its own touch check, sound
    // and touch time.
    back->addTouchEventListener(backHandler ? std::move(backHandler) : Widget::TouchListener(defaultBack));
    if (!showBack) back->setVisible(false);

    // Attached whatever panel the type shows, because setTopInfoTitle can bring the stamina panel
    // up later.
    attachStaminaTooltip(bar, scene);
}

// Works on the bar addTopInfo built last and does nothing before the first one. The type matters
// only for the three cases listed: type 3, for example, changes the title and leaves the panels
// alone, although its table row names stamina.
void LoadgameUI::setTopInfoTitle(const std::string& title, int topType) {
    if (!_widget) return;
    writeTitle(_widget, title);
    switch (topType) {
    case g_enum_n_top_info_type::GENERALS_LIST_AND_GOLD:
        showPanels(_widget, true, false, false);
        break;
    case g_enum_n_top_info_type::SELECT_LEVEL_AND_STAMTNA:
        showPanels(_widget, false, false, true);
        break;
    case g_enum_n_top_info_type::FRIEND_AND_STAMINA:
        showPanels(_widget, false, true, false);
        break;
    default:
        break;
    }
}

void LoadgameUI::flushTopInfo() {
    engine::Scene* scene = GameGlobal::getInstance().getCurrentScene();
    if (!scene || !g_manageruserdata) return;
    engine::NodePtr bar = scene->getChildByTag(kTopInfoTag);
    if (!bar) return;
    const UserData& user = g_manageruserdata->getUserData();
    // Without the weapon manager the generals counter reads "0/0".
    const int held = g_managerweapon ? g_managerweapon->getHoldGeneralsNum() : 0;
    const int all = g_managerweapon ? g_managerweapon->getAllGeneralsNum() : 0;
    // All four counters are written even when their panel is hidden, so a panel shown later
    // already has current numbers. Stamina 30 of 120 becomes "30/120".
    findWidget<Text>(bar, "tili_top_num", kFile)
        ->setString(std::to_string(user.getUserStamina()) + "/" + std::to_string(user.getUserStaminaMax()));
    findWidget<Text>(bar, "top_generals_num", kFile)->setString(std::to_string(held) + "/" + std::to_string(all));
    findWidget<Text>(bar, "money_num_top", kFile)->setString(std::to_string(user.getUserGold()));
    findWidget<Text>(bar, "yuanbao_num_top", kFile)->setString(std::to_string(user.getUserRmb()));
}

void flushTopInfo() {
    LoadgameUI::getInstance().flushTopInfo();
}
