#pragma once
#include "engine/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text;
using TextPtr = std::shared_ptr<Text>;

// A text of one or more lines. Its content size is the text as measured by the
// director's text metrics, or the text area when one is set (lines then wrap
// at the area's width and the text is aligned inside it).
class Text : public Widget {
public:
    enum class VAlign { Top, Center, Bottom };
    static TextPtr create(const std::string& text = "", const std::string& fontName = "", float fontSize = 24);
    Text();
    const char* getTypeName() const override { return "Text"; }

    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& f);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float s);
    float getFontSize() const { return style_.fontSize; }
    void setTextColor(Color4B c) { style_.color = c; }
    Color4B getTextColor() const { return style_.color; }
    // A zero size goes back to sizing by the text.
    void setTextAreaSize(Size s);
    Size getTextAreaSize() const { return hasCustomSize() ? getContentSize() : Size{}; }
    void setTextHorizontalAlignment(TextStyle::Align a) { style_.align = a; }
    TextStyle::Align getTextHorizontalAlignment() const { return style_.align; }
    void setTextVerticalAlignment(VAlign a) { valign_ = a; }
    VAlign getTextVerticalAlignment() const { return valign_; }
    void enableOutline(Color4B c, int size);
    void disableOutline() { style_.outline = false; }
    bool isOutlineEnabled() const { return style_.outline; }
    Color4B getOutlineColor() const { return style_.outlineColor; }
    int getOutlineSize() const { return style_.outlineSize; }
    const TextStyle& getStyle() const { return style_; }
    // The text's own size (wrapped at the area's width when there is an area).
    Size getTextSize() const;

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "Text(" + getName() + ": " + text_ + ")"; }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    void relayout();
    std::string text_;
    TextStyle style_;
    VAlign valign_ = VAlign::Top;
};

} // namespace engine::ui
