/*
 * Checks the free functions that walk a node tree to find nodes by name, switch touch, set
 * opacity, pause or fade, and some helpers that run actions on one node or answer the back key. A
 * test writes its tree as nested Shapes; build turns it into widgets and enters each in byLabel.
 * The label may carry a suffix that the node's name lacks, so several nodes can share a name and
 * labelOf still tells which one a walk chose. A test that builds a second tree clears byLabel
 * first, or its loops would also cover the old nodes.
 */
#include <gmock/gmock.h>

#include <map>

#include "GameGlobal.h"
#include "UiKitFixture.h"
#include "platform/NativePlatform.h"
#include "util/NodeFunctions.h"

using namespace engine;
using ::testing::ElementsAre;
using uikit_test::UiKitTest;

namespace {

// A tree written as nested lists: a node is {name, {children...}}.
struct Shape {
    std::string name;
    std::vector<Shape> children;
};

class NodeWalkTest : public UiKitTest {
protected:
    // Builds the tree; every node is a widget with touch on, reachable by its label (its name plus a
    // distinguishing suffix after '#', which the name drops).
    NodePtr build(const Shape& shape) {
        auto w = ui::Widget::create();
        // Without a '#' find gives npos and substr keeps the whole label; "btn#1" becomes "btn",
        // and "#nameless" gives an empty name.
        const auto hash = shape.name.find('#');
        w->setName(shape.name.substr(0, hash));
        w->setTouchEnabled(true);
        // Labels must be unique within a tree, since a repeated one would replace the earlier
        // entry.
        byLabel[shape.name] = w;
        for (const Shape& c : shape.children)
            w->addChild(build(c));
        return w;
    }
    Node* at(const std::string& label) { return byLabel.at(label).get(); }
    // Compares the node itself, not its name. "none" stands for a null answer and "?" for a node
    // outside the map, so a mismatch says which it was.
    std::string labelOf(const NodePtr& n) {
        for (auto& [label, node] : byLabel)
            if (node == n) return label;
        return n ? "?" : "none";
    }
    std::map<std::string, NodePtr> byLabel;
};

TEST_F(NodeWalkTest, ChildByNameLooksAtEachLevelsDirectChildrenBeforeGoingDeeper) {
    // A direct child of a comes before a's deeper nodes (a pre-order search would answer x#deep).
    NodePtr root =
        build({"x#root", {{"a", {{"a1", {{"x#deep", {}}}}, {"x#a-child", {}}}}, {"b", {{"x#b-child", {}}}}}});
    EXPECT_EQ(labelOf(getNodeChildByName(root, "x")), "x#a-child");
    // But the first child is searched all the way down before the second child's children (a level-by-level
    // search would answer x#b-child).
    byLabel.clear();
    root = build({"root", {{"a", {{"a1", {{"x#deep", {}}}}}}, {"b", {{"x#b-child", {}}}}, {"c", {}}}});
    EXPECT_EQ(labelOf(getNodeChildByName(root, "x")), "x#deep");
    // As a direct child of the root, c is found before the walk goes down into a.
    EXPECT_EQ(labelOf(getNodeChildByName(root, "c")), "c");
    // The root is never its own answer.
    EXPECT_EQ(getNodeChildByName(byLabel.at("x#deep"), "x"), nullptr);
    EXPECT_EQ(getNodeChildByName(root, "nobody"), nullptr);
}

// For "btn" the count runs btn#1 = 1, btn#2 = 2, btn#outer = 3. The one inside the armature is
// never reached, so 4 finds nothing. An empty name chooses nothing either, yet the rest is
// switched off all the same.
TEST_F(NodeWalkTest, TouchOnlyByNameCountsChildrenFirstAndSwitchesTheRestOff) {
    struct Case {
        std::string name;
        int k;
        std::string chosen;
    } cases[] = {
        {"btn", 1, "btn#1"}, {"btn", 2, "btn#2"}, {"btn", 3, "btn#outer"}, {"btn", 4, "none"}, {"", 1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.k));
        byLabel.clear();
        // Each node after its descendants: btn#1, btn#2, then btn#outer which holds them.
        NodePtr root = build({"root",
                              {{"btn#outer", {{"btn#1", {}}, {"panel", {{"btn#2", {}}}}}},
                               {"#nameless", {}},
                               {"arm", {{"btn#in-armature", {}}}}}});
        // The mark has to be there before the walk, which then leaves out this node and all below
        // it.
        setNodeArmatureType(byLabel.at("arm"));
        NodePtr chosen = setNodeTouchOnlyByName(root, c.name, c.k);
        EXPECT_EQ(labelOf(chosen), c.chosen);
        for (auto& [label, node] : byLabel) {
            SCOPED_TRACE(label);
            const bool untouched = label == "#nameless" || label == "arm" || label == "btn#in-armature";
            // Nodes without a name and armatures keep their touch. All others lose it, the parents
            // of the chosen node included.
            EXPECT_EQ(node->isTouchEnabled(), untouched || label == c.chosen);
        }
    }
}

// The same counting order as the touch walk, but a pure query: every node must keep touch on.
TEST_F(NodeWalkTest, NameAndIndexWalksTheSameWayAndChangesNothing) {
    NodePtr root = build(
        {"root", {{"btn#outer", {{"btn#1", {}}, {"panel", {{"btn#2", {}}}}}}, {"arm", {{"btn#in-armature", {}}}}}});
    setNodeArmatureType(byLabel.at("arm"));
    EXPECT_EQ(labelOf(getNodeByNameAndIndex(root, "btn", 1)), "btn#1");
    EXPECT_EQ(labelOf(getNodeByNameAndIndex(root, "btn", 3)), "btn#outer");
    EXPECT_EQ(getNodeByNameAndIndex(root, "btn", 4), nullptr);
    for (auto& [label, node] : byLabel)
        EXPECT_TRUE(node->isTouchEnabled()) << label;
}

TEST_F(NodeWalkTest, OpacityAndPauseReachEveryDescendant) {
    NodePtr root = build({"root", {{"a", {{"a1", {}}}}, {"b", {}}}});
    // With cascading off everywhere, a child can reach 90 only if the walk sets it there itself.
    for (auto& [label, node] : byLabel)
        node->setCascadeOpacityEnabled(false);
    setNodeOpacity(root, 90);
    for (auto& [label, node] : byLabel)
        EXPECT_EQ(node->getOpacity(), 90) << label;
    EXPECT_TRUE(root->isCascadeOpacityEnabled());

    scene().addChild(root);
    int moves = 0;
    // Each of the four nodes would add 1 after 0.1 seconds, so the sum tells how many are running.
    for (auto& [label, node] : byLabel)
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++moves; })));
    setNodePause(root);
    // Five times the delay: any node the pause had not reached would have counted by now.
    game->runFor(0.5);
    EXPECT_EQ(moves, 0);
    setNodeResume(root);
    // The actions go on from where they stopped, and all four end within this time.
    game->runFor(0.2);
    EXPECT_EQ(moves, 4);
}

TEST_F(NodeWalkTest, FadeOutTakesTheWholeTreeThenCallsBack) {
    NodePtr root = build({"root", {{"a", {{"a1", {}}}}}});
    scene().addChild(root);
    int called = 0;
    setNodeFadeOut(root, 0.5f, [&] { ++called; });
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    // Half a second is 30 frames here, so after 29 the callback must still be waiting and the next
    // one brings it.
    game->frames(29);
    EXPECT_EQ(called, 0);
    game->frames(1);
    EXPECT_EQ(called, 1);
    for (auto& [label, node] : byLabel)
        EXPECT_EQ(node->getOpacity(), 0) << label;

    // Fading in moves only the node itself here: its children show through cascade opacity.
    setNodeFadeIn(root, 0.5f);
    game->frames(30);
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_EQ(at("a1")->getOpacity(), 0);
}

TEST_F(NodeWalkTest, DelayedCallsAndTheArrowRunOnTheNode) {
    auto node = Node::create();
    scene().addChild(node);
    node->setPosition(100, 0);
    int called = 0;
    // Without a delay given, the function runs in the first frame and not inside this call, so it
    // needs a node that is in the scene.
    runDelayTimeFunction(node, [&] { ++called; });
    game->frames(1);
    EXPECT_EQ(called, 1);

    // Called with false, the arrow goes 15 to the left while fading out in one second (100 to 85),
    // then comes back and fades in during the next.
    runActionArrow(node, false);
    game->frames(60);
    EXPECT_NEAR(node->getPositionX(), 85, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
    game->frames(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getOpacity(), 255);
    // After a full round trip both actions, the movement and the fade, are still there.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u); // for ever
}

TEST_F(NodeWalkTest, TheBackKeyOpensTheExitDialogOnlyOnUc) {
    for (int platform :
         {g_n_platform::KT_PLATFORM_DEFAULT, g_n_platform::KT_PLATFORM_UC, g_n_platform::KT_PLATFORM_MI}) {
        SCOPED_TRACE(platform);
        // The platform is fixed when the game is built, so each one needs a new game. The old game
        // is destroyed first, so that two never exist together.
        game.reset();
        game = std::make_unique<velmora::test::TestGame>(
            velmora::test::TestGameOptions{.startServer = false, .platform = platform});
        // A new object for each platform, so calls starts empty; the back key is then hooked to
        // the new game's running scene.
        g_nativeplatform = NativePlatform::create();
        setBackKeyHandle(Director::getInstance().getRunningScenePtr());
        ASSERT_TRUE(game->run("key back")) << game->lastError();
        const auto& calls = g_nativeplatform->sdk().calls;
        if (platform == g_n_platform::KT_PLATFORM_UC)
            EXPECT_THAT(calls, ElementsAre(ChannelSdkCall{"setUCExit", {}}));
        else
            EXPECT_TRUE(calls.empty());
    }
    // The global would otherwise carry the last platform's object into the next test.
    g_nativeplatform.reset();
}

TEST_F(NodeWalkTest, ClearingTheCachesSaysSo) {
    uikit_test::LogCapture log;
    setClearAllCache();
    // The log line is what this test can see of the clearing.
    EXPECT_TRUE(log.has("内存清理完成------------"));
    EXPECT_FALSE(isAndroidPlatform());
}

} // namespace
