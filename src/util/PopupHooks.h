#pragma once
// The pop-ups that the bars and the icons open but that come with other
// screens: the goods details (inventory screens), a hero's sign-in details and
// the stamina tooltip (home hub). Whoever builds one fills its slot; an empty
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
};

PopupHooks& popupHooks();
