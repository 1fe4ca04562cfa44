/*
 * Draws a string in one style and keeps the node's content size in step with it. Setting the text,
 * font or dimensions runs relayout, which measures through the director's text metrics; draw then
 * passes that size to the renderer as the text box.
 */
#include "engine/Label.h"

#include "engine/Director.h"

namespace engine {

LabelPtr Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto l = std::make_shared<Label>();
    l->style_.fontName = fontName;
    l->style_.fontSize = fontSize;
    l->setString(text);
    return l;
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

void Label::setString(const std::string& s) {
    text_ = s;
    relayout();
}
void Label::setFontSize(float s) {
    style_.fontSize = s;
    relayout();
}
void Label::setFontName(const std::string& f) {
    style_.fontName = f;
    relayout();
}
void Label::enableOutline(Color4B c, int size) {
    style_.outline = true;
    style_.outlineColor = c;
    style_.outlineSize = size;
}
void Label::setDimensions(float width, float height) {
    dimensions_ = {width, height};
    relayout();
}

// Positive dimensions replace the measured ones: {560, 0} gives a width of 560 and the measured
// height.
void Label::relayout() {
    Size measured = Director::getInstance().getTextMetrics().measure(text_, style_, dimensions_.width);
    Size cs = measured;
    if (dimensions_.width > 0) cs.width = dimensions_.width;
    if (dimensions_.height > 0) cs.height = dimensions_.height;
    setContentSize(cs);
}

void Label::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    if (text_.empty()) return;
    // Works on a copy, so tint and opacity do not build up in style_ from frame to frame. A
    // channel of 200 tinted by 128 gives 25600 / 255 = 100.
    TextStyle st = style_;
    Color3B c = getColor();
    st.color = {static_cast<uint8_t>(st.color.r * c.r / 255), static_cast<uint8_t>(st.color.g * c.g / 255),
                static_cast<uint8_t>(st.color.b * c.b / 255), static_cast<uint8_t>(st.color.a * opacity / 255)};
    Size cs = getContentSize();
    r.drawText(t, text_, st, {0, 0, cs.width, cs.height}, dimensions_.width, grey);
}

} // namespace engine
