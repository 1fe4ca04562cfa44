#include "util/NodeMarks.h"

#include <map>

namespace {
// Keyed by the node's ownership, not its address: a node made where a dead one lay is not marked.
using MarkMap = std::map<std::weak_ptr<const engine::Node>, int, std::owner_less<std::weak_ptr<const engine::Node>>>;
MarkMap& marks() {
    static MarkMap m;
    return m;
}
void dropDead(MarkMap& m) {
    for (auto it = m.begin(); it != m.end();)
        it = it->first.expired() ? m.erase(it) : std::next(it);
}
} // namespace

int NodeMarks::getType(const engine::Node* node) {
    if (!node) return 0;
    std::weak_ptr<const engine::Node> key = node->weak_from_this();
    if (key.expired()) return 0;
    auto it = marks().find(key);
    return it == marks().end() ? 0 : it->second;
}

void NodeMarks::setType(engine::Node* node, int type) {
    if (!node) return;
    std::weak_ptr<const engine::Node> key = node->weak_from_this();
    if (key.expired()) return; // a node not held by a shared_ptr cannot be told apart from its successor
    MarkMap& m = marks();
    if (m.size() >= 64 && m.find(key) == m.end()) dropDead(m);
    m[key] = type;
}
