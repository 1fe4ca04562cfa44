#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"

namespace engine::ui {

ScrollViewPtr ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : inner_(Layout::create()) {
    setTouchEnabled(true);
    setClippingEnabled(true);
    addChild(inner_);
}

// --- placement ---

Vec2 ScrollView::currentScroll() const {
    Vec2 p = inner_->getPosition();
    return {-p.x, p.y - (placedView_.height - placedInner_.height)};
}

void ScrollView::placeInner(Vec2 scroll, bool report) {
    Size view = getContentSize(), in = inner_->getContentSize();
    scroll.x = std::clamp(scroll.x, 0.f, std::max(0.f, in.width - view.width));
    scroll.y = std::clamp(scroll.y, 0.f, std::max(0.f, in.height - view.height));
    const Vec2 before = inner_->getPosition();
    inner_->setPosition(-scroll.x, view.height - in.height + scroll.y);
    placedView_ = view;
    placedInner_ = in;
    if (report) reportScroll(before);
}

void ScrollView::placeInnerRaw(Vec2 p) {
    const Vec2 before = inner_->getPosition();
    inner_->setPosition(p);
    placedView_ = getContentSize();
    placedInner_ = inner_->getContentSize();
    reportScroll(before);
}

void ScrollView::reportScroll(Vec2 before) {
    const Vec2 now = inner_->getPosition();
    if (scrollListener_ && (now.x != before.x || now.y != before.y)) scrollListener_(this, ScrollViewEvent::Scrolling);
}

void ScrollView::setInnerContainerSize(Size s) {
    Vec2 scroll = currentScroll();
    Size view = getContentSize();
    inner_->setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
    placeInner(scroll);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    Vec2 scroll = currentScroll();
    Size view = getContentSize(), in = inner_->getContentSize();
    if (in.width < view.width || in.height < view.height)
        inner_->setContentSize({std::max(in.width, view.width), std::max(in.height, view.height)});
    placeInner(scroll);
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
    const Vec2 before = inner_->getPosition();
    inner_->setPosition(p);
    placeInner(currentScroll(), false);
    reportScroll(before);
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Size view = getContentSize(), in = inner_->getContentSize();
    float minX = std::min(0.f, view.width - in.width), minY = std::min(0.f, view.height - in.height);
    return {std::clamp(p.x, minX, 0.f), std::clamp(p.y, minY, 0.f)};
}

void ScrollView::jumpToTop() {
    placeInner({currentScroll().x, 0});
}
void ScrollView::jumpToBottom() {
    placeInner({currentScroll().x, inner_->getContentSize().height - getContentSize().height});
}
void ScrollView::jumpToLeft() {
    placeInner({0, currentScroll().y});
}
void ScrollView::jumpToRight() {
    placeInner({inner_->getContentSize().width - getContentSize().width, currentScroll().y});
}
void ScrollView::jumpToPercentVertical(float percent) {
    float range = std::max(0.f, inner_->getContentSize().height - getContentSize().height);
    placeInner({currentScroll().x, range * std::clamp(percent, 0.f, 100.f) / 100});
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    float range = std::max(0.f, inner_->getContentSize().width - getContentSize().width);
    placeInner({range * std::clamp(percent, 0.f, 100.f) / 100, currentScroll().y});
}

// --- sliding ---

void ScrollView::scrollInnerTo(Vec2 target, float duration) {
    stopAutoScroll();
    target = clampOffset(target);
    if (duration <= 0 || !isRunning()) {
        setInnerContainerPosition(target);
        return;
    }
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoDuration_ = duration;
    autoElapsed_ = 0;
    autoScrolling_ = true;
    scheduleUpdate();
}

void ScrollView::scrollInnerFromRaw(Vec2 target, float duration) {
    const Vec2 from = inner_->getPosition();
    stopAutoScroll();
    target = clampOffset(target);
    if (duration <= 0 || !isRunning()) {
        setInnerContainerPosition(target);
        return;
    }
    autoFrom_ = from;
    autoTo_ = target;
    autoDuration_ = duration;
    autoElapsed_ = 0;
    autoScrolling_ = true;
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    float t = std::min(1.f, autoElapsed_ / autoDuration_);
    float eased = 1 - (1 - t) * (1 - t);
    // The way back from past an edge lies outside the range until it arrives.
    placeInnerRaw(autoFrom_ + (autoTo_ - autoFrom_) * eased);
    if (t >= 1) {
        stopAutoScroll();
        setInnerContainerPosition(autoTo_);
    }
}

// --- dragging ---

void ScrollView::moveBy(Vec2 d) {
    d = {movesAlongX() ? d.x : 0, movesAlongY() ? d.y : 0};
    const float dt = Director::getInstance().getDeltaTime();
    if (dt > 0) velocity_ = d * (1 / dt);
    dragTarget_ = dragTarget_ + d;
    if (!bounce_) {
        setInnerContainerPosition(dragTarget_);
        return;
    }
    // Past an edge the container follows half the pull, at most a quarter of the view.
    const Vec2 edge = clampOffset(dragTarget_);
    const Size view = getContentSize();
    Vec2 past = (dragTarget_ - edge) * 0.5f;
    past.x = std::clamp(past.x, -view.width / 4, view.width / 4);
    past.y = std::clamp(past.y, -view.height / 4, view.height / 4);
    placeInnerRaw(edge + past);
}

void ScrollView::releaseDrag() {
    const Vec2 at = inner_->getPosition();
    const Vec2 edge = clampOffset(at);
    if (edge.x != at.x || edge.y != at.y) {
        scrollInnerFromRaw(edge, kBounceBackSeconds);
        return;
    }
    if (!inertia_ || velocity_.length() < kGlideMinSpeed) return;
    // An ease-out over the glide starts at the release's speed: it covers half of speed x time.
    scrollInnerTo(at + velocity_ * (kGlideSeconds / 2), kGlideSeconds);
}

void ScrollView::handleTouch(TouchPhase phase, Widget* sender, const Touch& t) {
    switch (phase) {
    case TouchPhase::Began:
        tracking_ = true;
        dragging_ = false;
        stopAutoScroll();
        // A touch that stops a spring back holds the container at the edge.
        if (clampOffset(inner_->getPosition()).x != inner_->getPosition().x ||
            clampOffset(inner_->getPosition()).y != inner_->getPosition().y)
            setInnerContainerPosition(inner_->getPosition());
        dragTarget_ = inner_->getPosition();
        velocity_ = {};
        break;
    case TouchPhase::Moved: {
        if (!tracking_) break;
        if (dragging_) {
            moveBy(t.location - t.previousLocation);
            break;
        }
        Vec2 d = t.location - t.startLocation;
        float along = direction_ == Direction::Both ? d.length() : std::abs(movesAlongX() ? d.x : d.y);
        float across = direction_ == Direction::Both ? 0 : std::abs(movesAlongX() ? d.y : d.x);
        if (along <= kDragThreshold || along < across) break;
        dragging_ = true;
        if (sender && sender != this) sender->cancelPressForAncestor();
        moveBy(d);      // catch up with the finger from where it started
        velocity_ = {}; // a catch-up is no speed
        break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (!tracking_) break;
        tracking_ = false;
        bool wasDragging = dragging_;
        dragging_ = false;
        if (wasDragging) {
            onDragEnded();
            releaseDrag();
        }
        break;
    }
    }
}

void ScrollView::onPressEvent(TouchPhase phase, const Touch& t) {
    handleTouch(phase, this, t);
}

void ScrollView::interceptTouchEvent(TouchPhase phase, Widget* sender, const Touch& t) {
    handleTouch(phase, sender, t);
    Widget::interceptTouchEvent(phase, sender, t);
}

// --- copies ---

WidgetPtr ScrollView::cloneImpl() const {
    auto w = std::make_shared<ScrollView>();
    w->copyProperties(*this);
    return w;
}

void ScrollView::copyProperties(const Widget& src) {
    Layout::copyProperties(src);
    auto& s = static_cast<const ScrollView&>(src);
    direction_ = s.direction_;
    bounce_ = s.bounce_;
    inertia_ = s.inertia_;
    inner_->setContentSize(s.inner_->getContentSize());
    inner_->setPosition(s.inner_->getPosition());
    placedView_ = s.placedView_;
    placedInner_ = s.placedInner_;
}

void ScrollView::copyChildrenFrom(const Widget& src) {
    auto& s = static_cast<const ScrollView&>(src);
    for (auto& c : s.getChildren()) {
        if (c == s.inner_) continue;
        if (auto* w = dynamic_cast<const Widget*>(c.get())) addChild(w->clone(), w->getLocalZOrder());
    }
    cloneContentFrom(s);
}

void ScrollView::cloneContentFrom(const ScrollView& src) {
    for (auto& c : src.inner_->getChildren())
        if (auto* w = dynamic_cast<const Widget*>(c.get())) inner_->addChild(w->clone(), w->getLocalZOrder());
}

} // namespace engine::ui
