/*
 * A container widget that can paint a colour and an image behind its children. The colour goes
 * down first and the image over it, so the colour shows where the image is transparent or absent.
 */
#include "engine/ui/Layout.h"

#include "engine/Renderer.h"

namespace engine::ui {

LayoutPtr Layout::create() {
    return std::make_shared<Layout>();
}

Layout::Layout() {
    setAnchorPoint({0, 0});
}

void Layout::setBackGroundColor(Color4B c) {
    backGroundColor_ = c;
    // A separate flag, so that any colour value, a fully transparent one included, can be told
    // from none set.
    hasBackGroundColor_ = true;
}

void Layout::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    Rect box{0, 0, cs.width, cs.height};
    bool dim = lookDimmed(grey);
    if (hasBackGroundColor_) r.drawRect(t, box, tinted(backGroundColor_, opacity));
    drawImageBox(r, t, backGroundImage_, box, backGroundScale9_, backGroundCapInsets_,
                 tinted({255, 255, 255, 255}, opacity), dim);
}

WidgetPtr Layout::cloneImpl() const {
    auto w = std::make_shared<Layout>();
    w->copyProperties(*this);
    return w;
}

// Copies the look and the clipping switch; what all widgets share is left to
// Widget::copyProperties.
void Layout::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const Layout&>(src);
    hasBackGroundColor_ = s.hasBackGroundColor_;
    backGroundColor_ = s.backGroundColor_;
    backGroundImage_ = s.backGroundImage_;
    backGroundScale9_ = s.backGroundScale9_;
    backGroundCapInsets_ = s.backGroundCapInsets_;
    clipping_ = s.clipping_;
}

} // namespace engine::ui
