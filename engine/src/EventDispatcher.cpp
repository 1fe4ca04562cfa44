/*
 * Routes a single touch, and key releases, to the nodes of a scene. A press gathers claimants from
 * front to back, and later moves and the release go to those claimants alone, whatever lies under
 * the finger by then. Claimants are held weakly, so a node that dies during the touch simply drops
 * out. Director's main loop calls validateClaims each frame after input and updates, which cancels
 * the touch for nodes that were hidden, disabled or removed.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

namespace engine {

// A null scene skips the ancestry test and leaves the node's own state to decide.
bool EventDispatcher::claimStillValid(const std::weak_ptr<Node>& w, Node* scene) const {
    auto n = w.lock();
    if (!n) return false;
    if (!n->isRunning() || !n->acceptsTouches() || !n->isVisibleInTree()) return false;
    if (scene && n.get() != scene && !scene->isAncestorOf(n.get())) return false;
    return true;
}

void EventDispatcher::touchBegan(Node* scene, Vec2 location, int id) {
    if (active_) cancelAll(); // single touch: a new press ends the old one
    if (!scene) return;
    touch_ = Touch{id, location, location, location};
    active_ = true;
    claimants_.clear();

    std::vector<Node*> order;
    order.reserve(256);
    scene->collectInDrawOrder(order, false, location);
    // Hold the candidates: a handler may remove nodes below it.
    std::vector<std::weak_ptr<Node>> candidates;
    // Draw order runs from back to front, so walking it in reverse offers the touch to the topmost
    // node first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* n = *it;
        if (n->acceptsTouches() && n->hitTest(location)) candidates.push_back(n->weak_from_this());
    }
    for (auto& w : candidates) {
        auto n = w.lock();
        // Checked again because an earlier handler may have hidden or disabled this node since the
        // list was built.
        if (!n || !n->acceptsTouches() || !n->isVisibleInTree()) continue;
        if (n->onTouchBegan(touch_)) {
            claimants_.push_back(n);
            if (n->isSwallowTouches()) break;
        }
    }
    if (claimants_.empty()) active_ = false;
}

void EventDispatcher::touchMoved(Vec2 location, int id) {
    if (!active_ || id != touch_.id) return;
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    // Iterates over a copy, since a handler may call cancelAll and empty claimants_ during the
    // loop.
    auto claims = claimants_;
    for (auto& w : claims)
        if (auto n = w.lock()) n->onTouchMoved(touch_);
}

void EventDispatcher::touchEnded(Vec2 location, int id) {
    if (!active_ || id != touch_.id) return;
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    // The touch is closed before any handler runs, so a handler that leads to cancelAll cannot
    // make a node hear both an end and a cancel.
    auto claims = std::move(claimants_);
    claimants_.clear();
    active_ = false;
    for (auto& w : claims) {
        auto n = w.lock();
        if (!n) continue;
        // Released on the node: ended; slid off it first: cancelled.
        if (n->hitTest(location))
            n->onTouchEnded(touch_);
        else
            n->onTouchCancelled(touch_);
    }
}

void EventDispatcher::keyReleased(Node* scene, KeyCode key) {
    if (!scene) return;
    std::vector<Node*> order;
    scene->collectInDrawOrder(order, true, {});
    std::vector<std::weak_ptr<Node>> listeners;
    for (Node* n : order)
        if (n->getKeyReleasedHandler()) listeners.push_back(n->weak_from_this());
    // The handler is fetched anew at call time, as an earlier listener may have cleared it.
    for (auto& w : listeners)
        if (auto n = w.lock())
            if (auto h = n->getKeyReleasedHandler()) h(key);
}

void EventDispatcher::validateClaims(Node* scene) {
    if (!active_) return;
    std::vector<std::shared_ptr<Node>> lost;
    // Lost nodes are kept alive in a list and told only after the erase: a cancel handler that
    // changed claimants_ during erase_if would invalidate its iterators.
    std::erase_if(claimants_, [&](const std::weak_ptr<Node>& w) {
        if (claimStillValid(w, scene)) return false;
        if (auto n = w.lock()) lost.push_back(n);
        return true;
    });
    if (claimants_.empty()) active_ = false;
    for (auto& n : lost) n->onTouchCancelled(touch_);
}

void EventDispatcher::cancelAll() {
    auto claims = std::move(claimants_);
    claimants_.clear();
    active_ = false;
    for (auto& w : claims)
        if (auto n = w.lock()) n->onTouchCancelled(touch_);
}

// The front claimant is the topmost node that took the touch. The pointer does not own the node,
// and is null once that node has died.
Node* EventDispatcher::currentClaimant() const {
    if (!active_ || claimants_.empty()) return nullptr;
    return claimants_.front().lock().get();
}

} // namespace engine
