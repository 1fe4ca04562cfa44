/*
 * Resolves an image name to a path and a pixel size, and draws such an image into a box, either
 * stretched whole or cut into nine pieces whose corners keep their size. A name that cannot be
 * loaded keeps a placeholder size and an empty path, and is then drawn in one piece.
 */
#include "engine/ui/ImageSource.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine::ui {

void ImageSource::load(const std::string& fileName) {
    file = fileName;
    fullPath = fileName.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(fileName);
    pixelSize = fullPath.empty() ? Size{} : imagePixelSize(fullPath);
    if (pixelSize.width <= 0 || pixelSize.height <= 0) {
        fullPath.clear(); // unreadable counts as missing
        // No name means no size; a name that failed still takes up room.
        pixelSize = fileName.empty() ? Size{} : Size{Sprite::kPlaceholderSize, Sprite::kPlaceholderSize};
    }
}

void drawImageBox(Renderer& r, const Affine& t, const ImageSource& img, const Rect& dst, bool scale9,
                  const Rect& capInsets, Color4B tint, bool grey) {
    if (img.empty() || dst.size.width <= 0 || dst.size.height <= 0) return;
    if (!scale9 || img.fullPath.empty()) {
        r.drawImage(t, img.fullPath, {}, dst, tint, grey, img.file);
        return;
    }
    const float iw = img.pixelSize.width, ih = img.pixelSize.height;
    Rect c = capInsets;
    // Without usable insets the image is cut into equal thirds.
    if (c.size.width <= 0 || c.size.height <= 0) c = {iw / 3, ih / 3, iw / 3, ih / 3};
    // Source edges (image pixels, y down): columns x0..x3, rows y0..y3.
    float sx[4] = {0, std::clamp(c.minX(), 0.f, iw), std::clamp(c.maxX(), 0.f, iw), iw};
    float sy[4] = {0, std::clamp(c.minY(), 0.f, ih), std::clamp(c.maxY(), 0.f, ih), ih};
    // Keeps the edges in order after clamping, so no piece gets a negative size.
    sx[2] = std::max(sx[2], sx[1]);
    sy[2] = std::max(sy[2], sy[1]);
    // Caps keep their size; when they do not fit they shrink together and the centre vanishes.
    auto fit = [](float lead, float trail, float room, float& dLead, float& dTrail) {
        float sum = lead + trail;
        // Caps of 30 and 10 in a room of 20 get k = 0.5 and become 15 and 5, leaving nothing for
        // the centre.
        float k = (sum > room && sum > 0) ? room / sum : 1.0f;
        dLead = lead * k;
        dTrail = trail * k;
    };
    const float W = dst.size.width, H = dst.size.height;
    float dl, dr, dtop, dbottom;
    fit(sx[1], iw - sx[2], W, dl, dr);
    fit(sy[1], ih - sy[2], H, dtop, dbottom);
    // Destination edges (node space, y up): columns left to right, rows top to bottom.
    float dx[4] = {0, dl, W - dr, W};
    float dy[4] = {H, H - dtop, dbottom, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // Row 0 is the top one and y points up here, so a piece's origin is its lower edge,
            // dy[row + 1].
            Rect d{dst.origin.x + dx[col], dst.origin.y + dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            // A cap of no width or a vanished centre leaves empty pieces.
            if (src.size.width <= 0 || src.size.height <= 0 || d.size.width <= 0 || d.size.height <= 0) continue;
            r.drawImage(t, img.fullPath, src, d, tint, grey, img.file);
        }
    }
}

} // namespace engine::ui
