#pragma once
// The hero details screen: one owned hero (the roster's own record, so every
// change a popup makes is the hero's), its skeleton, stats less the worn
// equipment's share, stars, grade, skills and six slots, a page view of every
// owned hero to step through, and the hub of the hero's growth: levelling,
// star-up, grade-up and, through hooks others fill, skills, synthesis and drop
// sources. Popups call back updateInfo once they have changed the hero or the
// inventory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "util/PopupHooks.h"

class BaseGenerals;
class BaseGood;
class GeneralsDetails;

// How a drop-source popup was opened, which decides its good and its main button.
namespace g_enum_n_dropbattle_show_type {
enum : int { MAIN_SOULS = 1, MAIN_EQUITMENT = 2, SUB_TYPE = 3, SUMMON = 4, TEXT = 5 };
}

// The popups of the hero's equipment and skills that other screens build. An empty slot opens nothing.
struct DetailsPopupHooks {
    // The skill upgrade of skill 1..4.
    std::function<PopupLayer(GeneralsDetails& details, const std::shared_ptr<BaseGenerals>& hero, int skill)>
        showSkillUpgrade;
    // The synthesis of the piece a slot 1..6 needs.
    std::function<PopupLayer(engine::Scene* scene, GeneralsDetails& details, int slot)> showSynthesis;
    // Where the piece a slot needs drops (mode MAIN_EQUITMENT).
    std::function<PopupLayer(engine::Scene* scene, GeneralsDetails& details, int slot, int mode)> showDropBattle;
    // Where the hero's souls drop (mode MAIN_SOULS).
    std::function<PopupLayer(engine::Scene* scene, GeneralsDetails& details, int soulId, int mode)>
        showDropBattleBySoul;
};
DetailsPopupHooks& detailsPopupHooks();

class GeneralsDetails : public std::enable_shared_from_this<GeneralsDetails> {
public:
    enum n_node_order : int { FUNCTION_LAYER = 100 };
    static constexpr int kSkeletonTag = 2;
    static constexpr int kGradeEffectTag = 1;
    static constexpr int kStarEffectTag = 100;
    static constexpr const char* kMainFile = "beibao_4_1.json";
    static constexpr const char* kPaintingFile = "beibao_3_1.json";

    static std::shared_ptr<GeneralsDetails> create(const std::shared_ptr<BaseGenerals>& hero);
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    void initUI(const std::shared_ptr<BaseGenerals>& hero);
    void btnHandleInfo(const engine::ui::WidgetPtr& main, const engine::ui::WidgetPtr& painting);
    void ChangeInfo(const engine::ui::WidgetPtr& painting);
    // Everything that depends on the hero and the inventory.
    void updateInfo();
    // The six slots, the last step of updateInfo.
    void updateInfoEquipment();
    // Shows another owned hero (a page change).
    void HandleInfo(const std::shared_ptr<BaseGenerals>& hero);
    static void handleDisplayArrow(long page, const engine::ui::WidgetPtr& painting, std::size_t pageCount);
    void initEquipmentArmature();
    // The equip show after an accepted equip request.
    void playEquipmentArmature(const engine::ui::WidgetPtr& slotButton, const std::shared_ptr<BaseGood>& equipment);
    void pushFunctionLayer(const engine::NodePtr& layer);
    void onExit();

    // The star-up and grade-up buttons' actions (touch end).
    void onStarUp(engine::ui::Widget* button);
    void onGradeUp(engine::ui::Widget* button);
    // Whether a star-up or grade-up is on its way or playing out.
    bool isGrowing() const { return b_growing; }

    // The pages' heroes in page order.
    const std::vector<std::shared_ptr<BaseGenerals>>& pageHeroes() const { return t_page_heroes; }

    engine::ScenePtr scene;
    std::shared_ptr<BaseGenerals> basegenerals;
    engine::ui::WidgetPtr widget_info;
    engine::ui::WidgetPtr widget_info2;
    engine::ArmaturePtr armatureStar;

    // A widget of the main layout by name (the layout's own, or a stand-in that the lookup records as missing).
    template <class T = engine::ui::Widget> std::shared_ptr<T> w(const std::string& name) const {
        return t_index->find<T>(name);
    }

private:
    void wireControls();
    void wireSlot(int slot);
    void showStats();
    void showStarButton(int held, int need);
    void showGradeButton();
    void showSkills();
    void openUpgradeLayer();
    void openPopup(const PopupLayer& shown, std::function<void()> onClose = nullptr);
    void onSlotTap(int slot);
    void blockTouches(bool on);
    // The star-up's and grade-up's accepted replies.
    void starUpAccepted(const engine::Json& reply, const std::weak_ptr<engine::ui::Widget>& button);
    void gradeUpAccepted(const engine::Json& reply, const std::weak_ptr<engine::ui::Widget>& button, int newSkill);
    void growthEnded(const std::weak_ptr<engine::ui::Widget>& button);
    void flyWornPieces(const std::vector<int>& wornSlots);

    std::shared_ptr<engine::ui::WidgetIndex> t_index;
    std::vector<std::shared_ptr<BaseGenerals>> t_page_heroes;
    bool b_growing = false;
    bool b_controls_wired = false;
};
