#pragma once
// The stamina tooltip: while a finger rests on the top bar's stamina box, how
// long until the next stamina point comes back, as hours:minutes:seconds, or
// "00:00:00" when stamina is full. One per touch; it counts by itself every
// frame while its layer is in the running scene.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

class PhysicalInfo {
public:
    static std::shared_ptr<PhysicalInfo> create();

    // Builds the tooltip and returns its layer, in no scene yet.
    engine::NodePtr initUI();
    // Builds it and drops the layer.
    void init();
    // Writes the time text once.
    void timeInfo();

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
};

// The tooltip's text now: "00:00:00" at or above the cap, else the time to the next point
// ("0:02:05"); "" without the player data (the moments of a forced logout).
std::string getStaminaTimeText();
