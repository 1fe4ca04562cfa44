#pragma once
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout;
using LayoutPtr = std::shared_ptr<Layout>;

// A panel: holds other widgets, optionally over a background colour and/or a
// background image (9-slice optional), optionally clipping its children (which
// then also take no touches outside it). Anchored at its bottom-left corner.
class Layout : public Widget {
public:
    static LayoutPtr create();
    Layout();
    const char* getTypeName() const override { return "Layout"; }

    void setBackGroundColor(Color4B c);
    void clearBackGroundColor() { hasBackGroundColor_ = false; }
    bool hasBackGroundColor() const { return hasBackGroundColor_; }
    Color4B getBackGroundColor() const { return backGroundColor_; }

    void setBackGroundImage(const std::string& file) { backGroundImage_.load(file); }
    const std::string& getBackGroundImage() const { return backGroundImage_.file; }
    void setBackGroundImageScale9Enabled(bool on) { backGroundScale9_ = on; }
    bool isBackGroundImageScale9Enabled() const { return backGroundScale9_; }
    void setBackGroundImageCapInsets(const Rect& r) { backGroundCapInsets_ = r; }
    Rect getBackGroundImageCapInsets() const { return backGroundCapInsets_; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    bool hasBackGroundColor_ = false;
    Color4B backGroundColor_{0, 0, 0, 255};
    ImageSource backGroundImage_;
    bool backGroundScale9_ = false;
    Rect backGroundCapInsets_;
    bool clipping_ = false;
};

} // namespace engine::ui
