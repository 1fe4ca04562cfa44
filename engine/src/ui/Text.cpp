#include "engine/ui/Text.h"

#include "engine/Director.h"

namespace engine::ui {

TextPtr Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto w = std::make_shared<Text>();
    w->style_.fontName = fontName;
    w->style_.fontSize = fontSize;
    w->setString(text);
    return w;
}

Text::Text() = default;

void Text::setString(const std::string& s) {
    text_ = s;
    relayout();
}
void Text::setFontName(const std::string& f) {
    style_.fontName = f;
    relayout();
}
void Text::setFontSize(float s) {
    style_.fontSize = s;
    relayout();
}
void Text::enableOutline(Color4B c, int size) {
    style_.outline = true;
    style_.outlineColor = c;
    style_.outlineSize = size;
}

void Text::setTextAreaSize(Size s) {
    if (s.width <= 0 && s.height <= 0) {
        clearCustomSize();
        relayout();
        return;
    }
    setContentSize(s);
}

Size Text::getTextSize() const {
    float wrap = hasCustomSize() ? getContentSize().width : 0;
    return Director::getInstance().getTextMetrics().measure(text_, style_, wrap);
}

void Text::relayout() {
    if (!hasCustomSize()) setContentSizeFromContent(getTextSize());
}

void Text::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    if (text_.empty()) return;
    Size cs = getContentSize();
    Rect box{0, 0, cs.width, cs.height};
    float wrap = 0;
    if (hasCustomSize()) {
        wrap = cs.width;
        float h = getTextSize().height;
        float y = valign_ == VAlign::Top ? cs.height - h : valign_ == VAlign::Center ? (cs.height - h) / 2 : 0;
        box = {0, y, cs.width, h};
    }
    TextStyle st = style_;
    st.color = tinted(style_.color, opacity);
    r.drawText(t, text_, st, box, wrap, lookDimmed(grey));
}

WidgetPtr Text::cloneImpl() const {
    auto w = std::make_shared<Text>();
    w->copyProperties(*this);
    return w;
}

void Text::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const Text&>(src);
    text_ = s.text_;
    style_ = s.style_;
    valign_ = s.valign_;
}

} // namespace engine::ui
