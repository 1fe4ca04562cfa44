#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
std::vector<std::string> names(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.getChildren()) out.push_back(c->getName());
    return out;
}
NodePtr named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}
} // namespace

using SceneGraph = EngineTest;

TEST_F(SceneGraph, ChildrenOrderByZThenInsertionAndRuntimeZChange) {
    auto root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), 0);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), -1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // A runtime change puts the node last among its new equals.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "b", "c", "a"}));
    root->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(SceneGraph, LookupsByTagNameAndRecursiveFind) {
    auto root = Node::create();
    auto mid = named("mid");
    auto deep = named("deep");
    mid->addChild(deep);
    root->addChild(mid, 0, 7);
    auto sib = named("deep"); // a shallower node of the same name found later in child order
    root->addChild(sib, 1);
    EXPECT_EQ(root->getChildByTag(7), mid);
    EXPECT_EQ(root->getChildByName("deep"), sib);
    EXPECT_EQ(root->findChildByNameRecursive("deep"), deep); // depth first, child order
    EXPECT_EQ(root->findChildByNameRecursive("none"), nullptr);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(SceneGraph, RemovalClearsParentAndAChildCannotHaveTwoParents) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(c);
    b->addChild(c); // refused: c keeps its parent
    EXPECT_EQ(c->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    c->removeFromParent();
    EXPECT_EQ(c->getParent(), nullptr);
    b->addChild(c);
    EXPECT_EQ(c->getParent(), b.get());
    b.reset(); // the parent dies first: the child must not point at it
    EXPECT_EQ(c->getParent(), nullptr);
}

TEST_F(SceneGraph, CascadeOpacityAndVisibility) {
    auto root = Node::create(), mid = Node::create(), leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    mid->setCascadeOpacityEnabled(false); // cascade stops at a node that does not pass it on
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setVisible(false);
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

TEST_F(SceneGraph, TransformsWithAnchorScaleAndRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);
    Vec2 w = child->convertToWorldSpace({5, 10}); // the anchor point sits at the child's position
    EXPECT_NEAR(w.x, 120, 1e-4);
    EXPECT_NEAR(w.y, 220, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    child->setRotation(90); // clockwise: +x of the node points down in the parent
    Vec2 tip = child->convertToWorldSpace({15, 10});
    EXPECT_NEAR(tip.x, 120, 1e-3);
    EXPECT_NEAR(tip.y, 200, 1e-3);
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-3);
    EXPECT_NEAR(bb.size.height, 10, 1e-3);
}

TEST_F(SceneGraph, ShowAllLetterboxAndVisibleSize) {
    struct Case {
        Size frame;
        Rect viewport;
    };
    const Case cases[] = {
        {{720, 1280}, {0, 0, 720, 1280}},
        {{1440, 2560}, {0, 0, 1440, 2560}},
        {{900, 900}, {196.875f, 0, 506.25f, 900}},   // wide frame: bars left and right
        {{720, 1600}, {0, 160, 720, 1280}},          // tall frame: bars top and bottom
    };
    for (const auto& c : cases) {
        backend->setFrameSize(c.frame);
        Rect vp = director().getViewport();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(director().getVisibleSize(), Size(720, 1280));
        // The frame's top-left corner of the design area is design (0, 1280).
        Vec2 d = director().frameToDesign({vp.origin.x, vp.origin.y});
        EXPECT_NEAR(d.x, 0, 1e-2);
        EXPECT_NEAR(d.y, 1280, 1e-2);
    }
}

TEST_F(SceneGraph, MissingImageIsAPlaceholderAndLabelsMeasureWithFixedMetrics) {
    auto s = Sprite::create("no/such/image.png");
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(Sprite::kPlaceholderSize, Sprite::kPlaceholderSize));
    scene->addChild(s);
    frames(1); // drawn without a crash

    auto l = Label::create("ab点击", "", 20);
    EXPECT_EQ(l->getContentSize(), Size(2 * 10 + 2 * 20, 20));
    l->setString("abc\n点");
    EXPECT_EQ(l->getContentSize(), Size(30, 40));
    l->setDimensions(25, 0); // wraps at 25: "ab" | "c" | "点"
    EXPECT_EQ(l->getContentSize(), Size(25, 60));
}
