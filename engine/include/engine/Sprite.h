#pragma once
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// An image file looked up through the search paths. A missing file is drawn
// as a tinted placeholder quad carrying its name; it is never an error.
class Sprite : public Node {
public:
    static constexpr float kPlaceholderSize = 64;
    static SpritePtr create(const std::string& fileName = "");
    Sprite();
    // Sets the image; the content size becomes the image's size (the placeholder's when missing).
    void setTexture(const std::string& fileName);
    const std::string& getFileName() const { return fileName_; }
    const std::string& getFullPath() const { return fullPath_; }
    bool isPlaceholder() const { return fullPath_.empty(); }
    // A part of the image, in image pixels.
    void setTextureRect(const Rect& r);
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "Sprite(" + fileName_ + ")"; }

private:
    std::string fileName_;
    std::string fullPath_;
    Rect texRect_;
    bool flipX_ = false, flipY_ = false;
};

} // namespace engine
