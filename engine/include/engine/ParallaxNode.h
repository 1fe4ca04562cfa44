#pragma once
#include <vector>

#include "engine/Node.h"

namespace engine {

class ParallaxNode;
using ParallaxNodePtr = std::shared_ptr<ParallaxNode>;

// A container whose children scroll at their own speed: when the container is
// displaced by d from where it was made, a child stands at its offset plus
// d times its ratio, in the container's parent's coordinates. A child with ratio
// (1, 1) moves with the container; (0, 0) stays put.
class ParallaxNode : public Node {
public:
    static ParallaxNodePtr create();

    // Adds a scrolling child; its position is set from ratio and offset from now on.
    void addChild(const NodePtr& child, int localZOrder, Vec2 ratio, Vec2 offset);
    // A child added without a ratio moves with the container.
    using Node::addChild;

    // The ratio and offset a child was added with; (1, 1) and its own position for others.
    Vec2 getRatio(const Node* child) const;
    Vec2 getOffset(const Node* child) const;

    // Places every scrolling child for the container's present position. Drawing does
    // it too; callers that read the children's positions without drawing call it first.
    void updateChildPositions();

    // While in a running scene the children follow the container every frame, drawn or not.
    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& r, const Affine& parentTransform, uint8_t parentOpacity, bool parentGrey) override;
    std::string describe() const override { return "ParallaxNode(" + getName() + ")"; }

private:
    struct Entry {
        std::weak_ptr<Node> child;
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
