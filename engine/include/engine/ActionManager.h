#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Node;

// Steps every running action once a frame, target by target in the order the
// targets first got an action. A target is held weakly: a node that has gone
// is skipped, and a node is kept alive while its own actions step (an action
// may remove its node from the tree).
class ActionManager {
public:
    void addAction(const ActionPtr& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t totalActions() const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    void removeAll();
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::weak_ptr<Node> guard;
        std::vector<ActionPtr> actions; // nullptr marks a removed slot while stepping
        bool paused = false;
        bool dead = false;
    };
    Element* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
};

} // namespace engine
