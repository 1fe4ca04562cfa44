#pragma once
// The synthesis popup of a good made from others: the target, its recipe with
// the held and needed count of each material, the price, the synthesis button
// and, from a hero's slot, the equip button. A material that is itself made
// opens another synthesis popup above this one; a synthesis there refreshes
// every popup below it down to the slot's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class BaseGood;
class GeneralsDetails;

namespace g_enum_n_synthesis_show_type {
enum : int { MAIN = 1, SUB_TYPE = 2 };
}

// What a piece on a hero's slot asks of the screens that put it on.
namespace equip_rules {
inline constexpr const char* kNotHeld = "没有所需装备，无法进行装备。";
inline constexpr const char* kLevelTooLow = "等级未达到要求，无法进行装备。";
// The refusal's text, or "" when the request may go: the held count first, then the slot's level state.
std::string refusal(const BaseGenerals& hero, int slot, int heldCount);
// Sends EQUIP_HERO; an accepted reply with this hero's record puts the piece on (record, slot state, one piece
// off the inventory) before accepted runs, whatever became of the popup. refused runs after the server's text.
void send(const std::shared_ptr<BaseGenerals>& hero, int slot, int goodId, std::function<void()> accepted,
          std::function<void()> refused);
} // namespace equip_rules

class SynthesisLayer : public Popup, public std::enable_shared_from_this<SynthesisLayer> {
public:
    static constexpr const char* kFile = "beibao_Equipment_up_1.json";
    static constexpr const char* kShort = "素材不足，无法合成。";
    static constexpr const char* kNoGold = "金币不足，无法合成。";
    static constexpr const char* kDone = "合成成功";
    static constexpr const char* kNoSuchGood = "找不到物品。";
    static constexpr const char* kPanelWords[4] = {"one", "two", "three", "four"};

    // A target's recipe: equipment from its scroll, fragment and materials; a scroll from its fragment.
    struct Recipe {
        std::vector<int> ids, needs;
    };
    static Recipe recipeOf(const BaseGood& target);
    // The material panel of a recipe of k entries ("" for none or more than four).
    static std::string panelWord(std::size_t k);

    static std::shared_ptr<SynthesisLayer> createSynthesisLayer();
    engine::NodePtr showSynthesisInfo(engine::Scene* scene, const std::shared_ptr<GeneralsDetails>& details, int slot);
    engine::NodePtr showSubSynthesisInfo(engine::Scene* scene, const std::shared_ptr<GeneralsDetails>& details,
                                         int goodId, std::function<void()> refreshBelow);
    // Rebuilds the contents from the inventory of now, then the popup below, if it is still up.
    void refresh();
    // The synthesis and equip buttons' releases.
    void onSynthesis(engine::ui::Widget* button);
    void onEquip(engine::ui::Widget* button);
    void onMaterial(engine::ui::Widget* icon);

    // Whether some material is held fewer times than needed (after the last fill).
    bool isShort() const { return b_short; }
    int targetId() const { return n_good_id; }

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override { return "military_officer_equip_bg_1"; }
    std::string getClosePanelName() override;

    std::weak_ptr<engine::ui::Widget> widget_info;
    std::weak_ptr<engine::Node> layer;
    std::weak_ptr<engine::Scene> scene;
    std::weak_ptr<GeneralsDetails> basegenerals_details;
    std::shared_ptr<BaseGenerals> basegenerals;
    int n_equitment_index = 0;
    int mode = g_enum_n_synthesis_show_type::MAIN;
    std::function<void()> fun_callback_update;

private:
    engine::NodePtr initUI(int goodId);
    void updateInfo();
    void initEquipmentArmature();
    void playEquipmentArmature(const engine::ui::WidgetPtr& at);
    engine::ui::WidgetPtr w(const std::string& name) const;
    bool alreadyWorn() const;

    int n_good_id = 0;
    bool b_short = false;
    bool b_wired = false;
    std::weak_ptr<engine::Node> armatureSynthesis;
};
