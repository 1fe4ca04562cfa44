#pragma once
#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

// Single-touch dispatch over the running scene. A touch goes to the topmost
// visible, touch-enabled node under it (reverse draw order); a swallowing node
// ends the search. When the touch lifts, a node still under it gets Ended, one
// the finger slid off gets Cancelled. A claimant that leaves the scene, is
// hidden or stops accepting touches while pressed gets Cancelled at once.
class EventDispatcher {
public:
    void touchBegan(Node* scene, Vec2 location, int id);
    void touchMoved(Vec2 location, int id);
    void touchEnded(Vec2 location, int id);
    void keyReleased(Node* scene, KeyCode key);
    // Cancels claims on nodes that can no longer take the touch.
    void validateClaims(Node* scene);
    // Cancels every claim (scene change).
    void cancelAll();
    bool hasActiveTouch() const { return active_; }
    // The node the current touch went to first, if any.
    Node* currentClaimant() const;

private:
    bool claimStillValid(const std::weak_ptr<Node>& n, Node* scene) const;
    Touch touch_;
    bool active_ = false;
    std::vector<std::weak_ptr<Node>> claimants_;
};

} // namespace engine
