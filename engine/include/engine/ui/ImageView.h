#pragma once
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView;
using ImageViewPtr = std::shared_ptr<ImageView>;

// An image stretched over the content box, or drawn 9-slice with cap insets.
// Sized to the image unless given a size.
class ImageView : public Widget {
public:
    static ImageViewPtr create(const std::string& file = "");
    ImageView();
    const char* getTypeName() const override { return "ImageView"; }

    void loadTexture(const std::string& file);
    const std::string& getImage() const { return image_.file; }
    const ImageSource& getImageSource() const { return image_; }
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& r) { capInsets_ = r; }
    Rect getCapInsets() const { return capInsets_; }

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "ImageView(" + getName() + ")"; }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    ImageSource image_;
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace engine::ui
