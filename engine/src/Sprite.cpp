/*
 * Keeps which picture a sprite shows and which part of it, and hands both to the renderer when
 * drawn. Setting a texture measures the picture and resets the texture rectangle and content size
 * to the whole of it, so a part of the picture has to be chosen afterwards.
 */
#include "engine/Sprite.h"

#include "engine/FileUtils.h"
#include "engine/Renderer.h"

namespace engine {

SpritePtr Sprite::create(const std::string& fileName) {
    auto s = std::make_shared<Sprite>();
    if (!fileName.empty()) s->setTexture(fileName);
    return s;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kPlaceholderSize, kPlaceholderSize});
}

void Sprite::setTexture(const std::string& fileName) {
    fileName_ = fileName;
    fullPath_ = fileName.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(fileName);
    Size px = fullPath_.empty() ? Size{} : imagePixelSize(fullPath_);
    if (px.width <= 0 || px.height <= 0) {
        fullPath_.clear(); // unreadable counts as missing
        px = {kPlaceholderSize, kPlaceholderSize};
    }
    texRect_ = {0, 0, px.width, px.height};
    setContentSize(px);
}

void Sprite::setTextureRect(const Rect& r) {
    texRect_ = r;
    setContentSize(r.size);
}

void Sprite::draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) {
    Size cs = getContentSize();
    Rect dst{0, 0, cs.width, cs.height};
    Affine tt = t;
    if (flipX_ || flipY_) {
        // Mirrors inside the content box: at width 100, x becomes 100 - x, so the picture keeps
        // its place instead of landing left of the origin.
        Affine flip{flipX_ ? -1.0f : 1.0f, 0, 0, flipY_ ? -1.0f : 1.0f, flipX_ ? cs.width : 0, flipY_ ? cs.height : 0};
        tt = t * flip;
    }
    Color3B c = getColor();
    r.drawImage(tt, fullPath_, texRect_, dst, {c.r, c.g, c.b, opacity}, grey, fileName_);
}

} // namespace engine
