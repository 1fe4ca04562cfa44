/*
 * Draws a touchable button from a normal, a pressed and a disabled image with a title in the
 * middle. draw() picks image, zoom and greying anew each time from the widget's enabled, bright
 * and highlighted state, so no look is stored that could go stale. The normal image also gives the
 * button its size unless a custom one was set.
 */
#include "engine/Director.h"
#include "engine/ui/Button.h"

namespace engine::ui {

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

Button::Button() {
    setTouchEnabled(true);
    titleStyle_.align = TextStyle::Align::Center;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_.load(file);
    if (!hasCustomSize()) setContentSizeFromContent(normal_.pixelSize);
}

void Button::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    Affine tt = t;
    if (isHighlighted() && pressedAction_) {
        // Zoomed about the centre, in the drawing only: hit tests and the layout keep the real scale.
        float cx = cs.width / 2, cy = cs.height / 2;
        // The offset keeps the centre in place: at width 100 and zoom z, x = 50 maps to 50z + 50 -
        // 50z = 50.
        tt = t * Affine{kPressedZoom, 0, 0, kPressedZoom, cx - cx * kPressedZoom, cy - cy * kPressedZoom};
    }
    // The dimmed look wins over the pressed one. Without a disabled image, the normal one is drawn
    // grey.
    bool dimmedLook = !isEnabled() || !isBright();
    const ImageSource* img = &normal_;
    bool drawGrey = grey;
    if (dimmedLook) {
        if (!disabled_.empty())
            img = &disabled_;
        else
            drawGrey = true;
    } else if (isHighlighted() && !pressed_.empty()) {
        img = &pressed_;
    }
    Rect box{0, 0, cs.width, cs.height};
    drawImageBox(r, tt, *img, box, scale9_, capInsets_, tinted({255, 255, 255, 255}, opacity), drawGrey);
    if (!title_.empty()) {
        TextStyle st = titleStyle_;
        // Multiplies the two opacities: 200 at opacity 128 gives 100, rounded down.
        st.color.a = static_cast<uint8_t>(st.color.a * opacity / 255);
        // Back ends lay text from the top of its box; a title sits in the middle of its button.
        Size ts = Director::getInstance().getTextMetrics().measure(title_, st, 0);
        Rect titleBox{0, (cs.height - ts.height) / 2, cs.width, ts.height};
        r.drawText(tt, title_, st, titleBox, 0, drawGrey);
    }
}

WidgetPtr Button::cloneImpl() const {
    auto w = std::make_shared<Button>();
    w->copyProperties(*this);
    return w;
}

// src must be a Button, as it is when cloneImpl() calls this; the cast is not checked.
void Button::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const Button&>(src);
    normal_ = s.normal_;
    pressed_ = s.pressed_;
    disabled_ = s.disabled_;
    scale9_ = s.scale9_;
    capInsets_ = s.capInsets_;
    title_ = s.title_;
    titleStyle_ = s.titleStyle_;
    pressedAction_ = s.pressedAction_;
}

} // namespace engine::ui
