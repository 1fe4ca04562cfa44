/*
 * Connects the hero screens to their popups, so that the details screen needs no include of the
 * skill, synthesis or drop classes. Installing fills the slots held by detailsPopupHooks() and
 * popupHooks(). Each slot creates a fresh popup, asks it for its layer and returns both as a
 * PopupLayer, which the details screen then puts on its scene and wires for closing. While its
 * slots are empty, that screen logs the tap and opens nothing.
 */
#include "ui/hero/EquipmentHooks.h"

#include "engine/Scene.h"
#include "ui/hero/DropBattle.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/SkillUpgrade.h"
#include "ui/hero/SynthesisLayer.h"
#include "util/PopupHooks.h"

void installEquipmentHooks() {
    DetailsPopupHooks& details = detailsPopupHooks();
    details.showSkillUpgrade = [](GeneralsDetails& screen, const std::shared_ptr<BaseGenerals>& hero, int skill) {
        auto popup = SkillUpgrade::create();
        engine::NodePtr layer = popup->showInfo(screen.shared_from_this(), hero, skill);
        return PopupLayer{layer, popup};
    };
    details.showSynthesis = [](engine::Scene* scene, GeneralsDetails& screen, int slot) {
        auto popup = SynthesisLayer::createSynthesisLayer();
        engine::NodePtr layer = popup->showSynthesisInfo(scene, screen.shared_from_this(), slot);
        return PopupLayer{layer, popup};
    };
    details.showDropBattle = [](engine::Scene* scene, GeneralsDetails& screen, int slot, int mode) {
        auto popup = DropBattle::create();
        engine::NodePtr layer = popup->showDropBattleInfo(scene, screen.shared_from_this(), slot, mode);
        return PopupLayer{layer, popup};
    };
    details.showDropBattleBySoul = [](engine::Scene* scene, GeneralsDetails& screen, int soulId, int mode) {
        auto popup = DropBattle::create();
        engine::NodePtr layer = popup->showDropBattleInfoBySoulId(scene, screen.shared_from_this(), soulId, mode);
        return PopupLayer{layer, popup};
    };
    popupHooks().showSummonInfo = [](engine::Node* scene, const std::shared_ptr<BaseGenerals>& hero, int soulId,
                                     std::function<void()> summon, bool callOk) {
        auto popup = DropBattle::create();
        // This slot hands over a plain node while the popup takes a scene, so a node of another
        // type arrives there as null.
        engine::NodePtr layer =
            popup->showSummonInfo(dynamic_cast<engine::Scene*>(scene), hero, soulId, std::move(summon), callOk);
        return PopupLayer{layer, popup};
    };
}
