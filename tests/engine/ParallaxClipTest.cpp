// The parallax container's children against its displacement, and the polygon
// clipping node's stencil: what it lets through, and the clip it asks the
// renderer for.
#include <vector>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/ClippingPolygonNode.h"
#include "engine/ParallaxNode.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace {

using engine::Vec2;

// Writes down the clips it is asked for, in the order asked.
struct ClipRecorder : engine::NullRenderer {
    // Holds each rectangle as it was passed in; the transform is dropped, so the sizes checked
    // below are in the node's own space.
    std::vector<engine::Rect> rects;
    int depth = 0, maxDepth = 0;
    // Stands in for a real scissor push: depth rises here and falls in popClip, so a balanced
    // visit ends at 0.
    void pushClip(const engine::Affine&, const engine::Rect& r) override {
        rects.push_back(r);
        maxDepth = std::max(maxDepth, ++depth);
    }
    // The qualified call goes straight to the base class, past what NullRenderer does with
    // polygons. The last test expects that route to end in a single pushClip with the polygon's
    // bounding box.
    void pushClipPolygon(const engine::Affine& t, const std::vector<Vec2>& pts) override {
        engine::Renderer::pushClipPolygon(t, pts);
    }
    void popClip() override { --depth; }
};

class ParallaxTest : public EngineTest {};

TEST_F(ParallaxTest, ChildrenMoveByTheDisplacementTimesTheirRatio) {
    struct Row {
        Vec2 ratio;
        Vec2 offset;
    };
    // Row 0 ends at x = 0 - 1600 * 0.05 = -80 and y = 420 + 40 * 1 = 460. Row 2 follows the
    // container fully, to (-1600, 40), and row 3, with ratio 0, stays at its offset (30, 5).
    const std::vector<Row> rows = {{{0.05f, 1}, {0, 420}}, {{0.5f, 1}, {0, 260}}, {{1, 1}, {0, 0}}, {{0, 0}, {30, 5}}};
    auto parallax = engine::ParallaxNode::create();
    scene->addChild(parallax);
    std::vector<engine::NodePtr> kids;
    for (size_t i = 0; i < rows.size(); ++i) {
        kids.push_back(engine::Node::create());
        parallax->addChild(kids.back(), int(i), rows[i].ratio, rows[i].offset);
    }
    // Moved by an action, as a scroll is: the children follow without any drawing.
    parallax->runAction(engine::MoveBy::create(0.5f, {-1600, 40}));
    // At 60 frames a second the half-second move needs 30 frames; the other ten make sure that it
    // has ended.
    frames(40);
    // Fatal on purpose: with a wrong displacement every row below would fail for the same reason.
    ASSERT_FLOAT_EQ(parallax->getPositionX(), -1600);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec2 world = kids[i]->getWorldPosition();
        EXPECT_NEAR(world.x, rows[i].offset.x - 1600 * rows[i].ratio.x, 0.01);
        EXPECT_NEAR(world.y, rows[i].offset.y + 40 * rows[i].ratio.y, 0.01);
        EXPECT_EQ(parallax->getRatio(kids[i].get()).x, rows[i].ratio.x);
    }
}

TEST_F(ParallaxTest, AChildAddedWithoutARatioMovesWithTheContainer) {
    auto parallax = engine::ParallaxNode::create();
    auto plain = engine::Node::create();
    plain->setPosition(10, 10);
    parallax->addChild(plain);
    parallax->setPosition(-100, 0);
    // No frame runs in this test, so the placement is asked for directly. The child's own position
    // serves as its offset: 10 - 100 * 1 = -90.
    parallax->updateChildPositions();
    EXPECT_FLOAT_EQ(plain->getWorldPosition().x, -90);
}

class ClippingPolygonTest : public EngineTest {};

TEST_F(ClippingPolygonTest, StencilContainsItsInsideAndEdgesWhicheverWayItRuns) {
    // A portrait's frame with a slanted lower edge.
    const std::vector<Vec2> ccw = {{0, 0}, {200, 40}, {200, 300}, {0, 300}};
    // The same outline with its points reversed, so the winding must not decide what counts as
    // inside.
    std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
    struct Row {
        Vec2 p;
        bool inside;
    };
    // The lower edge climbs from (0, 0) to (200, 40), so at x = 100 it lies at y = 20: 19 is
    // outside and 21 inside. A point on the left edge and the corner (200, 300) both count as
    // inside.
    const std::vector<Row> rows = {
        {{100, 150}, true}, {{0, 150}, true},   {{100, 19}, false}, {{100, 21}, true},
        {{201, 150}, false}, {{-1, 10}, false}, {{200, 300}, true},
    };
    for (const auto& stencil : {ccw, cw}) {
        auto clip = engine::ClippingPolygonNode::create(stencil);
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << r.p.x << "," << r.p.y);
            EXPECT_EQ(clip->containsLocalPoint(r.p), r.inside);
        }
    }
    // Two points enclose no area, so even the middle of their segment is outside, although edges
    // count for a real polygon.
    EXPECT_FALSE(engine::ClippingPolygonNode::create({{0, 0}, {10, 0}})->containsLocalPoint({5, 0}));
}

TEST_F(ClippingPolygonTest, TouchesOutsideThePolygonMissIt) {
    auto clip = engine::ClippingPolygonNode::create({{0, 0}, {200, 40}, {200, 300}, {0, 300}});
    clip->setPosition(100, 100);
    scene->addChild(clip);
    // Less the node's position this is local (100, 150), well inside. The next touch becomes (190,
    // 10), where the slanted edge is already at y = 38.
    EXPECT_TRUE(clip->hitTest({200, 250}));
    EXPECT_FALSE(clip->hitTest({290, 110})); // under the slant, inside the bounding box
}

TEST_F(ClippingPolygonTest, ChildrenAreDrawnInsideOnePolygonClip) {
    auto clip = engine::ClippingPolygonNode::create({{0, 0}, {200, 40}, {200, 300}, {0, 300}});
    clip->addChild(engine::LayerColor::create({255, 0, 0, 255}, {400, 400}));
    // Two children with different z orders, yet the count below must be one clip for the node, not
    // one for each child.
    clip->addChild(engine::LayerColor::create({0, 255, 0, 255}, {10, 10}), -1);
    engine::NullRenderer counted;
    clip->visit(counted, engine::Affine{}, 255, false);
    EXPECT_EQ(counted.polygonClips, 1u);

    // A renderer that cannot cut polygons clips to the bounding box, once, and pops it.
    ClipRecorder boxes;
    clip->visit(boxes, engine::Affine{}, 255, false);
    ASSERT_EQ(boxes.rects.size(), 1u);
    EXPECT_FLOAT_EQ(boxes.rects[0].origin.y, 0);
    EXPECT_FLOAT_EQ(boxes.rects[0].size.width, 200);
    EXPECT_FLOAT_EQ(boxes.rects[0].size.height, 300);
    // Would be 1 if the visit pushed the clip and left it on the renderer.
    EXPECT_EQ(boxes.depth, 0);
}

} // namespace
