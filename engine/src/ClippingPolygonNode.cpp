/*
 * Clips a node's children to a polygon and limits hit testing to the same shape, taken in the
 * node's own coordinates.
 */
#include "engine/ClippingPolygonNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingPolygonNodePtr ClippingPolygonNode::create(std::vector<Vec2> stencil) {
    auto n = std::make_shared<ClippingPolygonNode>();
    n->setStencil(std::move(stencil));
    return n;
}

void ClippingPolygonNode::setStencil(std::vector<Vec2> stencil) { stencil_ = std::move(stencil); }

bool ClippingPolygonNode::containsLocalPoint(Vec2 p) const {
    const size_t n = stencil_.size();
    if (n < 3) return false;
    // Inside a convex polygon every edge sees the point on the same side, whichever way it runs.
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = stencil_[i], b = stencil_[(i + 1) % n];
        // For the square (0,0), (4,0), (4,4), (0,4) and the point (5,2), the first edge gives 8
        // and the second -4: opposite signs, so outside.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line takes no side there; the other edges decide.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

bool ClippingPolygonNode::hitTest(Vec2 worldPoint) const { return containsLocalPoint(convertToNodeSpace(worldPoint)); }

void ClippingPolygonNode::pushChildrenClip(Renderer& r, const Affine& t) const { r.pushClipPolygon(t, stencil_); }

} // namespace engine
