/*
 * Runs the actions attached to nodes, stepping them from update(). A node with actions has one
 * live Element, owned by elements_ in order of arrival, and index_ maps the node's address to it
 * for lookup. Removal only nulls an action's slot or marks an Element dead; compact() erases them
 * afterwards, which during a frame means at the end of update(), so the loops there can keep using
 * positions.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const ActionPtr& action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto el = std::make_unique<Element>();
        el->target = target;
        // The raw target pointer cannot tell whether the node still exists; update() asks this
        // guard before stepping.
        el->guard = target->weak_from_this();
        // Counts only for a new Element: a node that already has one keeps its paused state.
        el->paused = paused;
        e = el.get();
        elements_.push_back(std::move(el));
        index_[target] = e;
    }
    action->startWithTarget(target);
    e->actions.push_back(action);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getTarget());
    if (!e) {
        // The action may have stopped (target cleared); look everywhere.
        for (auto& el : elements_)
            for (auto& a : el->actions)
                if (a.get() == action) a = nullptr;
        return;
    }
    for (auto& a : e->actions)
        if (a.get() == action) {
            // The copy keeps the action alive for stop() once its slot is null; clearing first
            // means code run by stop() no longer finds it here.
            ActionPtr keep = a;
            a = nullptr;
            keep->stop();
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a) {
            ActionPtr keep = a;
            a = nullptr;
            keep->stop();
        }
    e->dead = true;
    // Unindexed at once, so an addAction() for this node before compact() gets a fresh Element,
    // not the dead one.
    index_.erase(target);
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            ActionPtr keep = a;
            a = nullptr;
            keep->stop();
            break;
        }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a != nullptr; }));
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    // A node can have a dead Element and a new one; counting both by target would turn its 2
    // actions into 4.
    for (auto& e : elements_)
        if (!e->dead) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}
void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::removeAll() {
    for (auto& e : elements_) {
        for (auto& a : e->actions)
            if (a) {
                ActionPtr keep = a;
                a = nullptr;
                keep->stop();
            }
        e->dead = true;
    }
    index_.clear();
    if (!updating_) compact();
}

void ActionManager::compact() {
    for (auto& e : elements_) std::erase(e->actions, nullptr);
    std::erase_if(elements_, [this](const std::unique_ptr<Element>& e) {
        if (!e->dead && e->actions.empty()) {
            index_.erase(e->target);
            return true;
        }
        // Dead Elements leave index_ alone, as the node's entry may already belong to a newer
        // Element.
        return e->dead;
    });
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements added while stepping are appended and step this frame too; a
    // zero-duration action started by a touch handler runs here, after it returned.
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i].get();
        if (e->dead || e->paused) continue;
        // Keeps the node alive through its turn, even if an action drops the last other reference.
        std::shared_ptr<Node> hold = e->guard.lock();
        if (!hold) {
            e->dead = true;
            index_.erase(e->target);
            continue;
        }
        for (size_t k = 0; k < e->actions.size(); ++k) {
            ActionPtr a = e->actions[k]; // an action may remove itself (or its node) while stepping
            if (!a) continue;
            a->step(dt);
            if (e->dead) break;
            // The step may have removed this action and stopped it already; comparing the slot
            // prevents a second stop().
            if (a->isDone() && k < e->actions.size() && e->actions[k] == a) {
                e->actions[k] = nullptr;
                a->stop();
            }
            if (e->paused) break;
        }
    }
    updating_ = false;
    compact();
}

} // namespace engine
