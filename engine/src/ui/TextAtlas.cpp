#include "engine/ui/TextAtlas.h"

#include "engine/Renderer.h"

namespace engine::ui {

TextAtlasPtr TextAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                               float itemHeight, char startChar) {
    auto w = std::make_shared<TextAtlas>();
    w->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return w;
}

TextAtlas::TextAtlas() = default;

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                            char startChar) {
    atlas_.load(charMapFile);
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    startChar_ = startChar;
    text_ = text;
    relayout();
}

void TextAtlas::setString(const std::string& s) {
    text_ = s;
    relayout();
}

void TextAtlas::relayout() {
    if (!hasCustomSize()) setContentSizeFromContent({itemWidth_ * float(text_.size()), itemHeight_});
}

Rect TextAtlas::cellOf(char c) const {
    if (itemWidth_ <= 0 || itemHeight_ <= 0 || atlas_.fullPath.empty()) return {};
    int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(startChar_);
    int cols = static_cast<int>(atlas_.pixelSize.width / itemWidth_);
    int rows = static_cast<int>(atlas_.pixelSize.height / itemHeight_);
    if (index < 0 || cols <= 0 || index >= cols * rows) return {};
    return {float(index % cols) * itemWidth_, float(index / cols) * itemHeight_, itemWidth_, itemHeight_};
}

void TextAtlas::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    if (text_.empty() || atlas_.empty()) return;
    Color4B tint = tinted({255, 255, 255, 255}, opacity);
    bool dim = lookDimmed(grey);
    if (atlas_.fullPath.empty()) { // one placeholder for the whole string
        Size cs = getContentSize();
        r.drawImage(t, {}, {}, {0, 0, cs.width, cs.height}, tint, dim, atlas_.file);
        return;
    }
    for (size_t i = 0; i < text_.size(); ++i) {
        Rect cell = cellOf(text_[i]);
        if (cell.size.width <= 0) continue; // a character the atlas lacks leaves a gap
        r.drawImage(t, atlas_.fullPath, cell, {float(i) * itemWidth_, 0, itemWidth_, itemHeight_}, tint, dim,
                    atlas_.file);
    }
}

WidgetPtr TextAtlas::cloneImpl() const {
    auto w = std::make_shared<TextAtlas>();
    w->copyProperties(*this);
    return w;
}

void TextAtlas::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const TextAtlas&>(src);
    text_ = s.text_;
    atlas_ = s.atlas_;
    itemWidth_ = s.itemWidth_;
    itemHeight_ = s.itemHeight_;
    startChar_ = s.startChar_;
}

} // namespace engine::ui
