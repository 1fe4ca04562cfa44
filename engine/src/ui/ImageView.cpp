/*
 * Shows one image stretched or nine-sliced over the widget's whole box, taking the image's size
 * unless a custom one was set.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageViewPtr ImageView::create(const std::string& file) {
    auto w = std::make_shared<ImageView>();
    // With no name nothing is loaded, so the size is not touched either.
    if (!file.empty()) w->loadTexture(file);
    return w;
}

ImageView::ImageView() = default;

void ImageView::loadTexture(const std::string& file) {
    image_.load(file);
    if (!hasCustomSize()) setContentSizeFromContent(image_.pixelSize);
}

void ImageView::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    drawImageBox(r, t, image_, {0, 0, cs.width, cs.height}, scale9_, capInsets_, tinted({255, 255, 255, 255}, opacity),
                 lookDimmed(grey));
}

WidgetPtr ImageView::cloneImpl() const {
    auto w = std::make_shared<ImageView>();
    w->copyProperties(*this);
    return w;
}

// The image is copied as already resolved, so a clone does not look its file up again.
void ImageView::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const ImageView&>(src);
    image_ = s.image_;
    scale9_ = s.scale9_;
    capInsets_ = s.capInsets_;
}

} // namespace engine::ui
