/*
 * Records shapes in the node's own coordinates as they are added, then replays the list through
 * the renderer on each draw, in the order they were added.
 */
#include "engine/DrawNode.h"

#include <cmath>

#include "engine/Renderer.h"

namespace engine {

DrawNodePtr DrawNode::create() { return std::make_shared<DrawNode>(); }

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4B c) { shapes_.push_back({Shape::Kind::SolidRect, {o, d}, c}); }
void DrawNode::drawRect(Vec2 o, Vec2 d, Color4B c) { shapes_.push_back({Shape::Kind::Rect, {o, d}, c}); }
void DrawNode::drawSolidPoly(const std::vector<Vec2>& pts, Color4B c) { shapes_.push_back({Shape::Kind::Poly, pts, c}); }
void DrawNode::drawSegment(Vec2 a, Vec2 b, Color4B c) { shapes_.push_back({Shape::Kind::Segment, {a, b}, c}); }
// Approximates the disc by a 16-sided polygon, one corner every 22.5 degrees starting at (pos.x +
// radius, pos.y), and stores it as an ordinary Poly.
void DrawNode::drawDot(Vec2 pos, float radius, Color4B c) {
    std::vector<Vec2> pts;
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        float a = float(i) * 6.2831853f / kSteps;
        pts.push_back({pos.x + radius * std::cos(a), pos.y + radius * std::sin(a)});
    }
    drawSolidPoly(pts, c);
}

void DrawNode::draw(Renderer& r, const Affine& t, uint8_t opacity, bool) {
    for (auto& s : shapes_) {
        Color4B c = s.color;
        // The product is an int, so it cannot overflow a byte: alpha 200 at opacity 128 gives
        // 25600 / 255 = 100.
        c.a = static_cast<uint8_t>(c.a * opacity / 255);
        switch (s.kind) {
        case Shape::Kind::SolidRect:
        case Shape::Kind::Rect: {
            // The corners may come in any order: (5, 9) and (2, 3) give origin (2, 3) and size 3
            // by 6.
            Rect rc{std::min(s.pts[0].x, s.pts[1].x), std::min(s.pts[0].y, s.pts[1].y),
                    std::abs(s.pts[1].x - s.pts[0].x), std::abs(s.pts[1].y - s.pts[0].y)};
            if (s.kind == Shape::Kind::SolidRect)
                r.drawRect(t, rc, c);
            else
                r.drawRectOutline(t, rc, c);
            break;
        }
        case Shape::Kind::Poly: r.drawPolygon(t, s.pts, c); break;
        case Shape::Kind::Segment: r.drawLine(t, s.pts[0], s.pts[1], c); break;
        }
    }
}

} // namespace engine
