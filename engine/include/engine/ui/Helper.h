#pragma once
#include <string_view>

#include "engine/ui/Widget.h"

namespace engine::ui {

// Searches of a widget tree, depth first in child order, the root included.
// Nodes that are not widgets are searched through but never answered.
struct Helper {
    static WidgetPtr seekWidgetByName(const NodePtr& root, std::string_view name);
    static WidgetPtr seekWidgetByTag(const NodePtr& root, int tag);
};

} // namespace engine::ui
