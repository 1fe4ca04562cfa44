#pragma once
#include <string>

#include "engine/Sprite.h"

namespace engine {

class MaskedSprite;
using MaskedSpritePtr = std::shared_ptr<MaskedSprite>;

// An image cut to the shape of a mask image: what shows is the image with its
// alpha multiplied by the mask's alpha, inside the mask's box. The content size
// is the mask's size (the placeholder's when the mask is missing).
class MaskedSprite : public Sprite {
public:
    // imageBox: where the image goes in the mask's box (node space); an empty
    // size means the image's own size at the box's bottom-left corner.
    static MaskedSpritePtr create(const std::string& imageFile, const std::string& maskFile, Rect imageBox = {});
    // From two sprites laid out by the caller: the image keeps its place relative
    // to the mask, both read as if anchored at their bottom-left corners.
    static MaskedSpritePtr create(const Sprite& image, const Sprite& mask);

    const std::string& getMaskFileName() const { return maskFile_; }
    const std::string& getMaskFullPath() const { return maskFullPath_; }
    Rect getImageBox() const { return imageBox_; }
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "MaskedSprite(" + getFileName() + " by " + maskFile_ + ")"; }

private:
    std::string maskFile_;
    std::string maskFullPath_;
    Rect imageBox_;
};

} // namespace engine
