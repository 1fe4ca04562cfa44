/*
 * Applies fades, pauses, opacity and touch settings to whole display trees, and answers a few
 * platform questions. Two walks carry the tree work, both taking children before their parent: one
 * visits every descendant but not the node itself, the other includes the root, skips marked
 * subtrees and can stop early. Timed callbacks run as the last step of an action sequence on the
 * node, so they depend on that node's actions running. Exit handling hangs on a hidden child that
 * shares the node's lifetime.
 */
#include "util/NodeFunctions.h"

#include "GameGlobal.h"
#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "platform/NativePlatform.h"
#include "util/NodeMarks.h"

namespace {
#ifdef _WIN32
// Selects the per-descendant fade-ins and blinks, which run only on Windows, and the cache purge,
// which runs everywhere else.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// The node must not be null, which the callers check. Unlike walkNamed this takes no copy of the
// child list, so fn must not add or remove children.
void forEachDescendant(const engine::NodePtr& node, const std::function<void(const engine::NodePtr&)>& fn) {
    for (const engine::NodePtr& child : node->getChildren()) {
        forEachDescendant(child, fn);
        fn(child);
    }
}

// An empty function is accepted and does nothing. The delay comes from the action's place in a
// sequence, not from here.
std::shared_ptr<engine::CallFunc> callLater(std::function<void()> fn) {
    return engine::CallFunc::create([fn = std::move(fn)] {
        if (fn) fn();
    });
}

// Each node after its descendants; a marked node is neither visited nor entered. visit returns true to stop.
bool walkNamed(const engine::NodePtr& node, const std::function<bool(const engine::NodePtr&)>& visit) {
    // False means "not stopped", so the walk goes on with the marked node's siblings.
    if (NodeMarks::getType(node.get()) != 0) return false;
    // A copy: the walk itself never changes the tree, but a visitor's touch change must not invalidate it.
    const std::vector<engine::NodePtr> children = node->getChildren();
    for (const engine::NodePtr& child : children)
        if (walkNamed(child, visit)) return true;
    return visit(node);
}
} // namespace

void setNodeFadeOut(const engine::NodePtr& node, float seconds, std::function<void()> callback) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    forEachDescendant(node, [seconds](const engine::NodePtr& n) { n->runAction(engine::FadeOut::create(seconds)); });
    // The callback waits for the node's own fade; the descendants run separate fades of the same
    // length.
    if (callback)
        node->runAction(engine::Sequence::create(engine::FadeOut::create(seconds), callLater(std::move(callback))));
    else
        node->runAction(engine::FadeOut::create(seconds));
}

void setNodeFadeIn(const engine::NodePtr& node, float seconds, std::function<void()> callback) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    if (callback)
        node->runAction(engine::Sequence::create(engine::FadeIn::create(seconds), callLater(std::move(callback))));
    else
        node->runAction(engine::FadeIn::create(seconds));
    if (kOnWindows)
        forEachDescendant(node, [seconds](const engine::NodePtr& n) { n->runAction(engine::FadeIn::create(seconds)); });
}

void setNodeFadeInAndOut(const engine::NodePtr& node, float seconds) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    // Builds a new action on each call, because a running action drives a single node and cannot
    // be shared among the descendants. With seconds at 0.5 one cycle lasts 0.5 + 0.5 + 0.7 = 1.7
    // s.
    auto blink = [seconds] {
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(seconds), engine::FadeIn::create(seconds), engine::DelayTime::create(0.7f)));
    };
    node->runAction(blink());
    if (kOnWindows) forEachDescendant(node, [&blink](const engine::NodePtr& n) { n->runAction(blink()); });
}

void setNodeOpacity(const engine::NodePtr& node, uint8_t opacity) {
    if (!node) return;
    forEachDescendant(node, [opacity](const engine::NodePtr& n) { n->setOpacity(opacity); });
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(opacity);
}

void setNodePause(const engine::NodePtr& node) {
    if (!node) return;
    forEachDescendant(node, [](const engine::NodePtr& n) { n->pause(); });
    node->pause();
}

void setNodeResume(const engine::NodePtr& node) {
    if (!node) return;
    forEachDescendant(node, [](const engine::NodePtr& n) { n->resume(); });
    node->resume();
}

void runActionArrow(const engine::NodePtr& node, bool toRight) {
    if (!node) return;
    const float dx = toRight ? 15.0f : -15.0f;
    // The two moves cancel out, +15 then -15, so the arrow does not drift. Sway and fade are
    // separate loops of 2 s each, which keeps them in step.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1, {dx, 0}), engine::MoveBy::create(1, {-dx, 0}))));
    node->runAction(
        engine::RepeatForever::create(engine::Sequence::create(engine::FadeOut::create(1), engine::FadeIn::create(1))));
}

void runDelayTimeFunction(const engine::NodePtr& node, std::function<void()> fn) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), callLater(std::move(fn))));
}

// The search finishes one child's subtree before it tries the next, so a match deep inside the
// first child wins over a direct child of the second.
engine::NodePtr getNodeChildByName(const engine::NodePtr& root, const std::string& name) {
    if (!root) return nullptr;
    if (engine::NodePtr hit = root->getChildByName(name)) return hit;
    for (const engine::NodePtr& child : root->getChildren()) {
        if (engine::NodePtr hit = child->getChildByName(name)) return hit;
        if (engine::NodePtr hit = getNodeChildByName(child, name)) return hit;
    }
    return nullptr;
}

engine::NodePtr setNodeTouchOnlyByName(const engine::NodePtr& root, const std::string& name, int k) {
    if (!root) return nullptr;
    engine::NodePtr chosen;
    int count = 0;
    // The visitor always returns false so that the walk reaches every unmarked node, the root
    // last, even after the match. With k = 2 and three nodes of the name, the first is turned off,
    // the second on and the third off. An empty name or a k below 1 matches nothing, which turns
    // touch off on all named nodes reached.
    walkNamed(root, [&](const engine::NodePtr& n) {
        if (n->getName().empty()) return false;
        if (!name.empty() && n->getName() == name && ++count == k) {
            n->setTouchEnabled(true);
            chosen = n;
        } else {
            n->setTouchEnabled(false);
        }
        return false;
    });
    return chosen;
}

engine::NodePtr getNodeByNameAndIndex(const engine::NodePtr& root, const std::string& name, int k) {
    if (!root || name.empty()) return nullptr;
    engine::NodePtr found;
    int count = 0;
    // The walk stops at the k-th match: for k = 2 the first match only raises the count, the
    // second is kept and ends the search.
    walkNamed(root, [&](const engine::NodePtr& n) {
        if (n->getName() == name && ++count == k) found = n;
        return found != nullptr;
    });
    return found;
}

void setNodeArmatureType(const engine::NodePtr& node) {
    NodeMarks::setType(node.get(), g_enum_n_node_type::ARMATURE);
}

void setBackKeyHandle(const engine::ScenePtr& scene) {
    if (!scene) return;
    scene->setKeyReleasedHandler([](engine::KeyCode) {
        // The platform is checked when the key is released, so the handler can be installed before
        // g_nativeplatform is set.
        if (g_nativeplatform && g_nativeplatform->getPlatformType() == g_n_platform::KT_PLATFORM_UC)
            g_nativeplatform->setUCExit();
    });
}

bool isAndroidPlatform() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

void setClearAllCache() {
    // On Windows both caches are kept and only the log line is written.
    if (!kOnWindows) {
        engine::purgeCachedImages();
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
    engine::debugLog("内存清理完成------------");
}

namespace {
// A child that turns its parent's exit into a call of fn. It holds fn as long as the node holds
// it, so fn should not own the node through a shared_ptr, or the two would keep each other alive.
class ExitWatcher : public engine::Node {
public:
    explicit ExitWatcher(std::function<void()> fn) : fn_(std::move(fn)) {
        setName("exit_watcher");
        setVisible(false);
    }
    void onExit() override {
        // The base class completes its own exit first, so fn runs with this watcher already off
        // the stage.
        engine::Node::onExit();
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};
} // namespace

// Each call adds another watcher, so earlier handlers stay in force beside the new one.
void setNodeExitHandler(const engine::NodePtr& node, std::function<void()> fn) {
    if (node) node->addChild(std::make_shared<ExitWatcher>(std::move(fn)));
}

void setCallBackNil() {}
