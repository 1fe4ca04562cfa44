#pragma once
#include <vector>

#include "engine/Node.h"

namespace engine {

class ClippingPolygonNode;
using ClippingPolygonNodePtr = std::shared_ptr<ClippingPolygonNode>;

// Shows its children only inside a filled convex polygon (the stencil), given in
// the node's own coordinates, counter-clockwise or clockwise. A stencil of fewer
// than three points shows nothing. Touches outside the polygon do not reach the
// children.
class ClippingPolygonNode : public Node {
public:
    static ClippingPolygonNodePtr create(std::vector<Vec2> stencil = {});

    void setStencil(std::vector<Vec2> stencil);
    const std::vector<Vec2>& getStencil() const { return stencil_; }
    // Whether a point in the node's own coordinates lies inside the stencil (edges included).
    bool containsLocalPoint(Vec2 p) const;

    bool hitTest(Vec2 worldPoint) const override;
    bool clipsChildren() const override { return true; }
    std::string describe() const override { return "ClippingPolygonNode(" + getName() + ")"; }

protected:
    void pushChildrenClip(Renderer& r, const Affine& t) const override;

private:
    std::vector<Vec2> stencil_;
};

} // namespace engine
