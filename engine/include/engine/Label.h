/*
 * Holds a string, its text style and an optional fixed box, from which the node's content size is
 * worked out. Some setters write only to the style, so they take effect at the next draw and leave
 * that size alone.
 */
#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

class Label;
using LabelPtr = std::shared_ptr<Label>;

// A line (or block) of text; its content size is the measured text, or the
// given dimensions when set.
class Label : public Node {
public:
    static LabelPtr create(const std::string& text = "", const std::string& fontName = "", float fontSize = 24);
    Label();
    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    void setFontSize(float s);
    float getFontSize() const { return style_.fontSize; }
    void setFontName(const std::string& f);
    const std::string& getFontName() const { return style_.fontName; }
    // Written straight to style_ without relayout(), since colour has no bearing on the measured
    // size.
    void setTextColor(Color4B c) { style_.color = c; }
    Color4B getTextColor() const { return style_.color; }
    void enableOutline(Color4B c, int size);
    // Clears only the flag: the content size is not measured again here.
    void disableOutline() { style_.outline = false; }
    bool isOutlined() const { return style_.outline; }
    // Changes no content size; relayout() is not called.
    void setAlignment(TextStyle::Align a) { style_.align = a; }
    // Fixed box; width > 0 wraps lines.
    void setDimensions(float width, float height);
    const TextStyle& getStyle() const { return style_; }
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "Label(" + text_ + ")"; }

private:
    void relayout();
    std::string text_;
    TextStyle style_;
    Size dimensions_;
};

} // namespace engine
