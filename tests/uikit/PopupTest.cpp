/*
 * Exercises the pop-up helpers on a booted client: hooking a close node, removing a layer, the
 * scale animations and the touch blocker. SetUp puts SamplePopup's layer on the running scene,
 * then a test calls a helper and drives it with taps or touches at fixed points. Frames are
 * stepped by hand, so an animation can be checked at an exact moment. Whether the pop-up still
 * stands is read from its layer's parent, and sounds are read from the audio records.
 */
#include <gmock/gmock.h>

#include "UiKitFixture.h"
#include "engine/Scene.h"
#include "engine/ui/Layout.h"
#include "util/Popup.h"

using namespace engine;
using ::testing::ElementsAre;
using uikit_test::UiKitTest;

namespace {

// A pop-up the way screens build theirs: a layer holding a full-screen backdrop
// "bg" and, on it, the box "box" with a close button "btn_close".
class SamplePopup : public Popup {
public:
    // The sizes let tests aim by coordinates. The box is 400 x 300 and centred on (360, 640), so
    // it covers x 160 to 560 and y 490 to 790: a touch at (360, 640) lands on it, one at (100,
    // 100) on the backdrop alone. The button's position counts from the box's lower left corner,
    // which puts it at (520, 750) on the screen.
    SamplePopup() {
        layer = Layer::create();
        root = ui::Layout::create();
        root->setContentSize({720, 1280});
        backdrop = ui::Layout::create();
        backdrop->setName("bg");
        backdrop->setContentSize({720, 1280});
        box = ui::Layout::create();
        box->setName("box");
        box->setContentSize({400, 300});
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(360, 640);
        closeButton = ui::Button::create();
        closeButton->setName("btn_close");
        closeButton->setContentSize({80, 80});
        closeButton->setPosition(360, 260);
        box->addChild(closeButton);
        backdrop->addChild(box);
        root->addChild(backdrop);
        layer->addChild(root);
    }
    ui::WidgetPtr getWidget() override { return root; }
    std::string getPanelName() override { return "box"; }
    // More than a getter: asking for the name also makes the box touchable, so that a touch on the
    // box stops there and does not reach the backdrop behind it. The tests check this to see that
    // closeLayer asked.
    std::string getClosePanelName() override {
        box->setTouchEnabled(true);
        return closeName;
    }

    // These pointers keep the nodes reachable after they leave the scene, so a test can still ask
    // a removed layer for its parent.
    LayerPtr layer;
    ui::LayoutPtr root, backdrop, box;
    ui::ButtonPtr closeButton;
    std::string closeName = "bg";
};

class PopupTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        scene().addChild(popup.layer, 100, 1);
        // Drops the sounds recorded so far, so that clicks() counts what the test itself causes.
        game->audio().clear();
    }
    int clicks() { return int(game->audio().recordsOf(AudioRecord::Kind::PlayEffect).size()); }
    bool layerUp() { return popup.layer->getParent() == &scene(); }
    SamplePopup popup;
};

TEST_F(PopupTest, ARemovalAskedInsideATouchHandlerHappensAfterItReturns) {
    std::vector<std::string> seen;
    popup.closeButton->addTouchEventListener([&](ui::Widget*, TouchPhase phase) {
        // Began comes through here as well; without this return the removal would be asked at the
        // press.
        if (phase != TouchPhase::Ended) return;
        removeUILayer(popup.layer);
        seen.push_back(layerUp() ? "still up in the handler" : "gone in the handler");
    });
    ASSERT_TRUE(game->tap("btn_close")) << game->lastError();
    EXPECT_THAT(seen, ElementsAre("still up in the handler"));
    // The layer was still up inside the handler and is gone by the time tap() returns, so the
    // removal waits for the handler but not for further frames from the test.
    EXPECT_FALSE(layerUp());
}

TEST_F(PopupTest, TheHookedBackdropRemovesTheLayerThenCallsBack) {
    std::vector<std::string> seen;
    // Records the layer's state at the moment of the call. The expected "layer up" means that the
    // callback must not count on the layer being gone already.
    closeLayer(popup, popup.layer, [&] { seen.push_back(layerUp() ? "callback, layer up" : "callback, layer gone"); });
    EXPECT_TRUE(popup.backdrop->isTouchEnabled());
    EXPECT_TRUE(popup.box->isTouchEnabled());                     // the query's own preparation
    ASSERT_TRUE(game->run("touch 360 640")) << game->lastError(); // on the box: not the backdrop
    EXPECT_TRUE(layerUp());
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(game->run("touch 100 100")) << game->lastError();
    EXPECT_THAT(seen, ElementsAre("callback, layer up"));
    // One sound for two touches: the one on the box was silent.
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(layerUp());
}

TEST_F(PopupTest, WithoutALayerTheReleaseRemovesOnlyTheCloseNode) {
    closeLayer(popup);
    ASSERT_TRUE(game->run("touch 100 100")) << game->lastError();
    EXPECT_TRUE(layerUp());
    // The box and its button go with the backdrop as its children, while root stays on the layer
    // and the layer on the scene.
    EXPECT_EQ(popup.backdrop->getParent(), nullptr);
    EXPECT_EQ(popup.root->getParent(), popup.layer.get());
}

TEST_F(PopupTest, AMissingCloseNodeHooksNothing) {
    // Has to be set before closeLayer, which gets the name through getClosePanelName().
    popup.closeName = "no_such_node";
    closeLayer(popup, popup.layer);
    EXPECT_FALSE(popup.backdrop->isTouchEnabled());
    ASSERT_TRUE(game->run("touch 100 100")) << game->lastError();
    EXPECT_TRUE(layerUp());
    EXPECT_EQ(clicks(), 0);
}

TEST_F(PopupTest, APopupClosedTwiceIsClosedOnce) {
    // Shares the pop-up's order of 100, so a second removal that took the wrong child would show
    // in its parent or in the count.
    auto sibling = Node::create();
    scene().addChild(sibling, 100);
    const size_t before = scene().getChildrenCount();
    // Three requests are pending together here, two shrinks and a plain removal, and the child
    // count may drop by one in all.
    setLayerRemove(popup.layer);
    setLayerRemove(popup.layer);
    removeUILayer(popup.layer);
    game->runFor(0.2);
    EXPECT_FALSE(layerUp());
    EXPECT_EQ(scene().getChildrenCount(), before - 1);
    EXPECT_EQ(sibling->getParent(), &scene());
    // Once gone, closing again does nothing.
    setLayerRemove(popup.layer);
    removeUILayer(popup.layer);
    game->runFor(0.2);
    EXPECT_EQ(scene().getChildrenCount(), before - 1);
}

TEST_F(PopupTest, ShrinkingWithoutRemovalHides) {
    setLayerRemove(popup.layer, false);
    game->frames(3); // 0.05 s
    EXPECT_FLOAT_EQ(popup.layer->getScale(), 0);
    EXPECT_FALSE(popup.layer->isVisible());
    // Runs well past the end of the shrink, so a removal that came late would be caught.
    game->runFor(0.2);
    EXPECT_TRUE(layerUp());
}

// The scale of a node frame by frame at 60 frames a second.
std::vector<float> scalesOver(velmora::test::TestGame& game, Node& node, std::initializer_list<int> frameMarks) {
    // The first value is the scale before a frame has passed. Marks count from the call and must
    // ascend: {3, 9} runs 3 frames, then 6 more, and gives three values.
    std::vector<float> out{node.getScale()};
    int done = 0;
    for (int mark : frameMarks) {
        game.frames(mark - done);
        done = mark;
        out.push_back(node.getScale());
    }
    return out;
}

TEST_F(PopupTest, OpeningAndClosingAnimationsRunTheirCourses) {
    using ::testing::FloatNear;
    using ::testing::Pointwise;
    // A scale other than 1 tells the two formulas apart: 0.8 + 0.1 is 0.9, while 0.8 x 1.1 would
    // be 0.88, far outside the tolerance of 0.0001.
    popup.box->setScale(0.8f);
    setLayerScaleTo(popup); // 0 -> 0.9 in 0.05 s -> 0.8 in 0.1 s (its own scale + 0.1, not x 1.1)
    EXPECT_THAT(scalesOver(*game, *popup.box, {3, 9}), Pointwise(FloatNear(1e-4f), std::vector<float>{0, 0.9f, 0.8f}));

    auto panel = Node::create();
    scene().addChild(panel);
    setLayerScaleToByLayer(panel); // 0 -> 1.2 in 0.1 s -> 1 in 0.2 s
    EXPECT_THAT(scalesOver(*game, *panel, {6, 18}), Pointwise(FloatNear(1e-4f), std::vector<float>{0, 1.2f, 1}));
    // The panel stands at scale 1 from the step before; the helper sets it to 3 at once, before
    // the first frame.
    setLayerScaleTobig(panel); // 3 -> 0.99 in 0.1 s -> 1 in 0.1 s
    EXPECT_THAT(scalesOver(*game, *panel, {6, 12}), Pointwise(FloatNear(1e-4f), std::vector<float>{3, 0.99f, 1}));

    auto target = Node::create();
    scene().addChild(target);
    setLayerHiddlen(panel, target); // to 0 in 0.2 s, then the target hides
    // 0.2 s is 12 frames, so after 11 the target must still show and the twelfth both ends the
    // shrink and hides it.
    game->frames(11);
    EXPECT_TRUE(target->isVisible());
    game->frames(1);
    EXPECT_FLOAT_EQ(panel->getScale(), 0);
    EXPECT_FALSE(target->isVisible());
}

TEST_F(PopupTest, TheTouchBlockerSwallowsEverythingWhileItStands) {
    // Hides the fixture's clicks() within this test and counts the button's clicks, not sounds.
    int clicks = 0;
    popup.closeButton->addClickEventListener([&](ui::Widget*) { ++clicks; });
    setLayerTouch(true, popup.layer);
    auto blocker = popup.layer->getChildByName("wigTouch");
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->getLocalZOrder(), 1000);
    EXPECT_EQ(blocker->getBoundingBox(), (Rect{0, 0, 720, 1280}));
    // tap() succeeds even though the blocker takes the touch, so the click count is what shows
    // whether the button was reached.
    ASSERT_TRUE(game->tap("btn_close")) << game->lastError();
    EXPECT_EQ(clicks, 0);

    setLayerTouch(false, popup.layer);
    game->frames(1);
    EXPECT_EQ(popup.layer->getChildByName("wigTouch"), nullptr);
    ASSERT_TRUE(game->tap("btn_close")) << game->lastError();
    EXPECT_EQ(clicks, 1);
    setLayerTouch(false, popup.layer); // none left: nothing happens
    setLayerTouch(true, nullptr);
}

} // namespace
