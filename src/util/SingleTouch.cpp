/*
 * Sends the touches of all registered nodes through one listener, which finds the right handler
 * and applies the lock. The registry holds handlers and the lock, while each node carries its own
 * state and registration number as user values. A touch is matched by name first, then by number
 * and node, so nodes may share a name.
 */
#include "util/SingleTouch.h"

#include <map>
#include <string>
#include <vector>

#include "util/ValueFunctions.h"

namespace {
constexpr const char* kTouchState = "touchState";
constexpr const char* kTouchIndex = "n_touch_index";
constexpr int kIdle = -1;

// The weak pointer leaves the node's lifetime to the scene; an entry whose node has died stays,
// unused, until resetTouchInfoAll.
struct Entry {
    std::weak_ptr<engine::ui::Widget> node;
    NodeTouchHandler handler;
    long long index = 0;
};

struct Registry {
    std::map<std::string, std::vector<Entry>, std::less<>> byName;
    int busy = 0;          // 1 while a registered node is pressed; -1 once freed
    long long counter = 0; // grows for the whole run, so a number is never given twice
};
Registry& registry() {
    static Registry r;
    return r;
}

int phaseNumber(engine::TouchPhase p) {
    return static_cast<int>(p);
}
} // namespace

int getNodeTouchState(const engine::ui::Widget* node) {
    return node ? initJsonData<int>(node->getUserValue(kTouchState), kIdle) : kIdle;
}

int getNodeTouchIndex(const engine::ui::Widget* node) {
    return node ? initJsonData<int>(node->getUserValue(kTouchIndex), 0) : 0;
}

engine::ui::Widget::TouchListener setNodeTouchHandle(engine::ui::Widget* node, NodeTouchHandler handler) {
    if (node) {
        Registry& r = registry();
        ++r.counter;
        auto self = std::dynamic_pointer_cast<engine::ui::Widget>(node->weak_from_this().lock());
        // Filed under the name the node has now, so name it before registering and do not rename
        // it later. Registering again gives a new number, which the older entry no longer matches,
        // so the latest handler wins.
        r.byName[node->getName()].push_back(Entry{self, std::move(handler), r.counter});
        node->setUserValue(kTouchState, kIdle);
        node->setUserValue(kTouchIndex, r.counter);
    }
    return nodeHandleCallback;
}

void nodeHandleCallback(engine::ui::Widget* node, engine::TouchPhase event) {
    if (!node) return;
    Registry& r = registry();
    const int state = getNodeTouchState(node);
    // The node that holds the lock is in a began or moved state and passes; another node is still
    // idle, so its touch is dropped.
    if (r.busy == 1 && (state == kIdle || state == phaseNumber(engine::TouchPhase::Ended))) return;
    auto list = r.byName.find(node->getName());
    if (list == r.byName.end()) return;
    const long long index = getNodeTouchIndex(node);
    // A copy: the handler may change the scene, which empties the registry under it.
    NodeTouchHandler handler;
    for (const Entry& e : list->second)
        if (e.index == index && e.node.lock().get() == node) handler = e.handler;
    if (!handler) return;
    // Written before the handler runs, so the handler reads the current event as the node's state.
    node->setUserValue(kTouchState, phaseNumber(event));
    r.busy = 1;
    handler(node, event);
    // Read again because the handler may have reset the states itself; the node is then idle and
    // no second reset follows.
    const int after = getNodeTouchState(node);
    if (after == phaseNumber(engine::TouchPhase::Ended) || after == phaseNumber(engine::TouchPhase::Cancelled))
        resetTouchOnlyInfoNode();
}

void resetTouchInfoAll() {
    Registry& r = registry();
    // Nodes keep their numbers, but without entries their touches reach no handler until they
    // register again.
    r.byName.clear();
    r.busy = -1;
}

void resetTouchOnlyInfoNode() {
    Registry& r = registry();
    r.busy = -1;
    for (auto& [name, entries] : r.byName)
        for (const Entry& e : entries)
            if (auto n = e.node.lock()) n->setUserValue(kTouchState, kIdle);
}
