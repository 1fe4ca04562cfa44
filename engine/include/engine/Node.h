#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Action;
class Renderer;
struct Touch;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyCode { Back, Menu, Other };

struct Touch {
    int id = 0;
    Vec2 location;         // design coordinates, y up
    Vec2 startLocation;    // where the touch began
    Vec2 previousLocation; // the previous event's location
};

// The base of everything on screen. A parent owns its children through
// shared_ptr; a child knows its parent by a raw pointer that the parent clears
// when the child leaves. Deferred work bound to a node (actions, schedules)
// is dropped when the node is cleaned up or destroyed, so it never fires on a
// node that has left the tree for good.
class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- hierarchy ---
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    // Removing with cleanup stops the child's (and its subtree's) actions and schedules for good.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children ordered by z-order, then by the order they were added (or last re-ordered).
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByTag(int tag) const;
    NodePtr getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded), in child order.
    NodePtr findChildByNameRecursive(const std::string& name) const;
    Node* getScene();
    bool isAncestorOf(const Node* other) const;

    // --- properties ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor is visible.
    bool isVisibleInTree() const;
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // With cascade on (the default), children are drawn with their opacity
    // multiplied by this node's displayed opacity.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    uint8_t getDisplayedOpacity() const;
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // Drawn in grey scale, the whole subtree.
    void setGrey(bool grey) { grey_ = grey; }
    bool isGrey() const { return grey_; }

    // --- transforms ---
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 p) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // The content box in the parent's coordinates.
    Rect getBoundingBox() const;
    Vec2 getWorldPosition() const { return parent_ ? parent_->convertToWorldSpace(position_) : position_; }

    // --- lifecycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops this node's actions and schedules and those of its subtree.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (bound to this node: paused with it, dropped on cleanup) ---
    using ScheduleCallback = std::function<void(float)>;
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // repeat: number of extra firings after the first (-1 forever); delay before the first.
    void schedule(ScheduleCallback cb, float interval, const std::string& key);
    void schedule(ScheduleCallback cb, float interval, int repeat, float delay, const std::string& key);
    void scheduleOnce(ScheduleCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses and resumes this node's actions and schedules (not its children's).
    void pause();
    void resume();

    // --- touch ---
    using TouchHandler = std::function<bool(Node* node, TouchPhase phase, const Touch& touch)>;
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on) { swallowTouches_ = on; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // For Began the return value claims the touch; later phases ignore it.
    void setTouchHandler(TouchHandler h) { touchHandler_ = std::move(h); }
    const TouchHandler& getTouchHandler() const { return touchHandler_; }
    // Whether a world point falls on this node (its content box by default).
    virtual bool hitTest(Vec2 worldPoint) const;
    // Whether the node can take touches now (widgets add their enabled state).
    virtual bool acceptsTouches() const { return touchEnabled_; }
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    // A node that clips its children also refuses touches outside its box for them.
    virtual bool clipsChildren() const { return false; }

    // --- keys ---
    using KeyHandler = std::function<void(KeyCode)>;
    void setKeyReleasedHandler(KeyHandler h) { keyReleased_ = std::move(h); }
    const KeyHandler& getKeyReleasedHandler() const { return keyReleased_; }

    // --- drawing ---
    // Draws this node and its subtree: children with negative z first, then this node, then the rest.
    virtual void visit(Renderer& r, const Affine& parentTransform, uint8_t parentOpacity, bool parentGrey);
    virtual void draw(Renderer& r, const Affine& transform, uint8_t opacity, bool grey);
    // Nodes in draw order (what visit would draw), for hit-testing; skips invisible subtrees.
    void collectInDrawOrder(std::vector<Node*>& out, bool includeClippedOut, Vec2 worldPoint);

    // The description used in logs and placeholders.
    virtual std::string describe() const;

protected:
    void sortChildrenIfNeeded() const;
    // The clip a clipping node sets before its children are drawn (popped with popClip):
    // its content box unless it cuts another shape.
    virtual void pushChildrenClip(Renderer& r, const Affine& t) const;
    void setParent(Node* p) { parent_ = p; }

private:
    void insertChild(const NodePtr& child, int z);

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_;
    bool grey_ = false;
    bool running_ = false;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    TouchHandler touchHandler_;
    KeyHandler keyReleased_;
};

// Tag value of a node that has none.
inline constexpr int kInvalidTag = -1;

// Typed downcast helper: nullptr when the node is absent or of another kind.
template <class T> std::shared_ptr<T> nodeCast(const NodePtr& n) { return std::dynamic_pointer_cast<T>(n); }

} // namespace engine
