#pragma once
// Acting on whole trees of display nodes, and a few platform answers screens need.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"

// Fades the node out over the time, every descendant with it, then calls callback (when given).
void setNodeFadeOut(const engine::NodePtr& node, float seconds, std::function<void()> callback = nullptr);
// Fades the node in over the time (its descendants through cascade opacity), then calls callback.
void setNodeFadeIn(const engine::NodePtr& node, float seconds, std::function<void()> callback = nullptr);
// Blinks for ever: out over the time, back in over the time, 0.7 s still.
void setNodeFadeInAndOut(const engine::NodePtr& node, float seconds);
// The opacity on every descendant, then on the node with cascade opacity on.
void setNodeOpacity(const engine::NodePtr& node, uint8_t opacity);
// Pause or resume the actions and schedules of the whole tree, children before their parent.
void setNodePause(const engine::NodePtr& node);
void setNodeResume(const engine::NodePtr& node);
// A hint arrow: sways 15 px right (or left) and back, 1 s each way, fading out and in with it, for ever.
void runActionArrow(const engine::NodePtr& node, bool toRight);
// Calls fn 0.01 s later through an action on the node.
void runDelayTimeFunction(const engine::NodePtr& node, std::function<void()> fn);

// A direct child of that name, else, child by child, that child's direct child, else the search inside it.
// Never the root itself.
engine::NodePtr getNodeChildByName(const engine::NodePtr& root, const std::string& name);
// Walks the tree (each node after its descendants, never into an armature-marked node): the k-th node (from 1)
// named `name` gets touch on and is returned; every other named node gets touch off; nameless nodes are
// left alone. nullptr when there are fewer than k.
engine::NodePtr setNodeTouchOnlyByName(const engine::NodePtr& root, const std::string& name, int k);
// The same walk and count, changing nothing.
engine::NodePtr getNodeByNameAndIndex(const engine::NodePtr& root, const std::string& name, int k);
// Marks an armature or skeleton node, which the walks above leave alone with its subtree.
void setNodeArmatureType(const engine::NodePtr& node);

// The back key: on the UC platform it opens the channel's exit dialog; elsewhere it does nothing.
void setBackKeyHandle(const engine::ScenePtr& scene);
bool isAndroidPlatform();
// Purges cached image facts and file lookups (screens call it when they are left).
void setClearAllCache();
// Runs fn whenever the node leaves the front: replaced, popped, or covered by a pushed scene (a hidden
// child carries it, so it goes with the node).
void setNodeExitHandler(const engine::NodePtr& node, std::function<void()> fn);
// Passed where an animation callback is to be cleared.
void setCallBackNil();
