/*
 * Implements the scene tree: parents own their children through shared pointers, while children
 * point back with a raw pointer. Entering and leaving the running state walks down the tree and
 * resumes or pauses each node's timers and actions, which live in the Director's scheduler and
 * action manager under the node's address. Drawing and hit-order collection walk the same lazily
 * sorted child list, with negative z before the node itself and the rest after it. Queries for
 * world transform, opacity and visibility climb the parent chain instead of using cached values.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Renderer.h"

namespace engine {
namespace {
// Shared by all nodes and raised on each insertion or z change. It breaks ties between siblings of
// equal z, so the latest one sorts last and is drawn on top.
uint64_t g_arrivalCounter = 0;
}

NodePtr Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children outlive us only if someone else holds them; they must not point back.
    for (auto& c : children_) c->parent_ = nullptr;
    Director& d = Director::getInstance();
    // Actions and timers are filed under this address, so they must be gone before another object
    // can take it over.
    d.getActionManager().removeAllActionsFromTarget(this);
    d.getScheduler().unscheduleAllForTarget(this);
}

// --- hierarchy ---

void Node::insertChild(const NodePtr& child, int z) {
    if (!child || child.get() == this) return;
    // A child that already has a parent stays where it is; it has to be removed there first.
    if (child->parent_) {
        logInfo("Node::addChild: %s already has a parent", child->describe().c_str());
        return;
    }
    child->localZ_ = z;
    child->arrival_ = ++g_arrivalCounter;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    // A child joining a running tree enters at once; otherwise it waits for this node's own
    // onEnter().
    if (running_) child->onEnter();
}

void Node::addChild(const NodePtr& child) { insertChild(child, child ? child->localZ_ : 0); }
void Node::addChild(const NodePtr& child, int z) { insertChild(child, z); }
void Node::addChild(const NodePtr& child, int z, int tag) {
    if (child) child->tag_ = tag;
    insertChild(child, z);
}
void Node::addChild(const NodePtr& child, int z, const std::string& name) {
    if (child) child->name_ = name;
    insertChild(child, z);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it; // the child may die with the erase; finish with it first
    // Both calls come while parent_ is still set, so code in them can still reach the parent.
    if (running_) keep->onExit();
    if (cleanupChild) keep->cleanup();
    keep->parent_ = nullptr;
    children_.erase(std::find(children_.begin(), children_.end(), keep));
}

void Node::removeChildByTag(int tag, bool c) {
    if (auto n = getChildByTag(tag)) removeChild(n.get(), c);
}
void Node::removeChildByName(const std::string& name, bool c) {
    if (auto n = getChildByName(name)) removeChild(n.get(), c);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // The list is moved out first, so code run by onExit() or cleanup() sees an empty node and
    // cannot disturb this loop.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        if (running_) c->onExit();
        if (cleanupChildren) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

// Insertions and z changes only set the flag; the sort waits for the next read, so many insertions
// cost one sort.
void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// With duplicate tags the first in draw order wins: lowest z, then earliest arrival.
NodePtr Node::getChildByTag(int tag) const {
    for (auto& c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

NodePtr Node::getChildByName(const std::string& name) const {
    for (auto& c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

// Searches depth first: a child's whole subtree comes before its next sibling, so a deep match can
// win over a later direct child.
NodePtr Node::findChildByNameRecursive(const std::string& name) const {
    for (auto& c : getChildren()) {
        if (c->name_ == name) return c;
        if (auto found = c->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

Node* Node::getScene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root counts only if it is a Scene; a detached subtree gives null.
    return dynamic_cast<Scene*>(n) ? n : nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    // The fresh number moves the node behind siblings that already have this z, even when z itself
    // stays the same.
    arrival_ = ++g_arrivalCounter;
    if (parent_) parent_->childrenDirty_ = true;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_;
    for (const Node* n = parent_; n; n = n->parent_) {
        // The first ancestor that does not cascade ends the climb, so opacities above it are left
        // out as well. With cascading, 128 under a parent of 128 gives 128 * 128 / 255, about 64.
        if (!n->cascadeOpacity_) break;
        o = o * n->opacity_ / 255.0f;
    }
    return static_cast<uint8_t>(std::lround(o));
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f; // clockwise degrees
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation is chosen so that the anchor point lands on position_. Without rotation, at
    // scale 2, anchor 0.5 and width 100, ap.x is 50 and tx is position_.x - 100.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 p) const { return nodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(Vec2 w) const { return nodeToWorldTransform().inverse().apply(w); }

// The box is in the parent's space. All four corners are transformed and their extremes taken, so
// a rotated node gets the upright box around it and a negative scale still gives a positive size.
Rect Node::getBoundingBox() const {
    Affine t = nodeToParentTransform();
    Vec2 pts[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                   t.apply({contentSize_.width, contentSize_.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children are walked, so a child added by one of their onEnter() calls is
    // entered by insertChild(); it is not in the copy below.
    running_ = true;
    resume();
    // Children may be added or removed by an onEnter; walk a copy.
    auto kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

// Children leave before running_ is cleared, and the checks skip those that were removed or have
// already left along the way.
void Node::onExit() {
    pause();
    auto kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
}

// Drops the timers and actions of the whole subtree. A node removed without cleanup keeps them
// paused by onExit(), so it can be added again and carry on.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    auto kids = getChildren();
    for (auto& c : kids) c->cleanup();
}

// --- actions ---

Action* Node::runAction(const ActionPtr& action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this, !running_);
    return action.get();
}
void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::getInstance().getActionManager().removeAction(a); }
void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::getInstance().getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
    // An entry made while the node is not running starts paused, and resume() in onEnter()
    // releases it. The weak pointer lets the scheduler drop the entry once the node is gone. In a
    // constructor weak_from_this() is still empty, so an entry made there has no such guard and
    // relies on the destructor's unscheduling.
    Director::getInstance().getScheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, weak_from_this(), !running_);
}
void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(ScheduleCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, Scheduler::kRepeatForever, 0.0f, key);
}
void Node::schedule(ScheduleCallback cb, float interval, int repeat, float delay, const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(cb), this, interval, repeat, delay, !running_, key,
                                                    weak_from_this());
}
void Node::scheduleOnce(ScheduleCallback cb, float delay, const std::string& key) {
    // Repeat 0 means one firing, because the scheduler counts repeats after the first.
    schedule(std::move(cb), 0.0f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::pause() {
    Director& d = Director::getInstance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
}
void Node::resume() {
    Director& d = Director::getInstance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
}

// --- touch ---

bool Node::hitTest(Vec2 worldPoint) const {
    // Taking the point back into node space makes the test follow rotation and scale, which the
    // upright bounding box would not.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// Without a handler the answer is true. Only this phase returns the handler's result; the later
// phases drop it.
bool Node::onTouchBegan(const Touch& t) { return touchHandler_ ? touchHandler_(this, TouchPhase::Began, t) : true; }
void Node::onTouchMoved(const Touch& t) {
    if (touchHandler_) touchHandler_(this, TouchPhase::Moved, t);
}
void Node::onTouchEnded(const Touch& t) {
    if (touchHandler_) touchHandler_(this, TouchPhase::Ended, t);
}
void Node::onTouchCancelled(const Touch& t) {
    if (touchHandler_) touchHandler_(this, TouchPhase::Cancelled, t);
}

// --- drawing ---

void Node::visit(Renderer& r, const Affine& parentTransform, uint8_t parentOpacity, bool parentGrey) {
    if (!visible_) return;
    Affine t = parentTransform * nodeToParentTransform();
    // This division truncates while getDisplayedOpacity() rounds: 200 under 200 gives 156 here and
    // 157 there.
    uint8_t op = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // Without cascading the children start again from full opacity, whereas grey is passed down
    // regardless.
    uint8_t childParentOpacity = cascadeOpacity_ ? op : 255;
    bool grey = parentGrey || grey_;
    const auto& kids = getChildren();
    bool clip = clipsChildren();
    // The clip is pushed before draw(), so it cuts the node's own drawing as well as the
    // children's.
    if (clip) pushChildrenClip(r, t);
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->visit(r, t, childParentOpacity, grey);
    draw(r, t, op, grey);
    for (; i < kids.size(); ++i) kids[i]->visit(r, t, childParentOpacity, grey);
    if (clip) r.popClip();
}

void Node::draw(Renderer&, const Affine&, uint8_t, bool) {}

void Node::pushChildrenClip(Renderer& r, const Affine& t) const {
    r.pushClip(t, {0, 0, contentSize_.width, contentSize_.height});
}

// Uses the same order as visit(), so reading the list backwards meets the topmost node first.
// Hidden subtrees add nothing, and a clipping node that misses the point keeps its children out
// unless includeClippedOut is set.
void Node::collectInDrawOrder(std::vector<Node*>& out, bool includeClippedOut, Vec2 worldPoint) {
    if (!visible_) return;
    if (clipsChildren() && !includeClippedOut && !hitTest(worldPoint)) {
        out.push_back(this); // the clipping node itself may still be hit-tested (it will fail)
        return;
    }
    const auto& kids = getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->collectInDrawOrder(out, includeClippedOut, worldPoint);
    out.push_back(this);
    for (; i < kids.size(); ++i) kids[i]->collectInDrawOrder(out, includeClippedOut, worldPoint);
}

std::string Node::describe() const { return "Node(" + name_ + ")"; }

} // namespace engine
