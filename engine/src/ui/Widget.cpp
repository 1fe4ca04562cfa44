#include "engine/ui/Widget.h"

namespace engine::ui {

WidgetPtr Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

// --- user fields ---

void Widget::setUserValue(const std::string& key, Json value) {
    userValues_[key] = std::move(value);
}

const Json& Widget::getUserValue(const std::string& key) const {
    static const Json kNull;
    auto it = userValues_.find(key);
    return it == userValues_.end() ? kNull : it->second;
}

// --- size ---

void Widget::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
    sizeChanged();
}

void Widget::setContentSizeFromContent(Size s) {
    Node::setContentSize(s);
    sizeChanged();
}

void Widget::sizeChanged() {
    onSizeChanged();
    Size s = getContentSize();
    for (auto& c : getChildren())
        if (auto* w = dynamic_cast<Widget*>(c.get())) w->updateSizeAndPosition(s);
}

void Widget::setSizePercent(Vec2 f) {
    sizePercent_ = f;
    sizeType_ = SizeType::Percent;
    if (auto* p = getParent()) updateSizeAndPosition(p->getContentSize());
}

void Widget::setPositionPercent(Vec2 f) {
    positionPercent_ = f;
    positionType_ = PositionType::Percent;
    if (auto* p = getParent()) updateSizeAndPosition(p->getContentSize());
}

void Widget::updateSizeAndPosition(Size ps) {
    if (sizeType_ == SizeType::Percent) {
        Size want{ps.width * sizePercent_.x, ps.height * sizePercent_.y};
        if (!(want == getContentSize()) || !customSize_) setContentSize(want);
    }
    if (positionType_ == PositionType::Percent)
        setPosition(ps.width * positionPercent_.x, ps.height * positionPercent_.y);
}

void Widget::onEnter() {
    if (auto* p = getParent()) updateSizeAndPosition(p->getContentSize());
    Node::onEnter();
}

// --- touch ---

Widget* Widget::getParentWidget() const {
    return dynamic_cast<Widget*>(getParent());
}

void Widget::fireTouch(TouchPhase phase) {
    if (!touchListener_) return;
    auto listener = touchListener_; // the listener may replace itself
    listener(this, phase);
}

// A widget's own touches go up the same way as those it intercepts.
void Widget::passToAncestors(TouchPhase phase, const Touch& t) {
    Widget::interceptTouchEvent(phase, this, t);
}

void Widget::interceptTouchEvent(TouchPhase phase, Widget* sender, const Touch& t) {
    if (!propagateTouches_) return;
    Widget* p = getParentWidget();
    if (!p) return;
    NodePtr keep = p->shared_from_this(); // a handler up there may drop the tree
    p->interceptTouchEvent(phase, sender, t);
}

bool Widget::onTouchBegan(const Touch& t) {
    if (getTouchHandler() && !Node::onTouchBegan(t)) return false;
    pressed_ = true;
    pressTakenOver_ = false;
    touchBegan_ = touchMoved_ = t.location;
    highlighted_ = true;
    onPressEvent(TouchPhase::Began, t);
    fireTouch(TouchPhase::Began);
    passToAncestors(TouchPhase::Began, t);
    return true;
}

void Widget::onTouchMoved(const Touch& t) {
    Node::onTouchMoved(t);
    touchMoved_ = t.location;
    if (pressed_ && !pressTakenOver_) {
        highlighted_ = hitTest(t.location);
        onPressEvent(TouchPhase::Moved, t);
        fireTouch(TouchPhase::Moved);
    }
    passToAncestors(TouchPhase::Moved, t);
}

void Widget::onTouchEnded(const Touch& t) {
    Node::onTouchEnded(t);
    endPress(TouchPhase::Ended, t);
}

void Widget::onTouchCancelled(const Touch& t) {
    Node::onTouchCancelled(t);
    endPress(TouchPhase::Cancelled, t);
}

void Widget::endPress(TouchPhase phase, const Touch& t) {
    bool mine = pressed_ && !pressTakenOver_;
    pressed_ = false;
    pressTakenOver_ = false;
    touchEnded_ = t.location;
    if (mine) {
        highlighted_ = false;
        onPressEvent(phase, t);
        fireTouch(phase);
        if (phase == TouchPhase::Ended && clickListener_) {
            auto click = clickListener_;
            click(this);
        }
    }
    passToAncestors(phase, t);
}

void Widget::cancelPressForAncestor() {
    if (!pressed_ || pressTakenOver_) return;
    pressTakenOver_ = true;
    highlighted_ = false;
    Touch t;
    t.location = t.previousLocation = touchMoved_;
    t.startLocation = touchBegan_;
    onPressEvent(TouchPhase::Cancelled, t);
    fireTouch(TouchPhase::Cancelled);
}

// --- drawing helpers ---

Color4B Widget::tinted(Color4B c, uint8_t opacity) const {
    Color3B n = getColor();
    return {static_cast<uint8_t>(c.r * n.r / 255), static_cast<uint8_t>(c.g * n.g / 255),
            static_cast<uint8_t>(c.b * n.b / 255), static_cast<uint8_t>(c.a * opacity / 255)};
}

// --- copies ---

WidgetPtr Widget::clone() const {
    WidgetPtr copy = cloneImpl();
    copy->copyChildrenFrom(*this);
    return copy;
}

WidgetPtr Widget::cloneImpl() const {
    auto w = std::make_shared<Widget>();
    w->copyProperties(*this);
    return w;
}

void Widget::copyProperties(const Widget& s) {
    setName(s.getName());
    setTag(s.getTag());
    setPosition(s.getPosition());
    setAnchorPoint(s.getAnchorPoint());
    Node::setContentSize(s.getContentSize());
    setScale(s.getScaleX(), s.getScaleY());
    setRotation(s.getRotation());
    setLocalZOrder(s.getLocalZOrder());
    setVisible(s.isVisible());
    setOpacity(s.getOpacity());
    setCascadeOpacityEnabled(s.isCascadeOpacityEnabled());
    setColor(s.getColor());
    setGrey(s.isGrey());
    setTouchEnabled(s.isTouchEnabled());
    setSwallowTouches(s.isSwallowTouches());
    enabled_ = s.enabled_;
    bright_ = s.bright_;
    propagateTouches_ = s.propagateTouches_;
    customSize_ = s.customSize_;
    sizeType_ = s.sizeType_;
    positionType_ = s.positionType_;
    sizePercent_ = s.sizePercent_;
    positionPercent_ = s.positionPercent_;
}

void Widget::copyChildrenFrom(const Widget& src) {
    for (auto& c : src.getChildren())
        if (auto* w = dynamic_cast<const Widget*>(c.get())) addChild(w->clone(), w->getLocalZOrder());
}

std::string Widget::describe() const {
    return std::string(getTypeName()) + "(" + getName() + ")";
}

} // namespace engine::ui
