#pragma once
#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

enum class ScrollViewEvent { Scrolling };

// A clipped view onto an inner container that may be larger than the view.
// Content goes into getInnerContainer(). A drag along the view's direction,
// begun on the view or on any widget in it, moves the container (no further
// than its edges); a press on a widget in it ends as Cancelled once the drag
// has gone past kDragThreshold. The container starts with its top-left corner
// at the view's top-left corner and keeps that corner when it is resized.
//
// Two behaviours are off unless asked for: bounce (a drag may carry the
// container past its edges, against half the finger's pull and at most a
// quarter of the view, and it springs back on release) and inertia (a drag
// released while moving glides on, slowing to a stop). Every move of the
// container, by a drag, a glide or a jump, reports Scrolling.
class ScrollView : public Layout {
public:
    enum class Direction { Vertical, Horizontal, Both };
    using ScrollEventListener = std::function<void(ScrollView* sender, ScrollViewEvent event)>;
    static constexpr float kDragThreshold = 10;       // design units
    static constexpr float kBounceBackSeconds = 0.3f; // the spring back to the edge
    static constexpr float kGlideSeconds = 0.6f;      // a glide after a quick release
    static constexpr float kGlideMinSpeed = 60;       // design units a second; slower releases stop dead

    static ScrollViewPtr create();
    ScrollView();
    const char* getTypeName() const override { return "ScrollView"; }

    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    const LayoutPtr& getInnerContainer() const { return inner_; }
    // Never smaller than the view.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    // Clamped to the scroll range: x in [view width - inner width, 0], y likewise.
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (left), 100 = bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);

    bool isDragging() const { return dragging_; }
    bool isAutoScrolling() const { return autoScrolling_; }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // Called after every move of the container (not copied by clone).
    void addScrollEventListener(ScrollEventListener listener) { scrollListener_ = std::move(listener); }

    void interceptTouchEvent(TouchPhase phase, Widget* sender, const Touch& touch) override;
    void update(float dt) override;

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;
    void copyChildrenFrom(const Widget& src) override;
    void onPressEvent(TouchPhase phase, const Touch& t) override;
    void onSizeChanged() override;
    // Moves the container to target over duration seconds (at once when not running).
    void scrollInnerTo(Vec2 target, float duration);
    // The same from wherever the container stands, also past an edge (a bounce), to the edge.
    void scrollInnerFromRaw(Vec2 target, float duration);
    void stopAutoScroll();
    Vec2 clampOffset(Vec2 p) const;
    // When a drag ends (released or cancelled).
    virtual void onDragEnded() {}
    // Adds copies of src's content to this view's container; kinds with item lists keep them in order.
    virtual void cloneContentFrom(const ScrollView& src);

private:
    void handleTouch(TouchPhase phase, Widget* sender, const Touch& t);
    void moveBy(Vec2 d);
    // Puts the container at p as it is (no clamping), and reports a move.
    void placeInnerRaw(Vec2 p);
    void reportScroll(Vec2 before);
    // Where a drag ends: a spring back from past an edge, or a glide.
    void releaseDrag();
    // The container's place as distances scrolled from the top-left start, and back.
    Vec2 currentScroll() const;
    void placeInner(Vec2 scroll, bool report = true);
    bool movesAlongX() const { return direction_ != Direction::Vertical; }
    bool movesAlongY() const { return direction_ != Direction::Horizontal; }

    LayoutPtr inner_;
    Direction direction_ = Direction::Vertical;
    bool tracking_ = false;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoDuration_ = 0, autoElapsed_ = 0;
    bool bounce_ = false;
    bool inertia_ = false;
    Vec2 dragTarget_; // where the finger would have put the container, edges ignored
    Vec2 velocity_;   // of the container during a drag, design units a second
    ScrollEventListener scrollListener_;
    Size placedView_, placedInner_; // the sizes the container was last placed with
};

} // namespace engine::ui
