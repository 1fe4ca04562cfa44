#pragma once
#include "engine/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField;
using TextFieldPtr = std::shared_ptr<TextField>;

enum class TextFieldEvent { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

// A text input. A tap on it gives it the focus (AttachWithIME); one field at a
// time has the focus, so focusing another takes it from this one
// (DetachWithIME), as does didNotSelectSelf(). Leaving the scene drops the focus
// without an event. Typed text (insertText, deleteBackward) raises the text
// events; setString is a programmatic change and raises none. The length limit
// counts code points; password mode shows one '*' per code point.
//
// The window back end routes keyboard text to focusedField() and shows the
// input method while there is one.
class TextField : public Widget {
public:
    using EventListener = std::function<void(TextField* sender, TextFieldEvent event)>;
    static constexpr Color4B kDefaultPlaceHolderColor{160, 160, 160, 255};

    static TextFieldPtr create(const std::string& placeHolder = "", const std::string& fontName = "",
                               float fontSize = 24);
    TextField();
    const char* getTypeName() const override { return "TextField"; }

    // Cut to the length limit.
    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    // Code points.
    size_t getStringLength() const;
    // As typed: appends what fits under the limit; raises InsertText when anything was added.
    void insertText(const std::string& utf8);
    // As typed: drops the last code point; raises DeleteBackward when there was one.
    void deleteBackward();

    void setPlaceHolder(const std::string& s);
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setPlaceHolderColor(Color4B c) { placeHolderColor_ = c; }
    Color4B getPlaceHolderColor() const { return placeHolderColor_; }
    void setTextColor(Color4B c) { style_.color = c; }
    Color4B getTextColor() const { return style_.color; }
    void setFontName(const std::string& f);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float s);
    float getFontSize() const { return style_.fontSize; }
    void setTextHorizontalAlignment(TextStyle::Align a) { style_.align = a; }
    TextStyle::Align getTextHorizontalAlignment() const { return style_.align; }

    // 0: no limit. Lowering the limit cuts the text.
    void setMaxLength(size_t codePoints);
    size_t getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return password_; }
    // What is drawn: the text (masked in password mode), or the placeholder when empty.
    std::string getDisplayedText() const;

    void attachWithIME();
    void didNotSelectSelf();
    bool isFocused() const;
    static TextField* focusedField();

    void addEventListener(EventListener l) { listener_ = std::move(l); }

    void onExit() override;
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "TextField(" + getName() + ")"; }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;
    void onPressEvent(TouchPhase phase, const Touch& t) override;

private:
    void relayout();
    void fire(TextFieldEvent e);
    std::string text_;
    std::string placeHolder_;
    TextStyle style_;
    Color4B placeHolderColor_ = kDefaultPlaceHolderColor;
    size_t maxLength_ = 0;
    bool password_ = false;
    EventListener listener_;
};

} // namespace engine::ui
