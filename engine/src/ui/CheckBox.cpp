/*
 * Draws a box with a cross on top while selected, and flips the selection when a press ends on it.
 * The background image gives the size unless a custom one was set. Each of the two pictures has an
 * optional disabled version, and a missing one is replaced by the greyed normal picture.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBoxPtr CheckBox::create(const std::string& background, const std::string& cross) {
    auto w = std::make_shared<CheckBox>();
    w->loadTextures(background, cross);
    return w;
}

CheckBox::CheckBox() {
    setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross,
                            const std::string& backgroundDisabled, const std::string& crossDisabled) {
    background_.load(background);
    cross_.load(cross);
    backgroundDisabled_.load(backgroundDisabled);
    crossDisabled_.load(crossDisabled);
    if (!hasCustomSize()) setContentSizeFromContent(background_.pixelSize);
}

void CheckBox::onPressEvent(TouchPhase phase, const Touch&) {
    // Other phases change nothing, so a press that does not end in Ended keeps the selection.
    if (phase != TouchPhase::Ended) return;
    selected_ = !selected_;
    if (listener_) {
        // The selection is already flipped when the listener runs. The copy lets it replace itself
        // during the call.
        auto l = listener_;
        l(this, selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
    }
}

void CheckBox::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    Rect box{0, 0, cs.width, cs.height};
    Color4B tint = tinted({255, 255, 255, 255}, opacity);
    bool dimmed = !isEnabled() || !isBright();
    const ImageSource& bg = dimmed && !backgroundDisabled_.empty() ? backgroundDisabled_ : background_;
    bool drawGrey = grey || (dimmed && backgroundDisabled_.empty());
    drawImageBox(r, t, bg, box, false, {}, tint, drawGrey);
    if (selected_) {
        // Chosen apart from the background, so one may use its disabled image while the other is
        // greyed.
        const ImageSource& cross = dimmed && !crossDisabled_.empty() ? crossDisabled_ : cross_;
        drawImageBox(r, t, cross, box, false, {}, tint, grey || (dimmed && crossDisabled_.empty()));
    }
}

WidgetPtr CheckBox::cloneImpl() const {
    auto w = std::make_shared<CheckBox>();
    w->copyProperties(*this);
    return w;
}

void CheckBox::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const CheckBox&>(src);
    background_ = s.background_;
    cross_ = s.cross_;
    backgroundDisabled_ = s.backgroundDisabled_;
    crossDisabled_ = s.crossDisabled_;
    // Copied directly, so cloning calls no listener; the listener itself is not copied.
    selected_ = s.selected_;
}

} // namespace engine::ui
