/*
 * Records shapes in node space, each with its own points and colour, for draw() to render with the
 * transform, opacity and grey flag it is handed.
 */
#pragma once
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

// Plain shapes in node space.
class DrawNode : public Node {
public:
    static DrawNodePtr create();
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4B color);
    void drawRect(Vec2 origin, Vec2 dest, Color4B color);
    void drawSolidPoly(const std::vector<Vec2>& pts, Color4B color);
    void drawSegment(Vec2 a, Vec2 b, Color4B color);
    void drawDot(Vec2 pos, float radius, Color4B color);
    void clear() { shapes_.clear(); }
    size_t shapeCount() const { return shapes_.size(); }
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;

private:
    struct Shape {
        // Dots have no kind here and Shape has no radius field, so a dot must be expressed as
        // points of one of these.
        enum class Kind { SolidRect, Rect, Poly, Segment } kind;
        std::vector<Vec2> pts;
        Color4B color;
    };
    std::vector<Shape> shapes_;
};

} // namespace engine
