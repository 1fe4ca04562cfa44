/*
 * Moves each child by its own share of the container's movement, so layers seem to lie at
 * different depths. Entries tie a weakly held child to its ratio and offset, and positions are
 * recomputed on adding, on each update and again before drawing.
 */
#include "engine/ParallaxNode.h"

#include <algorithm>

namespace engine {

ParallaxNodePtr ParallaxNode::create() { return std::make_shared<ParallaxNode>(); }

void ParallaxNode::addChild(const NodePtr& child, int localZOrder, Vec2 ratio, Vec2 offset) {
    if (!child) return;
    Node::addChild(child, localZOrder);
    entries_.push_back({child, ratio, offset});
    // Besides placing the child, this drops the new entry again if Node::addChild() refused a
    // child that has another parent.
    updateChildPositions();
}

Vec2 ParallaxNode::getRatio(const Node* child) const {
    for (const Entry& e : entries_)
        if (e.child.lock().get() == child) return e.ratio;
    return {1, 1};
}

Vec2 ParallaxNode::getOffset(const Node* child) const {
    for (const Entry& e : entries_)
        if (e.child.lock().get() == child) return e.offset;
    return child ? child->getPosition() : Vec2{};
}

void ParallaxNode::updateChildPositions() {
    // The child sits in the container, which itself stands at p: placing it at
    // offset + p * (ratio - 1) puts it at offset + p * ratio in the parent's space.
    const Vec2 p = getPosition();
    // Entries of children that died or moved elsewhere go first, so the loop below can use lock()
    // without a check.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](const Entry& e) {
                                      auto c = e.child.lock();
                                      return !c || c->getParent() != this;
                                  }),
                   entries_.end());
    // With the container at x 100, ratio 0.5 and offset 10, the child is set to 10 + 100 * -0.5 =
    // -40, which is 60 in the parent's space when the container is unscaled.
    for (const Entry& e : entries_) {
        auto c = e.child.lock();
        c->setPosition(e.offset.x + p.x * (e.ratio.x - 1), e.offset.y + p.y * (e.ratio.y - 1));
    }
}

void ParallaxNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParallaxNode::update(float) { updateChildPositions(); }

void ParallaxNode::visit(Renderer& r, const Affine& parentTransform, uint8_t parentOpacity, bool parentGrey) {
    // The container may have moved since the last update(); without this call the children would
    // be drawn in their old places.
    updateChildPositions();
    Node::visit(r, parentTransform, parentOpacity, parentGrey);
}

} // namespace engine
