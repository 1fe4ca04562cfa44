#pragma once
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas;
using TextAtlasPtr = std::shared_ptr<TextAtlas>;

// A string drawn from a character atlas: an image of equal cells, item width
// by item height, read left to right and top to bottom, the first cell holding
// the start character and each next cell the next character code. Sized to
// the string (cells side by side) unless given a size.
class TextAtlas : public Widget {
public:
    static TextAtlasPtr create(const std::string& text = "", const std::string& charMapFile = "", float itemWidth = 0,
                               float itemHeight = 0, char startChar = '0');
    TextAtlas();
    const char* getTypeName() const override { return "TextAtlas"; }

    void setProperty(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                     char startChar);
    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return atlas_.file; }
    float getItemWidth() const { return itemWidth_; }
    float getItemHeight() const { return itemHeight_; }
    char getStartChar() const { return startChar_; }
    // The atlas cell (image pixels, origin top-left) of a character; empty when it has none.
    Rect cellOf(char c) const;

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "TextAtlas(" + getName() + ": " + text_ + ")"; }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    void relayout();
    std::string text_;
    ImageSource atlas_;
    float itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
};

} // namespace engine::ui
