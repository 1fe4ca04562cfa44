/*
 * Describes a button as stored state that is read back when it is drawn: three images, one title
 * with its text style, and switches for nine-part drawing and the press zoom. Most setters here
 * only store a value or load an image, so they can be called in any order. The draw() override
 * receives the transform, opacity and grey flag for the frame.
 */
#pragma once
#include "engine/Renderer.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

// A pressable image with an optional title. Shows the pressed image while
// highlighted (and, with the pressed action on, is drawn zoomed), the disabled
// image while disabled or not bright (grey when it has none). Sized to the
// normal image unless given a size (9-slice buttons are).
class Button : public Widget {
public:
    // A factor, not an amount added: a box 200 by 60 zoomed by it covers 220 by 66.
    static constexpr float kPressedZoom = 1.1f;
    static ButtonPtr create(const std::string& normal = "", const std::string& pressed = "",
                            const std::string& disabled = "");
    Button();
    const char* getTypeName() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    // Kept apart from the two inline loaders below because the button's default size follows this
    // image; the pressed and disabled images are loaded without touching the size.
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file) { pressed_.load(file); }
    void loadTextureDisabled(const std::string& file) { disabled_.load(file); }
    // The name as it was given, not the resolved path, so it is non-empty even for a file that was
    // not found.
    const std::string& getNormalImage() const { return normal_.file; }
    const std::string& getPressedImage() const { return pressed_.file; }
    const std::string& getDisabledImage() const { return disabled_.file; }
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    // One rect is stored for all three images, in image pixels, so they should share the same
    // border layout. Setting it does not switch nine-part drawing on.
    void setCapInsets(const Rect& r) { capInsets_ = r; }
    Rect getCapInsets() const { return capInsets_; }

    void setTitleText(const std::string& s) { title_ = s; }
    const std::string& getTitleText() const { return title_; }
    const std::string& getString() const { return title_; }
    // Alpha is fixed at 255, so {255, 0, 0} is stored as {255, 0, 0, 255}; fade the title through
    // the node's opacity.
    void setTitleColor(Color3B c) { titleStyle_.color = {c.r, c.g, c.b, 255}; }
    Color3B getTitleColor() const { return {titleStyle_.color.r, titleStyle_.color.g, titleStyle_.color.b}; }
    void setTitleFontSize(float s) { titleStyle_.fontSize = s; }
    float getTitleFontSize() const { return titleStyle_.fontSize; }
    void setTitleFontName(const std::string& f) { titleStyle_.fontName = f; }
    const std::string& getTitleFontName() const { return titleStyle_.fontName; }

    void setPressedActionEnabled(bool on) { pressedAction_ = on; }
    bool isPressedActionEnabled() const { return pressedAction_; }

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "Button(" + getName() + ")"; }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    ImageSource normal_, pressed_, disabled_;
    bool scale9_ = false;
    Rect capInsets_;
    std::string title_;
    TextStyle titleStyle_;
    bool pressedAction_ = true;
};

} // namespace engine::ui
