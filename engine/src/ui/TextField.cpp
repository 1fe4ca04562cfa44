#include "engine/ui/TextField.h"

#include "Utf8.h"
#include "engine/Director.h"

namespace engine::ui {

namespace {
std::weak_ptr<TextField> g_focused;
}

TextFieldPtr TextField::create(const std::string& placeHolder, const std::string& fontName, float fontSize) {
    auto w = std::make_shared<TextField>();
    w->style_.fontName = fontName;
    w->style_.fontSize = fontSize;
    w->setPlaceHolder(placeHolder);
    return w;
}

TextField::TextField() {
    setTouchEnabled(true);
    relayout();
}

void TextField::setString(const std::string& s) {
    text_ = maxLength_ > 0 ? std::string(utf8::prefix(s, maxLength_)) : s;
    relayout();
}

size_t TextField::getStringLength() const {
    return utf8::length(text_);
}

void TextField::insertText(const std::string& s) {
    std::string_view add = s;
    if (maxLength_ > 0) {
        size_t have = utf8::length(text_);
        add = have >= maxLength_ ? std::string_view() : utf8::prefix(s, maxLength_ - have);
    }
    if (add.empty()) return;
    text_ += add;
    relayout();
    fire(TextFieldEvent::InsertText);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    text_.erase(utf8::lastCodePointStart(text_));
    relayout();
    fire(TextFieldEvent::DeleteBackward);
}

void TextField::setPlaceHolder(const std::string& s) {
    placeHolder_ = s;
    relayout();
}
void TextField::setFontName(const std::string& f) {
    style_.fontName = f;
    relayout();
}
void TextField::setFontSize(float s) {
    style_.fontSize = s;
    relayout();
}

void TextField::setMaxLength(size_t n) {
    maxLength_ = n;
    if (n > 0 && utf8::length(text_) > n) setString(text_);
}

void TextField::setPasswordEnabled(bool on) {
    password_ = on;
    relayout();
}

std::string TextField::getDisplayedText() const {
    if (text_.empty()) return placeHolder_;
    if (password_) return std::string(utf8::length(text_), '*');
    return text_;
}

void TextField::relayout() {
    if (!hasCustomSize())
        setContentSizeFromContent(Director::getInstance().getTextMetrics().measure(getDisplayedText(), style_, 0));
}

// --- focus ---

bool TextField::isFocused() const {
    return g_focused.lock().get() == this;
}

TextField* TextField::focusedField() {
    return g_focused.lock().get();
}

void TextField::attachWithIME() {
    if (isFocused()) return;
    auto self = std::static_pointer_cast<TextField>(weak_from_this().lock());
    if (!self) return;
    auto previous = g_focused.lock();
    g_focused = self;
    if (previous) previous->fire(TextFieldEvent::DetachWithIME);
    fire(TextFieldEvent::AttachWithIME);
}

void TextField::didNotSelectSelf() {
    if (!isFocused()) return;
    g_focused.reset();
    fire(TextFieldEvent::DetachWithIME);
}

void TextField::onExit() {
    if (isFocused()) g_focused.reset();
    Widget::onExit();
}

void TextField::onPressEvent(TouchPhase phase, const Touch&) {
    if (phase == TouchPhase::Ended) attachWithIME();
}

void TextField::fire(TextFieldEvent e) {
    if (!listener_) return;
    auto l = listener_;
    l(this, e);
}

void TextField::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    std::string shown = getDisplayedText();
    if (shown.empty()) return;
    Size cs = getContentSize();
    TextStyle st = style_;
    st.color = tinted(text_.empty() ? placeHolderColor_ : style_.color, opacity);
    r.drawText(t, shown, st, {0, 0, cs.width, cs.height}, hasCustomSize() ? cs.width : 0, lookDimmed(grey));
}

WidgetPtr TextField::cloneImpl() const {
    auto w = std::make_shared<TextField>();
    w->copyProperties(*this);
    return w;
}

void TextField::copyProperties(const Widget& src) {
    Widget::copyProperties(src);
    auto& s = static_cast<const TextField&>(src);
    text_ = s.text_;
    placeHolder_ = s.placeHolder_;
    style_ = s.style_;
    placeHolderColor_ = s.placeHolderColor_;
    maxLength_ = s.maxLength_;
    password_ = s.password_;
}

} // namespace engine::ui
