/*
 * Provides renderer helpers that do not depend on how drawing is done: a text size estimate that
 * needs no font, a locked cache of image pixel sizes, and a polygon clip reduced to its bounding
 * rectangle.
 */
#include "engine/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
// Splits UTF-8 into code points well enough for measuring (invalid bytes count as one).
template <class F> void forEachCodePoint(const std::string& s, F f) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 starts with the bits 110, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and counts as one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string is taken one byte at a time, so the index
        // cannot run past the end.
        if (i + len > s.size()) len = 1;
        f(c, len);
        i += len;
    }
}
} // namespace

Size FixedTextMetrics::measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
    const float fs = style.fontSize;
    float lineW = 0, widest = 0;
    int lines = utf8.empty() ? 0 : 1;
    forEachCodePoint(utf8, [&](unsigned char c, size_t len) {
        if (c == '\n') {
            widest = std::max(widest, lineW);
            lineW = 0;
            ++lines;
            return;
        }
        // One-byte characters are half the font size wide and longer ones a full size: at size 20,
        // a letter and a three-byte character give 10 + 20 = 30.
        float w = (len == 1) ? fs * 0.5f : fs;
        // Wraps between any two characters, not at words. The lineW > 0 test keeps a character
        // wider than maxWidth from leaving an empty line before it.
        if (maxWidth > 0 && lineW > 0 && lineW + w > maxWidth) {
            widest = std::max(widest, lineW);
            lineW = 0;
            ++lines;
        }
        lineW += w;
    });
    widest = std::max(widest, lineW);
    return {widest, float(lines) * fs};
}

namespace {
std::mutex g_imageCacheMutex;
std::unordered_map<std::string, Size> g_imageSizeCache;
} // namespace

Size imagePixelSize(const std::string& fullPath) {
    if (fullPath.empty()) return {};
    std::lock_guard lock(g_imageCacheMutex);
    auto& cache = g_imageSizeCache;
    if (auto it = cache.find(fullPath); it != cache.end()) return it->second;
    Size s;
    if (SDL_Surface* surf = IMG_Load(fullPath.c_str())) {
        s = {float(surf->w), float(surf->h)};
        SDL_FreeSurface(surf);
    }
    // Failed loads are cached as a zero size too, so a missing file is not tried again until
    // purgeCachedImages().
    cache[fullPath] = s;
    return s;
}

void purgeCachedImages() {
    std::lock_guard lock(g_imageCacheMutex);
    g_imageSizeCache.clear();
}

} // namespace engine

namespace engine {

void Renderer::pushClipPolygon(const Affine& t, const std::vector<Vec2>& pts) {
    // Fewer than three points enclose nothing. An empty clip is still pushed, so that the caller's
    // popClip() has its match.
    if (pts.size() < 3) {
        pushClip(t, {0, 0, 0, 0});
        return;
    }
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    pushClip(t, {x0, y0, x1 - x0, y1 - y0});
}

} // namespace engine
