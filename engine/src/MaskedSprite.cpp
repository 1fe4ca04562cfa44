/*
 * Builds sprites whose image is shown through a second image used as a mask. One factory takes
 * file names and a box for the image; the other derives that box from two placed sprites and hands
 * over to the first. The node's content size is the mask's pixel size, and drawing passes image,
 * box and mask to the renderer in that space.
 */
#include "engine/MaskedSprite.h"

#include "engine/FileUtils.h"
#include "engine/Renderer.h"

namespace engine {

MaskedSpritePtr MaskedSprite::create(const std::string& imageFile, const std::string& maskFile, Rect imageBox) {
    auto s = std::make_shared<MaskedSprite>();
    s->setTexture(imageFile);
    if (imageBox.size.width <= 0 || imageBox.size.height <= 0) imageBox.size = s->getContentSize();
    s->imageBox_ = imageBox;
    s->maskFile_ = maskFile;
    s->maskFullPath_ = maskFile.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(maskFile);
    Size px = s->maskFullPath_.empty() ? Size{} : imagePixelSize(s->maskFullPath_);
    // Without a readable mask the path is emptied and a placeholder size stands in, so draw()
    // hands over an empty mask path.
    if (px.width <= 0 || px.height <= 0) {
        s->maskFullPath_.clear();
        px = {kPlaceholderSize, kPlaceholderSize};
    }
    s->setContentSize(px);
    return s;
}

MaskedSpritePtr MaskedSprite::create(const Sprite& image, const Sprite& mask) {
    // Both boxes in the common parent's space; the image's place is taken relative to the mask's corner.
    Rect ib = image.getBoundingBox();
    Rect mb = mask.getBoundingBox();
    // Dividing by the mask's scale gives the mask's unscaled units: at scale 2, an image 30 to the
    // right of the mask lands at x 15. A zero scale counts as 1 to avoid a division by zero.
    Vec2 scale{mask.getScaleX() != 0 ? 1 / mask.getScaleX() : 1, mask.getScaleY() != 0 ? 1 / mask.getScaleY() : 1};
    Rect box{(ib.origin.x - mb.origin.x) * scale.x, (ib.origin.y - mb.origin.y) * scale.y, ib.size.width * scale.x,
             ib.size.height * scale.y};
    return create(image.getFileName(), mask.getFileName(), box);
}

void MaskedSprite::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    Color3B c = getColor();
    r.drawImageMasked(t, getFullPath(), {}, imageBox_, maskFullPath_, {0, 0, cs.width, cs.height},
                      {c.r, c.g, c.b, opacity}, grey, getFileName());
}

} // namespace engine
