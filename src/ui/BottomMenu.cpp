/*
 * Puts the navigation bar into a scene, decides which badges it shows and answers its tabs.
 * addBottomMenu gives each tab the id of its scene as tag, and tabHandler reads that tag to know
 * where to go. The bar itself is stored under kBottomMenuTag, which lets flushBottomMenu find it
 * in the current scene and update the badges without building it again.
 */
#include "ui/BottomMenu.h"

#include <string>

#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "engine/ui/LayoutReader.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "manager/UserDataHooks.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/SingleTouch.h"
#include "util/TouchGuard.h"

namespace {

using engine::ui::findWidget;
using engine::ui::Widget;

constexpr float kBadgeBlinkSeconds = 0.5f;

// The limit is inclusive: step 2003 still hides the badge, 2004 no longer does. Without a running
// guide or a current step nothing is held back.
bool guideKeepsGeneralsQuiet() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return false;
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    return step && step->getId() <= kBottomMenuGuideQuietUpTo;
}

bool generalsCanImprove() {
    if (!g_managerweapon) return false;
    const ManagerWeapon& roster = *g_managerweapon;
    return roster.isHoldGeneralsCanEquipment() || roster.isHoldGeneralsCanGradeUp() ||
           roster.isHoldGeneralsCanStarUp() || roster.isGeneralsCanSummon() || roster.isHoldGeneralsCanSynthesis();
}

void tabHandler(Widget* tab, engine::TouchPhase phase) {
    if (!isButtonTouch(tab, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    if (phase != engine::TouchPhase::Ended) return;
    playKitEffect("ui");
    // Stamped before the scene change, so that isButtonTouch can drop a second tap in the
    // meantime.
    setButtonTouchTime(tab);
    const int sceneId = tab->getTag();
    if (g_scenesequence && g_scenesequence->getEndSceneId().first == sceneId) {
        // Already there: nothing is rebuilt, and the tab answers again at once.
        resetButtonTouchTime(tab);
        return;
    }
    // A tab starts a new way through the screens: Back from there leads home.
    if (g_scenesequence) g_scenesequence->removeAll();
    GameGlobal::getInstance().setCurrentScene(sceneId);
}

void showBadges(const engine::NodePtr& bar) {
    // Names and flags are paired by position alone; a new badge must take the same place in
    // kBottomMenuBadges and in inOrder().
    const std::array<bool, 4> shown = getBottomMenuBadges().inOrder();
    for (std::size_t i = 0; i < kBottomMenuBadges.size(); ++i)
        findWidget(bar, kBottomMenuBadges[i], kBottomMenuFile)->setVisible(shown[i]);
}

// The roster and the player data ask for a refresh when what the badges show changes.
void installBadgeRefresh() {
    // Captures nothing and looks the bar up when called, so it serves whichever scene is current
    // then, and setting it again with every bar changes nothing.
    auto flush = [] { LoadgameUI::getInstance().flushBottomMenu(); };
    ManagerWeapon::setBottomMenuFlusher(flush);
    userDataHooks().flushBottomMenu = flush;
}

} // namespace

BottomMenuBadges getBottomMenuBadges() {
    BottomMenuBadges b;
    b.generals = generalsCanImprove() && !guideKeepsGeneralsQuiet();
    b.dailyTask = g_managertask && g_managertask->isFinish();
    b.achievement = g_managerachievement && g_managerachievement->isFinish();
    b.freeDraw =
        g_manageruserdata && (g_manageruserdata->isCanFree() || g_manageruserdata->getWingLuckDrawStartTime() == 0);
    return b;
}

void LoadgameUI::addBottomMenu(engine::Scene* scene, const std::string& selectionKey) {
    if (!scene) return;
    engine::ui::WidgetPtr bar = loadWidgetByID(g_enum_n_ui_file_name_id::BOTTOM_MENU);
    if (!bar) return;
    installBadgeRefresh();

    // Every badge gets its blinking, hidden ones too; a later refresh then only has to switch
    // visibility.
    for (std::string_view badge : kBottomMenuBadges)
        setNodeFadeInAndOut(findWidget(bar, badge, kBottomMenuFile), kBadgeBlinkSeconds);
    showBadges(bar);

    for (const BottomMenuTab& t : kBottomMenuTabs) {
        auto tab = findWidget(bar, t.node, kBottomMenuFile);
        tab->setTag(t.sceneId);
        tab->addTouchEventListener(setNodeTouchHandle(tab.get(), tabHandler));
        // Marks the tab of the screen being built: "btnBackPack" takes the brightness from
        // navi_backpack_button. An empty or unknown key leaves all tabs bright.
        if (!selectionKey.empty() && selectionKey == t.selectionKey) tab->setBright(false);
    }
    scene->addChild(bar, kBottomMenuZOrder, kBottomMenuTag);
}

void LoadgameUI::flushBottomMenu() {
    engine::Scene* scene = GameGlobal::getInstance().getCurrentScene();
    if (!scene) return;
    if (engine::NodePtr bar = scene->getChildByTag(kBottomMenuTag)) showBadges(bar);
}
