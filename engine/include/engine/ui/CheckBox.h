/*
 * Keeps one selected flag and four images: a background and a cross, each with a disabled variant.
 * The flag changes by two routes: code writes it through setSelected(), and touches arrive through
 * the onPressEvent() override. Only the touch route is reported to the listener.
 */
#pragma once
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class CheckBox;
using CheckBoxPtr = std::shared_ptr<CheckBox>;

enum class CheckBoxEvent { Selected, Unselected };

// A box that a release on it toggles; the cross image shows while selected.
// setSelected is programmatic and raises no event. Sized to the background
// image unless given a size.
class CheckBox : public Widget {
public:
    using EventListener = std::function<void(CheckBox* sender, CheckBoxEvent event)>;
    static CheckBoxPtr create(const std::string& background = "", const std::string& cross = "");
    CheckBox();
    const char* getTypeName() const override { return "CheckBox"; }

    // Leaving out the last two arguments passes empty names, which ImageSource treats as having no
    // image.
    void loadTextures(const std::string& background, const std::string& cross,
                      const std::string& backgroundDisabled = "", const std::string& crossDisabled = "");
    const std::string& getBackgroundImage() const { return background_.file; }
    const std::string& getCrossImage() const { return cross_.file; }
    const std::string& getBackgroundDisabledImage() const { return backgroundDisabled_.file; }
    const std::string& getCrossDisabledImage() const { return crossDisabled_.file; }

    // Writes the flag and nothing else, so a listener may call it on its sender, for instance to
    // undo a toggle, without being called again.
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }
    // There is one slot, so a second call replaces the earlier listener. The sender is handed over
    // as a plain pointer that does not keep the box alive.
    void addEventListener(EventListener l) { listener_ = std::move(l); }

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;
    void onPressEvent(TouchPhase phase, const Touch& t) override;

private:
    ImageSource background_, cross_, backgroundDisabled_, crossDisabled_;
    bool selected_ = false;
    EventListener listener_;
};

} // namespace engine::ui
