/*
 * Injects touches and key releases into the headless back end and checks which nodes receive them
 * and how each press ends. Tests inject input, step a frame, then compare the phases a pad has
 * recorded. Stacking order, visibility, clipping, the running scene and changes made in the middle
 * of a press all decide the outcome.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace engine;

namespace {
// A touch target that records the phases it gets.
struct Pad {
    NodePtr node;
    std::vector<TouchPhase> phases;
};
std::shared_ptr<Pad> addPad(Node& parent, Rect r, int z = 0, const char* name = "pad") {
    auto p = std::make_shared<Pad>();
    p->node = Node::create();
    p->node->setName(name);
    p->node->setPosition(r.origin);
    p->node->setContentSize(r.size);
    p->node->setTouchEnabled(true);
    // The handler holds a plain pointer, because the pad owns the node that keeps the handler and
    // a shared pointer would form a ring. The caller must therefore keep the returned pad for as
    // long as its node can be touched.
    p->node->setTouchHandler([raw = p.get()](Node*, TouchPhase ph, const Touch&) {
        raw->phases.push_back(ph);
        return true;
    });
    parent.addChild(p->node, z);
    return p;
}
using P = std::vector<TouchPhase>;
} // namespace

using InputTest = EngineTest;

TEST_F(InputTest, TopmostVisibleTouchEnabledNodeSwallowsTheTouch) {
    // The pads cover 0 to 200 and 50 to 150 on both axes, so a touch at 100, 100 falls on both and
    // the higher z decides.
    auto below = addPad(*scene, {0, 0, 200, 200}, 0, "below");
    auto above = addPad(*scene, {50, 50, 100, 100}, 1, "above");
    backend->injectTouchBegan({100, 100});
    backend->injectTouchEnded({100, 100});
    frames(1);
    EXPECT_EQ(above->phases, (P{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_TRUE(below->phases.empty());

    // Hidden (itself or through an ancestor) or touch-disabled nodes are passed over.
    above->node->setVisible(false);
    backend->injectTouchBegan({100, 100});
    backend->injectTouchEnded({100, 100});
    frames(1);
    EXPECT_EQ(below->phases, (P{TouchPhase::Began, TouchPhase::Ended}));

    above->node->setVisible(true);
    above->node->setSwallowTouches(false); // lets the touch go on down
    backend->injectTouchBegan({100, 100});
    backend->injectTouchEnded({100, 100});
    frames(1);
    // Below has two phases from the hidden case and two from this one. Above has two from the
    // first touch and two from now, and got none while hidden.
    EXPECT_EQ(below->phases.size(), 4u);
    EXPECT_EQ(above->phases.size(), 4u);
}

TEST_F(InputTest, SlidingOffBeforeReleaseCancels) {
    auto pad = addPad(*scene, {0, 0, 100, 100});
    backend->injectTouchBegan({50, 50});
    // 150 lies outside the pad's width of 100, yet the pad that took the press still gets the
    // move. Where the finger is at release decides between Ended and Cancelled.
    backend->injectTouchMoved({150, 50});
    backend->injectTouchEnded({150, 50});
    frames(1);
    EXPECT_EQ(pad->phases, (P{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
    pad->phases.clear();
    // Sliding off and back on before release is a normal end.
    backend->injectTouchBegan({50, 50});
    backend->injectTouchMoved({150, 50});
    backend->injectTouchMoved({60, 50});
    backend->injectTouchEnded({60, 50});
    frames(1);
    EXPECT_EQ(pad->phases, (P{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(InputTest, PressedNodeThatIsRemovedHiddenOrDisabledGetsCancelled) {
    enum class How { Remove, Hide, HideParent, Disable };
    for (How how : {How::Remove, How::Hide, How::HideParent, How::Disable}) {
        auto holder = Node::create();
        scene->addChild(holder);
        auto pad = addPad(*holder, {0, 0, 100, 100});
        backend->injectTouchBegan({50, 50});
        // The press has to reach the pad before the change, or there would be nothing to cancel.
        frames(1);
        switch (how) {
        case How::Remove: pad->node->removeFromParent(); break;
        case How::Hide: pad->node->setVisible(false); break;
        // The pad's own visible flag stays true here, so the check has to look at its ancestors
        // too.
        case How::HideParent: holder->setVisible(false); break;
        case How::Disable: pad->node->setTouchEnabled(false); break;
        }
        // The cancel must come from this frame alone, with no further touch injected.
        frames(1);
        EXPECT_EQ(pad->phases, (P{TouchPhase::Began, TouchPhase::Cancelled})) << int(how);
        backend->injectTouchEnded({50, 50});
        frames(1);
        EXPECT_EQ(pad->phases.size(), 2u) << "no second ending, case " << int(how);
        // Clears the scene, so the next case meets only its own pad.
        holder->removeFromParent();
    }
}

TEST_F(InputTest, NodesOffTheRunningSceneAndClippedChildrenTakeNoTouch) {
    auto other = Scene::create();
    auto offScene = addPad(*other, {0, 0, 720, 1280});
    struct Clip : Node {
        bool clipsChildren() const override { return true; }
    };
    auto clip = std::make_shared<Clip>();
    clip->setContentSize({100, 100});
    scene->addChild(clip);
    auto inside = addPad(*clip, {0, 0, 300, 300}); // reaches past its clipping parent
    // 200, 200 is inside the pad's 300 square but outside the parent's 100 square, so it is
    // refused, while 50, 50 is inside both. Two touches therefore leave one Began and one Ended.
    backend->injectTouchBegan({200, 200});
    backend->injectTouchEnded({200, 200});
    backend->injectTouchBegan({50, 50});
    backend->injectTouchEnded({50, 50});
    frames(1);
    EXPECT_TRUE(offScene->phases.empty());
    EXPECT_EQ(inside->phases, (P{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputTest, KeyReleaseReachesListenersOfTheRunningSceneOnly) {
    std::vector<KeyCode> got;
    scene->setKeyReleasedHandler([&](KeyCode k) { got.push_back(k); });
    backend->injectKeyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(got, (std::vector<KeyCode>{KeyCode::Back}));
    // The pushed scene takes over as the running one, so the second key release no longer reaches
    // the handler and the count stays at 1.
    director().pushScene(Scene::create());
    frames(1);
    backend->injectKeyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(got.size(), 1u);
}
