#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"

namespace engine::ui {

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

// The base of the widget kit. A widget takes touches while it is touch enabled
// and enabled; it is highlighted while pressed and reports every phase of its
// press to its touch listener, and a release on it to its click listener.
//
// Size: a kind that has content (an image, a text) sizes itself to it until a
// size is set; from then on the set size is the content size. Position and
// size may instead be fractions of the parent's size ("percent").
//
// Touches that a widget receives are also shown to its ancestor widgets
// (interceptTouchEvent), so that a scroll view can be dragged from a button in
// it: when the view takes the touch over, the button's press ends as Cancelled
// and no click follows.
class Widget : public Node {
public:
    using TouchListener = std::function<void(Widget* sender, TouchPhase phase)>;
    using ClickListener = std::function<void(Widget* sender)>;
    enum class SizeType { Absolute, Percent };
    enum class PositionType { Absolute, Percent };

    static WidgetPtr create();
    Widget();

    // The kind's name as layout files spell it ("Button", "Text"...).
    virtual const char* getTypeName() const { return "Widget"; }

    // --- state ---
    // A disabled widget takes no touches (a press under way is cancelled).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Not bright: drawn dimmed, still pressable.
    void setBright(bool on) { bright_ = on; }
    bool isBright() const { return bright_; }
    void setHighlighted(bool on) { highlighted_ = on; }
    bool isHighlighted() const { return highlighted_; }
    bool acceptsTouches() const override { return isTouchEnabled() && enabled_; }

    // --- listeners (not copied by clone) ---
    void addTouchEventListener(TouchListener listener) { touchListener_ = std::move(listener); }
    void addClickEventListener(ClickListener listener) { clickListener_ = std::move(listener); }
    // Where the current (or last) press began, moved last and ended, in design coordinates.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // --- per-widget user fields (not copied by clone) ---
    void setUserValue(const std::string& key, Json value);
    // The stored value, or null when there is none.
    const Json& getUserValue(const std::string& key) const;
    bool hasUserValue(const std::string& key) const { return userValues_.count(key) != 0; }
    void removeUserValue(const std::string& key) { userValues_.erase(key); }

    // --- size and relative placement ---
    // Sets the widget's own size; content no longer resizes it.
    void setContentSize(Size s) override;
    bool hasCustomSize() const { return customSize_; }
    void setSizeType(SizeType t) { sizeType_ = t; }
    SizeType getSizeType() const { return sizeType_; }
    // Fractions of the parent's size; switches the size type to Percent.
    void setSizePercent(Vec2 fraction);
    Vec2 getSizePercent() const { return sizePercent_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // Fractions of the parent's size; switches the position type to Percent.
    void setPositionPercent(Vec2 fraction);
    Vec2 getPositionPercent() const { return positionPercent_; }
    // Applies percent size and position against the parent's size. Runs on
    // entering the scene and whenever a parent widget's size changes.
    void updateSizeAndPosition(Size parentSize);

    // --- copies ---
    // A deep copy of this widget tree: kinds, names, tags and properties, but no
    // listeners, user fields, actions or schedules. Children that are not
    // widgets are left out.
    WidgetPtr clone() const;

    // --- touch plumbing ---
    Widget* getParentWidget() const;
    // Whether this widget shows its touches to its ancestors (on by default).
    void setPropagateTouchEvents(bool on) { propagateTouches_ = on; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }
    // Called with every touch phase that a descendant (sender) receives.
    virtual void interceptTouchEvent(TouchPhase phase, Widget* sender, const Touch& touch);
    // Ends the current press as Cancelled because an ancestor took the touch
    // over; the rest of the touch still reaches the ancestors.
    void cancelPressForAncestor();
    bool isPressed() const { return pressed_; }

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void onEnter() override;
    std::string describe() const override;

protected:
    // A new widget of this kind carrying this one's properties (no children).
    virtual WidgetPtr cloneImpl() const;
    // Copies src's properties onto this widget; each kind adds its own to its base's.
    virtual void copyProperties(const Widget& src);
    // Adds copies of src's children; kinds with item lists keep them in order.
    virtual void copyChildrenFrom(const Widget& src);
    // For kinds that act on their own press (after highlight, before listeners).
    virtual void onPressEvent(TouchPhase, const Touch&) {}
    // After every content size change.
    virtual void onSizeChanged() {}
    // The size a kind gives itself from its content; keeps the custom-size mark.
    void setContentSizeFromContent(Size s);
    void clearCustomSize() { customSize_ = false; }
    bool lookDimmed(bool grey) const { return grey || !bright_; }
    // Tints a colour by the node colour and opacity.
    Color4B tinted(Color4B c, uint8_t opacity) const;

private:
    void sizeChanged();
    void endPress(TouchPhase phase, const Touch& t);
    void passToAncestors(TouchPhase phase, const Touch& t);
    void fireTouch(TouchPhase phase);

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;
    bool pressTakenOver_ = false;
    bool propagateTouches_ = true;
    bool customSize_ = false;
    SizeType sizeType_ = SizeType::Absolute;
    PositionType positionType_ = PositionType::Absolute;
    Vec2 sizePercent_;
    Vec2 positionPercent_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchListener touchListener_;
    ClickListener clickListener_;
    std::map<std::string, Json, std::less<>> userValues_;
};

} // namespace engine::ui
