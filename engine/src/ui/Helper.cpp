/*
 * Finds the first widget in a node tree that has a given name or tag, or null.
 */
#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {
// Depth first, the root included and a parent before its children. Nodes that are not widgets
// never match, but their children are searched.
template <class Match> WidgetPtr seek(const NodePtr& node, const Match& match) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<Widget*>(node.get()); w && match(*w)) return std::static_pointer_cast<Widget>(node);
    for (auto& c : node->getChildren())
        if (auto found = seek(c, match)) return found;
    return nullptr;
}
} // namespace

WidgetPtr Helper::seekWidgetByName(const NodePtr& root, std::string_view name) {
    return seek(root, [name](const Widget& w) { return w.getName() == name; });
}

WidgetPtr Helper::seekWidgetByTag(const NodePtr& root, int tag) {
    return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

} // namespace engine::ui
