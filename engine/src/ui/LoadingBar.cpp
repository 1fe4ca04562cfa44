/*
 * Draws a slice of one image in proportion to the percentage set, growing from the left edge for
 * Direction::Left and from the right edge otherwise.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine::ui {

LoadingBarPtr LoadingBar::create(const std::string& file, float percent) {
    auto w = std::make_shared<LoadingBar>();
    w->loadTexture(file);
    w->setPercent(percent);
    return w;
}

LoadingBar::LoadingBar() = default;

void LoadingBar::loadTexture(const std::string& file) {
    image_.load(file);
    if (!hasCustomSize()) setContentSizeFromContent(image_.pixelSize);
}

void LoadingBar::setPercent(float p) {
    // NaN is caught first, as std::clamp would let it through.
    percent_ = std::isnan(p) ? 0 : std::clamp(p, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    if (image_.empty() || percent_ <= 0) return;
    Size cs = getContentSize();
    float f = percent_ / 100;
    float iw = image_.pixelSize.width, ih = image_.pixelSize.height;
    // Source and target are cut by the same fraction, so the image is revealed rather than
    // squeezed. At 25 percent, an image 200 wide on a bar 400 wide gives a source 50 wide and a
    // target 100 wide, both starting at 0 for Left, and at 150 and 300 otherwise.
    Rect src, dst;
    if (direction_ == Direction::Left) {
        src = {0, 0, iw * f, ih};
        dst = {0, 0, cs.width * f, cs.height};
    } else {
        src = {iw - iw * f, 0, iw * f, ih};
        dst = {cs.width - cs.width * f, 0, cs.width * f, cs.height};
    }
    if (image_.fullPath.empty()) src = {}; // the placeholder has no pixels to cut
    r.drawImage(t, image_.fullPath, src, dst, tinted({255, 255, 255, 255}, opacity), lookDimmed(grey), image_.file);
}

WidgetPtr LoadingBar::cloneImpl() const {
    auto w = std::make_shared<LoadingBar>();
    w->copyProperties(*this);
    return w;
}

void LoadingBar::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const LoadingBar&>(src);
    image_ = s.image_;
    percent_ = s.percent_;
    direction_ = s.direction_;
}

} // namespace engine::ui
