#pragma once
// The pop-ups that the bars and the icons open but that come with other
// screens: the goods details (inventory screens), a hero's sign-in details,
// the stamina tooltip (home hub) and the summon information of a hero not yet
// owned (drop sources, opened by the hero list). Whoever builds one fills its slot; an empty
// slot opens nothing (the debug log says so).
#include <functional>
#include <memory>
#include <optional>

#include "engine/Node.h"
#include "util/Popup.h"

class BaseGood;
class BaseGenerals;

// A pop-up ready to be added: its layer, and the object that answers the pop-up protocol.
// The opener does not keep the object: a pop-up's own handlers must not need it later.
struct PopupLayer {
    engine::NodePtr layer;
    std::shared_ptr<Popup> popup;
};

struct PopupHooks {
    // The goods details of a good with a count (none: the count is not shown).
    std::function<PopupLayer(const std::shared_ptr<BaseGood>& good, std::optional<long long> count)> showGoodsInfo;
    // The sign-in details of a hero in its hero form: its head (not tappable), name, level 1, description.
    std::function<PopupLayer(const std::shared_ptr<BaseGenerals>& general)> showGeneralsInfo;
    // The stamina tooltip's layer, which counts down to the next stamina point by itself.
    std::function<engine::NodePtr()> createPhysicalInfo;
    // What a hero to summon is and where its souls drop, for the scene it is opened on; its summon button
    // calls summon, only when callOk (the held souls reach the need).
    std::function<PopupLayer(engine::Node* scene, const std::shared_ptr<BaseGenerals>& general, int soulGoodId,
                             std::function<void()> summon, bool callOk)>
        showSummonInfo;
};

PopupHooks& popupHooks();
