/*
 * Draws a scene through SDL into a window and turns SDL events into engine input events. create()
 * brings up video, window, renderer and fonts in that order. Each frame then runs begin(), which
 * sets the design-to-frame transform and the clip stack, the draw calls, which map node
 * coordinates through that transform into frame pixels, and end(), which shows the result. Upright
 * rectangles are filled directly; other shapes, images and text go through quad() or geometry(),
 * which honour the clip state. Image and text textures stay cached between frames. Drawing needs a
 * begin() first, because end() empties the clip stack.
 */
#include "engine/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "SdlText.h"
#include "engine/DeveloperMode.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr SDL_Color kLetterbox{0, 0, 0, 255};
constexpr SDL_Color kDesignClear{22, 24, 32, 255};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The weights add up to 256, so the shift divides by their sum: white gives 65280 >> 8 = 255 and
// pure red 19635 >> 8 = 76.
uint8_t luminance(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
}

// Alpha is kept, so a greyed node fades just as a coloured one does.
Color4B greyed(Color4B c) {
    uint8_t y = luminance(c.r, c.g, c.b);
    return {y, y, y, c.a};
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

// Owns the raw SDL handles and is itself the Renderer that beginFrame() hands out. Each handle
// stays null until it is set up, which lets the destructor take down a half-finished create().
struct SdlBackend::Impl final : public Renderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Every frame is drawn into this texture and then copied to the window, so the
    // last presented frame can be read back at any time for a screenshot.
    SDL_Texture* target = nullptr;
    // Pixel size the target was made with; ensureTarget() compares it with the output to notice a
    // resize.
    int targetW = 0, targetH = 0;
    // Cleared for good by the first failure to create a target. Frames are then drawn straight to
    // the window and end() copies the pixels.
    bool targetsSupported = true;
    // Taken from the renderer's own flags, not from the options, since the software renderer is
    // also the fallback when no accelerated one can be made.
    bool software = false;
    std::vector<uint8_t> lastFrameCopy; // only without render targets: RGB24 of the last frame
    int copyW = 0, copyH = 0;
    // Lets shot() refuse while there is no finished picture: before the first frame, after a
    // resize and after a lost target.
    bool frameDrawn = false;

    // Pairs TTF_Quit() with a TTF_Init() that succeeded.
    bool ttfStarted = false;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<SdlTextMetrics> metrics;

    // --- frame state ---
    Affine designToFrame;
    // Each entry is already intersected with the one below, so back() alone is the rectangle in
    // force. The polygons beside them are not combined, so all of them have to be applied.
    std::vector<SDL_Rect> clips; // clips[0] is the design area
    // Beside each clip, the convex polygon it cuts in frame pixels (empty for a rectangle).
    std::vector<std::vector<SDL_FPoint>> polyClips;
    // Drawing must be stopped by this flag: applyClip() does not pass an empty rectangle to SDL,
    // so the scissor set earlier is still active.
    bool clipEmpty = false;
    bool polygonClipped() const {
        // The whole stack is searched, because a rectangle pushed inside a polygon is still
        // limited by that polygon.
        for (const auto& p : polyClips)
            if (!p.empty()) return true;
        return false;
    }

    // --- input ---
    std::vector<InputEvent> injected;
    // Pairs the touch events: one began per press, moves only while pressed, and an end only after
    // a began.
    bool mouseDown = false;

    // --- caches ---
    struct Image {
        // Null in a stored entry records a failed load, so the file is not tried again on each
        // draw.
        SDL_Texture* tex = nullptr;
        // Made by greyTexture() the first time the image is drawn grey.
        SDL_Texture* grey = nullptr;
        bool greyTried = false;
        bool opaque = false; // no alpha channel (a JPEG): drawn without blending when untinted
        int w = 0, h = 0;
    };
    // Entries stay until dropCaches(). The map keeps elements at fixed addresses, so a pointer
    // from image() survives later insertions.
    std::unordered_map<std::string, Image> images;

    struct TextTexture {
        // Repeated here so that an entry evicted from the end of the list can be found in
        // textIndex.
        std::string key;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    // create() replaces this with the option's value; addText() treats zero as one.
    size_t textCapacity = 256;
    std::list<TextTexture> textLru; // most recently drawn first
    // List iterators stay valid when nodes move or others are added, so the index needs no update
    // when findText() reorders the list.
    std::unordered_map<std::string, std::list<TextTexture>::iterator> textIndex;

    // The order matters: textures go before the renderer that made them, fonts before TTF_Quit(),
    // and the renderer before its window. It also runs when create() gives up halfway, hence the
    // null checks.
    ~Impl() override {
        dropCaches();
        if (target) SDL_DestroyTexture(target);
        metrics.reset();
        fonts.reset();
        if (ttfStarted) TTF_Quit();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Ends the life of every pointer that image(), findText() and addText() have returned. Each
    // picture or text line is built again the next time it is drawn.
    void dropCaches() {
        for (auto& [path, img] : images) {
            if (img.tex) SDL_DestroyTexture(img.tex);
            if (img.grey) SDL_DestroyTexture(img.grey);
        }
        images.clear();
        for (auto& t : textLru)
            if (t.tex) SDL_DestroyTexture(t.tex);
        textLru.clear();
        textIndex.clear();
    }

    // The renderer's output is in pixels and can be larger than the window's own size on a
    // high-density display. The window size serves only when SDL cannot tell.
    Size outputSize() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
        return {float(w), float(h)};
    }

    // --- geometry ---
    SDL_FPoint toFrame(const Affine& full, Vec2 p) const {
        // The transform passed in must already contain designToFrame; callers combine the two once
        // per draw and reuse the result for each point.
        Vec2 q = full.apply(p);
        return {q.x, q.y};
    }

    // Takes whole triangles, three indices each. Rectangle clips are left to SDL's scissor;
    // polygon clips are cut here on the CPU, since SDL has no scissor of that shape.
    void geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
        if (clipEmpty || nv == 0) return;
        if (!polygonClipped()) {
            SDL_RenderGeometry(renderer, tex, v, nv, idx, ni);
            return;
        }
        // Each triangle cut by every polygon of the clip stack, then drawn as a fan.
        std::vector<SDL_Vertex> out;
        std::vector<int> outIdx;
        for (int k = 0; k + 2 < ni; k += 3) {
            // A triangle cut by a convex polygon stays convex, so the result can go on to the next
            // polygon and be drawn as a fan at the end.
            std::vector<SDL_Vertex> poly = {v[idx[k]], v[idx[k + 1]], v[idx[k + 2]]};
            for (const auto& clip : polyClips)
                if (!clip.empty() && !poly.empty()) poly = cutByConvex(poly, clip);
            // Fewer than three corners means nothing with an area is left of this triangle.
            if (poly.size() < 3) continue;
            // The indices refer to the combined vertex list, so that all pieces go out in one
            // call. Five corners at base 10 give the triangles 10 11 12, 10 12 13 and 10 13 14.
            const int base = int(out.size());
            out.insert(out.end(), poly.begin(), poly.end());
            for (size_t i = 1; i + 1 < poly.size(); ++i) {
                outIdx.push_back(base);
                outIdx.push_back(base + int(i));
                outIdx.push_back(base + int(i + 1));
            }
        }
        if (!outIdx.empty())
            SDL_RenderGeometry(renderer, tex, out.data(), int(out.size()), outIdx.data(), int(outIdx.size()));
    }

    // Sutherland-Hodgman: the part of poly inside the convex polygon clip, colours and
    // texture coordinates interpolated along the cut edges.
    static std::vector<SDL_Vertex> cutByConvex(std::vector<SDL_Vertex> poly, const std::vector<SDL_FPoint>& clip) {
        // The clip's winding decides which side of an edge is inside.
        float area = 0;
        // Shoelace sum, twice the signed area. The corners (0,0), (10,0), (0,10) give 100; in
        // reverse order they give -100, and the sign then flips the side test.
        for (size_t i = 0; i < clip.size(); ++i) {
            const SDL_FPoint a = clip[i], b = clip[(i + 1) % clip.size()];
            area += a.x * b.y - b.x * a.y;
        }
        const float sign = area >= 0 ? 1.0f : -1.0f;
        auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
            auto mix = [t](float x, float y) { return x + (y - x) * t; };
            // The difference is taken as a float, so it may be negative: from 200 to 100 at t =
            // 0.25 gives 175.
            auto mixc = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(float(x) + (float(y) - float(x)) * t)); };
            return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                              {mixc(a.color.r, b.color.r), mixc(a.color.g, b.color.g), mixc(a.color.b, b.color.b),
                               mixc(a.color.a, b.color.a)},
                              {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
        };
        // One pass per clip edge, each working on what the previous pass left. It stops early once
        // nothing remains.
        for (size_t e = 0; e < clip.size() && !poly.empty(); ++e) {
            const SDL_FPoint a = clip[e], b = clip[(e + 1) % clip.size()];
            // Cross product of the edge with the vector to p: positive inside, zero on the edge,
            // and growing in proportion to the distance. That proportion is what makes the
            // crossing ratio below correct.
            auto side = [&](const SDL_Vertex& p) {
                return sign * ((b.x - a.x) * (p.position.y - a.y) - (b.y - a.y) * (p.position.x - a.x));
            };
            std::vector<SDL_Vertex> next;
            for (size_t i = 0; i < poly.size(); ++i) {
                const SDL_Vertex& cur = poly[i];
                // For the first corner this wraps to the last one, so the closing edge is cut as
                // well.
                const SDL_Vertex& prev = poly[(i + poly.size() - 1) % poly.size()];
                const float sc = side(cur), sp = side(prev);
                // A corner on the edge counts as inside. When the outline enters, the crossing
                // point goes in before the corner, which keeps the order of the outline. With sp =
                // -2 and sc = 6 the crossing lies at -2 / -8 = 0.25 of the way from prev to cur.
                if (sc >= 0) {
                    if (sp < 0) next.push_back(lerp(prev, cur, sp / (sp - sc)));
                    next.push_back(cur);
                } else if (sp >= 0) {
                    // The outline leaves, so only the crossing is kept. The two sides differ in
                    // sign in both cases, so the divisor cannot be zero.
                    next.push_back(lerp(prev, cur, sp / (sp - sc)));
                }
            }
            poly = std::move(next);
        }
        return poly;
    }

    // p runs counter-clockwise in node space from the node's bottom left.
    void quad(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
        // The cheap copy returns false when it does not fit, without having drawn anything, and
        // the quad then goes on as triangles.
        if (tex && uv && copyUpright(tex, p, uv, c)) return;
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {p[i], c, uv ? uv[i] : SDL_FPoint{0, 0}};
        // Both triangles share the diagonal from corner 0 to corner 2.
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        if (tex && software && turnedAxisAligned(p)) {
            // The software renderer draws two triangles that form an axis-aligned rectangle as a
            // plain copy and so drops a quarter turn of the texture; one triangle at a time it maps
            // them right.
            geometry(tex, v, 4, kIdx, 3);
            geometry(tex, v, 4, kIdx + 3, 3);
            return;
        }
        geometry(tex, v, 4, kIdx, 6);
    }

    // An upright, unturned picture (a background tile, a sprite, a line of text) is a plain
    // copy: far cheaper than two textured triangles, above all in the software renderer.
    bool copyUpright(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
        // A hundredth of a pixel of slack, so that rounding in the transforms does not push an
        // upright picture off the fast path.
        auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        // Corner 0 is the bottom left and frame y runs down, so it must have a larger y than
        // corner 3. Mirrored and turned quads fail here.
        const bool upright = same(p[0].y, p[1].y) && same(p[0].x, p[3].x) && same(p[1].x, p[2].x) &&
                             same(p[2].y, p[3].y) && p[1].x > p[0].x && p[3].y < p[0].y;
        // uv runs bottom left, bottom right, top right, top left: u growing rightwards, v downwards.
        const bool straight = uv[0].x < uv[1].x && uv[3].y < uv[0].y && same(uv[0].x, uv[3].x) &&
                              same(uv[1].x, uv[2].x) && same(uv[0].y, uv[1].y) && same(uv[2].y, uv[3].y);
        // A copy can be limited only by the scissor rectangle, not by a polygon.
        if (!upright || !straight || polygonClipped()) return false;
        // Reports the quad as handled, since there is nothing to draw and no need to try
        // triangles.
        if (clipEmpty) return true;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
        // Corner 3 holds the top left of the source. In a texture 256 wide, u from 0.25 to 0.5
        // becomes x = 64 and width 64.
        const SDL_Rect src{int(std::lround(uv[3].x * float(tw))), int(std::lround(uv[3].y * float(th))),
                           int(std::lround((uv[1].x - uv[3].x) * float(tw))),
                           int(std::lround((uv[1].y - uv[3].y) * float(th)))};
        // A source that rounds to less than one texel has no rectangle to copy, so it is left to
        // the triangle path.
        if (src.w <= 0 || src.h <= 0) return false;
        const SDL_FRect dst{p[3].x, p[3].y, p[1].x - p[0].x, p[0].y - p[3].y};
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyF(renderer, tex, &src, &dst);
        // The tint is a setting of the texture, which is cached and shared between draws, so it
        // goes back to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return true;
    }

    // An axis-aligned quad that is not upright: turned by quarter turns or mirrored.
    static bool turnedAxisAligned(const SDL_FPoint p[4]) {
        auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        // The first half matches a bottom edge that is still horizontal (mirrored or half-turned),
        // the second one that has become vertical. Corners 0, 1 and 3 at (0,0), (0,10) and (10,0)
        // are a quarter turn.
        bool aligned = (same(p[0].y, p[1].y) && same(p[0].x, p[3].x)) || (same(p[0].x, p[1].x) && same(p[0].y, p[3].y));
        if (!aligned) return false;
        bool upright = same(p[0].y, p[1].y) && p[1].x > p[0].x && p[3].y < p[0].y; // frame y runs down
        return !upright;
    }

    // A line as a thin quad in frame pixels: one design unit wide, never under a pixel.
    void lineFrame(SDL_FPoint a, SDL_FPoint b, float widthPx, SDL_Color c) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // A line without length has no direction, and the division below would be by zero.
        if (len <= 0) return;
        // The normal, scaled to half the width. From (0,0) to (10,0) at width 2 it is (0,1), so
        // the quad reaches from y = 1 to y = -1.
        float nx = -dy / len * widthPx / 2, ny = dx / len * widthPx / 2;
        SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        quad(nullptr, p, nullptr, c);
    }

    // The determinant is the factor by which areas grow, so its root is a mean length scale that
    // rotation does not change: scales of 2 and 8 give 4. The absolute value covers transforms
    // that flip an axis.
    static float pixelScale(const Affine& full) { return std::sqrt(std::abs(full.a * full.d - full.b * full.c)); }

    // This corner order is what the upright tests and the texture coordinates in drawImage() and
    // drawText() are matched to, so they must change together.
    void rectCorners(const Affine& full, const Rect& r, SDL_FPoint out[4]) const {
        // Counter-clockwise in node space from the bottom left.
        out[0] = toFrame(full, {r.minX(), r.minY()});
        out[1] = toFrame(full, {r.maxX(), r.minY()});
        out[2] = toFrame(full, {r.maxX(), r.maxY()});
        out[3] = toFrame(full, {r.minX(), r.maxY()});
    }

    // --- Renderer ---
    void drawRect(const Affine& t, const Rect& r, Color4B fill) override {
        SDL_FPoint p[4];
        rectCorners(designToFrame * t, r, p);
        auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        // The same test as in copyUpright(). Turned or mirrored rectangles, and those under a
        // polygon clip, take the triangle path below.
        if (!polygonClipped() && same(p[0].y, p[1].y) && same(p[0].x, p[3].x) && same(p[1].x, p[2].x) &&
            same(p[2].y, p[3].y) && p[1].x > p[0].x && p[3].y < p[0].y) {
            // An upright rectangle is a fill, and an opaque fill needs no blending.
            if (clipEmpty) return;
            const SDL_FRect box{p[3].x, p[3].y, p[1].x - p[0].x, p[0].y - p[3].y};
            SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
            if (fill.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &box);
            // Geometry without a texture blends by this renderer setting, so leaving it off would
            // make later translucent shapes opaque.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        quad(nullptr, p, nullptr, toSdl(fill));
    }

    void drawRectOutline(const Affine& t, const Rect& r, Color4B line) override {
        Affine full = designToFrame * t;
        SDL_FPoint p[4];
        rectCorners(full, r, p);
        float w = std::max(1.0f, pixelScale(full));
        // Each side is a quad of its own; the modulo joins the last corner to the first.
        for (int i = 0; i < 4; ++i)
            lineFrame(p[i], p[(i + 1) % 4], w, toSdl(line));
    }

    void drawPolygon(const Affine& t, const std::vector<Vec2>& pts, Color4B fill) override {
        // Also keeps the unsigned size() - 2 below from wrapping round.
        if (pts.size() < 3) return;
        Affine full = designToFrame * t;
        std::vector<SDL_Vertex> v(pts.size());
        for (size_t i = 0; i < pts.size(); ++i)
            v[i] = {toFrame(full, pts[i]), toSdl(fill), {0, 0}};
        std::vector<int> idx;
        idx.reserve((pts.size() - 2) * 3);
        // A fan around the first point, which fills a convex outline exactly: five points give 0 1
        // 2, 0 2 3 and 0 3 4.
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(int(i));
            idx.push_back(int(i + 1));
        }
        geometry(nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
    }

    void drawLine(const Affine& t, Vec2 a, Vec2 b, Color4B c) override {
        Affine full = designToFrame * t;
        lineFrame(toFrame(full, a), toFrame(full, b), std::max(1.0f, pixelScale(full)), toSdl(c));
    }

    Image* image(const std::string& fullPath) {
        // The empty entry goes in before the load, so a failure is remembered and logged once
        // rather than on each frame.
        auto [it, inserted] = images.try_emplace(fullPath);
        if (!inserted) return it->second.tex ? &it->second : nullptr;
        SurfacePtr loaded(IMG_Load(fullPath.c_str()));
        if (!loaded) {
            logInfo("image %s cannot be read: %s", fullPath.c_str(), IMG_GetError());
            return nullptr;
        }
        it->second.tex = SDL_CreateTextureFromSurface(renderer, loaded.get());
        if (!it->second.tex) return nullptr;
        SDL_SetTextureBlendMode(it->second.tex, SDL_BLENDMODE_BLEND);
        // Palette images report no alpha channel but can still have transparent entries, so they
        // do not count as opaque.
        it->second.opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette;
        it->second.w = loaded->w;
        it->second.h = loaded->h;
        return &it->second;
    }

    SDL_Texture* greyTexture(const std::string& fullPath, Image& img) {
        // After the first attempt the answer is fixed, whether a texture or null; null makes
        // drawImage() show the placeholder.
        if (img.greyTried) return img.grey;
        img.greyTried = true;
        // The file is read a second time, because image() keeps only the texture and not the
        // pixels.
        SurfacePtr loaded(IMG_Load(fullPath.c_str()));
        if (!loaded) return nullptr;
        // This format puts the bytes in the order r, g, b, a on any machine, so the loop can index
        // them directly and leave alpha alone.
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) return nullptr;
        SDL_LockSurface(rgba.get());
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by the pitch, which may be larger than four bytes times the width.
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                uint8_t* px = row + x * 4;
                px[0] = px[1] = px[2] = luminance(px[0], px[1], px[2]);
            }
        }
        SDL_UnlockSurface(rgba.get());
        img.grey = SDL_CreateTextureFromSurface(renderer, rgba.get());
        if (img.grey) SDL_SetTextureBlendMode(img.grey, SDL_BLENDMODE_BLEND);
        return img.grey;
    }

    void drawImage(const Affine& t, const std::string& fullPath, const Rect& src, const Rect& dst, Color4B tint,
                   bool grey, const std::string& placeholderLabel) override {
        // An empty path skips the cache and the log and goes straight to the placeholder.
        Image* img = fullPath.empty() ? nullptr : image(fullPath);
        SDL_Texture* tex = img ? (grey ? greyTexture(fullPath, *img) : img->tex) : nullptr;
        if (!tex) {
            drawPlaceholder(t, dst, tint, grey, placeholderLabel);
            return;
        }
        Rect s = src;
        // A source without an area stands for the whole image. The source is measured in image
        // pixels.
        if (s.size.width <= 0 || s.size.height <= 0) s = {0, 0, float(img->w), float(img->h)};
        // For an image 200 pixels wide, a source from x = 50 with width 100 gives u from 0.25 to
        // 0.75.
        float u0 = s.minX() / float(img->w), u1 = s.maxX() / float(img->w);
        float v0 = s.minY() / float(img->h), v1 = s.maxY() / float(img->h); // image rows run top down
        SDL_FPoint p[4];
        rectCorners(designToFrame * t, dst, p);
        // In step with the corners from rectCorners(): the bottom ones get the larger v, since v
        // grows downwards.
        SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        // An opaque picture drawn at full opacity needs no blending, which is most of a frame's
        // pixels (the backgrounds) and the dearest part of blending in software.
        SDL_SetTextureBlendMode(tex, img->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The tint is greyed as well, or a coloured tint would bring colour back into the grey
        // texture.
        quad(tex, p, uv, toSdl(grey ? greyed(tint) : tint));
    }

    void drawPlaceholder(const Affine& t, const Rect& dst, Color4B tint, bool grey, const std::string& label) {
        // A tint of 255 leaves the base as it is and zero turns it black; 150 under 128 becomes
        // 75.
        auto mod = [&](uint8_t base, uint8_t k) { return static_cast<uint8_t>(base * k / 255); };
        Color4B fill{mod(150, tint.r), mod(96, tint.g), mod(168, tint.b), tint.a};
        Color4B edge{mod(232, tint.r), mod(204, tint.g), mod(240, tint.b), tint.a};
        if (grey) {
            fill = greyed(fill);
            edge = greyed(edge);
        }
        drawRect(t, dst, fill);
        drawRectOutline(t, dst, edge);
        // A file name is for the developer, not for the player.
        if (label.empty() || !isDeveloperMode() || dst.size.width <= 4 || dst.size.height <= 4) return;
        TextStyle st;
        // 18 percent of the height within limits: a box 60 high gets 10.8, one 200 high gets 16.
        st.fontSize = std::clamp(dst.size.height * 0.18f, 8.0f, 16.0f);
        st.color = {255, 255, 255, tint.a};
        st.align = TextStyle::Align::Center;
        float wrap = dst.size.width - 4;
        // The wrapped height has to be known before the label can be centred vertically.
        Size sz = metrics->measure(label, st, wrap);
        // In a box 100 high, a text 20 high starts at 60 - 20 = 40 above the bottom, which leaves
        // 40 above it too.
        Rect box{dst.minX() + 2, dst.minY() + (dst.size.height + sz.height) / 2 - sz.height, wrap, sz.height};
        drawText(t, label, st, box, wrap, grey);
    }

    void drawText(const Affine& t, const std::string& utf8, const TextStyle& style, const Rect& box, float wrapWidth,
                  bool grey) override {
        // Tested before anything is rendered, so hidden text costs no texture and pushes nothing
        // out of the cache.
        if (utf8.empty() || clipEmpty || style.fontSize <= 0) return;
        Affine full = designToFrame * t;
        float scale = pixelScale(full);
        if (scale <= 0) return;
        Color4B color = grey ? greyed(style.color) : style.color;
        if (color.a == 0) return;
        // The resolved path goes into the key, so style names that resolve to the same file share
        // their textures.
        const std::string fontPath = fonts->resolve(style.fontName);
        // Two sizes are in play: this one decides where lines break, px below how large the glyphs
        // are rendered.
        const int pt = pointSize(style.fontSize);
        // Glyphs are rendered at the frame's pixel size so that they stay sharp.
        const int px = std::max(1, int(std::lround(style.fontSize * scale)));
        // Based on the rounded px rather than on scale, so the texture maps back to the right node
        // size. Font size 20 at scale 1.33 gives px 27 and k 1.35.
        const float k = float(px) / style.fontSize; // frame pixels per node unit
        const int outlinePx =
            style.outline && style.outlineSize > 0 ? std::max(1, int(std::lround(style.outlineSize * k))) : 0;
        const Color4B outline = grey ? greyed(style.outlineColor) : style.outlineColor;
        // Holds what affects the line breaks or the rendered pixels. The text's own alpha is left
        // out because it is applied when drawing, while the outline's alpha is rendered in. A new
        // style setting that changes the picture belongs here too, or old textures would be reused
        // for it.
        char params[160];
        std::snprintf(params, sizeof params, "|%d|%.3f|%d|%02x%02x%02x|%d|%02x%02x%02x%02x|%d", pt, double(wrapWidth),
                      px, color.r, color.g, color.b, outlinePx, outline.r, outline.g, outline.b, outline.a,
                      int(style.align));
        // The control character marks where the text ends, so that its last characters cannot be
        // mistaken for the start of the font path.
        std::string key = utf8 + '\x1f' + fontPath + params;
        const TextTexture* tt = findText(key);
        if (!tt) {
            TTF_Font* layoutFont = fonts->get(fontPath, pt, 0);
            if (!layoutFont) {
                drawTextBoxes(t, utf8, style, box, wrapWidth, color);
                return;
            }
            // Lines break at design size, exactly as the metrics measured them.
            std::vector<std::string> lines = breakLines(layoutFont, utf8, wrapWidth);
            std::string joined;
            // The breaks found at design size are fixed as newlines, so the renderer repeats them
            // instead of finding its own at pixel size.
            for (size_t i = 0; i < lines.size(); ++i) {
                if (i) joined += '\n';
                joined += lines[i];
            }
            // Stays null for text made only of line breaks; addText() then stores an entry without
            // a texture.
            SurfacePtr surf;
            if (joined.find_first_not_of('\n') != std::string::npos)
                surf = renderText(joined, fontPath, px, color, outlinePx, outline, style.align);
            tt = addText(std::move(key), std::move(surf));
        }
        if (!tt->tex) return;
        // The outline's margin in node units. It is taken off both sides, so that the letters and
        // not the outline are aligned. With k = 2, an outline of 4 and a texture 108 wide, o is 2
        // and the block 50; centred in a box 100 wide, the picture starts at 23 and the letters at
        // 25.
        float o = float(outlinePx) / k;
        float w = float(tt->w) / k, h = float(tt->h) / k;
        float blockW = w - 2 * o;
        float x = box.minX();
        if (style.align == TextStyle::Align::Center) x = box.minX() + (box.size.width - blockW) / 2;
        if (style.align == TextStyle::Align::Right) x = box.maxX() - blockW;
        // The text hangs from the top of the box, with the outline standing above it by o. The box
        // height does not limit it.
        Rect dst{x - o, box.maxY() + o - h, w, h};
        SDL_FPoint p[4];
        rectCorners(full, dst, p);
        static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // The colours are already in the texture, so the vertices are white and carry only the
        // alpha, which fades letters and outline together.
        quad(tt->tex, p, kUv, {255, 255, 255, color.a});
    }

    // Without any font: one box per character, laid out as the fixed metrics would.
    void drawTextBoxes(const Affine& t, const std::string& utf8, const TextStyle& style, const Rect& box,
                       float wrapWidth, Color4B color) {
        const float fs = style.fontSize;
        float x = 0, y = 0;
        // Works on code points rather than bytes, so a character of several bytes gets one box.
        forEachCodePoint(utf8, [&](uint32_t cp, std::string_view) {
            if (cp == '\n') {
                x = 0;
                y += fs;
                return;
            }
            // ASCII takes half the font size and other characters all of it: 10 and 20 at size 20.
            float w = cp < 0x80 ? fs * 0.5f : fs;
            // With a wrap width of 45 and ASCII at 10 each, the fifth character would reach 50 and
            // moves down. The test on x keeps a character wider than the limit from leaving an
            // empty line before it.
            if (wrapWidth > 0 && x > 0 && x + w > wrapWidth) {
                x = 0;
                y += fs;
            }
            if (cp != ' ')
                drawRectOutline(t, {box.minX() + x + w * 0.1f, box.maxY() - y - fs * 0.9f, w * 0.8f, fs * 0.8f}, color);
            x += w;
        });
    }

    // A hit moves to the front, which keeps it from being evicted soon. Null means not cached; an
    // entry with a null texture means there is nothing to draw.
    const TextTexture* findText(const std::string& key) {
        auto it = textIndex.find(key);
        if (it == textIndex.end()) return nullptr;
        textLru.splice(textLru.begin(), textLru, it->second);
        return &*it->second;
    }

    // Kept even without a texture (nothing to draw), so that the work is not redone every frame.
    const TextTexture* addText(std::string key, SurfacePtr surf) {
        // The pixels are copied into the texture, so the surface can be freed when this returns.
        SDL_Texture* tex = surf ? SDL_CreateTextureFromSurface(renderer, surf.get()) : nullptr;
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // The key is copied here and moved on the next line; the other way round, the list would
        // store an emptied key.
        textLru.push_front({key, tex, tex ? surf->w : 0, tex ? surf->h : 0});
        textIndex[std::move(key)] = textLru.begin();
        // Evicts what was drawn longest ago. At least one entry remains, so the one just added,
        // and returned below, is not removed.
        while (textLru.size() > std::max<size_t>(1, textCapacity)) {
            if (textLru.back().tex) SDL_DestroyTexture(textLru.back().tex);
            // Comes before pop_back(), because the key belongs to the node being removed.
            textIndex.erase(textLru.back().key);
            textLru.pop_back();
        }
        return &textLru.front();
    }

    // Gives null when the plain font is missing or the text cannot be rendered, and plain letters
    // when only the outline fails. The alignment affects lines within the block; drawText() places
    // the block itself.
    SurfacePtr renderText(const std::string& text, const std::string& fontPath, int px, Color4B color, int outlinePx,
                          Color4B outline, TextStyle::Align align) {
        int wrapAlign = align == TextStyle::Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                        : align == TextStyle::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT;
        TTF_Font* font = fonts->get(fontPath, px, 0);
        if (!font) return nullptr;
        // Alignment is a setting of the font, not an argument of the render call, so it is set
        // before each use.
        TTF_SetFontWrappedAlign(font, wrapAlign);
        // The colour's alpha goes on the vertices, so fading text reuses its texture.
        SurfacePtr inner(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {color.r, color.g, color.b, 255}, 0));
        if (!inner || outlinePx == 0) return inner;
        TTF_Font* outlined = fonts->get(fontPath, px, outlinePx);
        if (!outlined) return inner;
        TTF_SetFontWrappedAlign(outlined, wrapAlign);
        SurfacePtr outer(TTF_RenderUTF8_Blended_Wrapped(outlined, text.c_str(), toSdl(outline), 0));
        if (!outer) return inner;
        // With blending, the soft edges of the letters mix with the outline beneath instead of
        // cutting holes into it.
        SDL_SetSurfaceBlendMode(inner.get(), SDL_BLENDMODE_BLEND);
        // The outlined picture extends by the outline width on every side, so the letters move
        // right and down by it: an outline of 3 puts them at (3,3).
        SDL_Rect at{outlinePx, outlinePx, inner->w, inner->h};
        SDL_BlitSurface(inner.get(), nullptr, outer.get(), &at);
        return outer;
    }

    void pushClip(const Affine& t, const Rect& r) override {
        SDL_FPoint p[4];
        rectCorners(designToFrame * t, r, p);
        // Finds the upright box around the four corners, so a turned rectangle clips to its
        // bounding box.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // Rounds outwards so that partly covered pixels stay visible: 10.2 to 19.5 becomes 10 to
        // 20.
        SDL_Rect box{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
        box.w = int(std::ceil(x1)) - box.x;
        box.h = int(std::ceil(y1)) - box.y;
        SDL_Rect inter{0, 0, 0, 0};
        // Without an overlap an empty rectangle is pushed all the same, so that the matching
        // popClip() removes the right entry.
        if (!SDL_IntersectRect(&clips.back(), &box, &inter)) inter = {0, 0, 0, 0};
        clips.push_back(inter);
        // Keeps both stacks equally long. An empty polygon means the rectangle alone applies;
        // pushClipPolygon() fills it in afterwards.
        polyClips.emplace_back();
        applyClip();
    }

    void pushClipPolygon(const Affine& t, const std::vector<Vec2>& pts) override {
        Renderer::pushClipPolygon(t, pts); // the bounding box, as a rectangle clip
        // Fewer than three points enclose nothing to cut by, so the base call's clip stands alone.
        if (pts.size() < 3) return;
        const Affine full = designToFrame * t;
        std::vector<SDL_FPoint> frame;
        frame.reserve(pts.size());
        for (const Vec2& p : pts) frame.push_back(toFrame(full, p));
        // Has to come after the base call, since it fills in the entry pushed there.
        polyClips.back() = std::move(frame);
    }

    void popClip() override {
        // The design area at the bottom stays, so one pop too many cannot open the letterbox or
        // empty the stack.
        if (clips.size() > 1) {
            clips.pop_back();
            polyClips.pop_back();
        }
        applyClip();
    }

    // Must follow each change to clips, so that the flag and SDL's scissor match the top entry.
    void applyClip() {
        const SDL_Rect& c = clips.back();
        clipEmpty = c.w <= 0 || c.h <= 0;
        if (!clipEmpty) SDL_RenderSetClipRect(renderer, &c);
    }

    // --- frames ---
    void ensureTarget() {
        if (!targetsSupported) return;
        Size out = outputSize();
        int w = int(out.width), h = int(out.height);
        if (target && w == targetW && h == targetH) return;
        if (target) SDL_DestroyTexture(target);
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW = w;
        targetH = h;
        // A new texture holds no frame yet, so a screenshot has to wait for the next end().
        frameDrawn = false;
        if (!target) {
            logInfo("SdlBackend: no render target (%s); frames are copied for screenshots", SDL_GetError());
            targetsSupported = false;
        } else {
            // The finished frame replaces the window's content instead of being mixed with it.
            SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        }
    }

    void begin(const Affine& d2f, const Rect& viewport) {
        ensureTarget();
        // A null target means the window itself, which is the path without target support.
        SDL_SetRenderTarget(renderer, target);
        // A leftover scissor would cut the background fill below.
        SDL_RenderSetClipRect(renderer, nullptr);
        designToFrame = d2f;
        // Rounded to whole pixels, because this rectangle also becomes the bottom clip.
        SDL_Rect vp{int(std::lround(viewport.minX())), int(std::lround(viewport.minY())),
                    int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))};
        // The letterbox only where the design leaves some; the design area is filled without
        // blending (the software renderer would otherwise blend every pixel of it).
        Size out = outputSize();
        // True when any side is left uncovered. A viewport 562 wide at x = 219 in an output 1000
        // wide leaves bars on both sides; one that covers the output skips the clear.
        if (vp.x > 0 || vp.y > 0 || vp.x + vp.w < int(out.width) || vp.y + vp.h < int(out.height)) {
            SDL_SetRenderDrawColor(renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
            SDL_RenderClear(renderer);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, kDesignClear.r, kDesignClear.g, kDesignClear.b, kDesignClear.a);
        SDL_RenderFillRect(renderer, &vp);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // Nothing of the scene reaches the letterbox.
        clips.assign(1, vp);
        // One empty polygon to go with the design area.
        polyClips.assign(1, {});
        applyClip();
    }

    void end() {
        // The copy below must reach the whole window, letterbox included.
        SDL_RenderSetClipRect(renderer, nullptr);
        clips.clear();
        polyClips.clear();
        clipEmpty = false;
        if (target) {
            // The target can be copied from only once it is no longer being drawn to.
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        } else {
            Size out = outputSize();
            copyW = int(out.width);
            copyH = int(out.height);
            lastFrameCopy.resize(size_t(copyW) * size_t(copyH) * 3);
            // Read before presenting, since the back buffer's content is not defined afterwards.
            // Rows are packed at three bytes a pixel. If this fails the copy is emptied, which
            // shot() reports.
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, lastFrameCopy.data(), copyW * 3) != 0)
                lastFrameCopy.clear();
        }
        SDL_RenderPresent(renderer);
        frameDrawn = true;
    }

    bool shot(const std::string& path, std::string* error) {
        auto fail = [&](std::string why) {
            if (error) *error = std::move(why);
            return false;
        };
        // Without this check the target might hold undefined pixels.
        if (!frameDrawn) return fail("no frame has been drawn yet");
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        if (target) {
            w = targetW;
            h = targetH;
            pixels.resize(size_t(w) * size_t(h) * 3);
            // Reading works on the current target, so the texture is bound for a moment and the
            // window restored before the result is checked.
            SDL_SetRenderTarget(renderer, target);
            int rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3);
            SDL_SetRenderTarget(renderer, nullptr);
            if (rc != 0) return fail(std::string("cannot read the frame back: ") + SDL_GetError());
        } else {
            if (lastFrameCopy.empty()) return fail("the last frame could not be read back");
            pixels = lastFrameCopy;
            w = copyW;
            h = copyH;
        }
        // The surface uses the vector's memory without copying it. The vector is declared first
        // and so outlives it.
        SurfacePtr surf(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24));
        if (!surf) return fail(std::string("cannot wrap the frame: ") + SDL_GetError());
        if (IMG_SavePNG(surf.get(), path.c_str()) != 0) return fail("cannot write " + path + ": " + IMG_GetError());
        return true;
    }

    // --- input ---
    Vec2 windowToDesign(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Size out = outputSize();
        // Mouse positions are in window units and the frame is in pixels: a window 400 wide with
        // an output of 800 turns x = 100 into 200. A window size of zero falls back to a factor of
        // one.
        float sx = ww > 0 ? out.width / float(ww) : 1.0f, sy = wh > 0 ? out.height / float(wh) : 1.0f;
        return Director::getInstance().frameToDesign({float(x) * sx, float(y) * sy});
    }

    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                out.push_back({InputEvent::Kind::Quit, {}, 0, {}});
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A second press without a release between is ignored, so touches do not nest.
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                    mouseDown = true;
                    out.push_back({InputEvent::Kind::TouchBegan, windowToDesign(e.button.x, e.button.y), 0, {}});
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown)
                    out.push_back({InputEvent::Kind::TouchMoved, windowToDesign(e.motion.x, e.motion.y), 0, {}});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    out.push_back({InputEvent::Kind::TouchEnded, windowToDesign(e.button.x, e.button.y), 0, {}});
                }
                break;
            case SDL_KEYUP:
                // The Escape key and a device's back button both act as Back, on release.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    out.push_back({InputEvent::Kind::KeyReleased, {}, 0, KeyCode::Back});
                break;
            // A device reset loses all textures, so the caches go first and the target follows in
            // the next case.
            case SDL_RENDER_DEVICE_RESET:
                dropCaches();
                [[fallthrough]];
            case SDL_RENDER_TARGETS_RESET:
                if (target) SDL_DestroyTexture(target);
                // The next begin() makes a new one through ensureTarget().
                target = nullptr;
                frameDrawn = false;
                break;
            default:
                break;
            }
        }
        // Injected events come after the real ones and are delivered once. They do not touch
        // mouseDown.
        out.insert(out.end(), injected.begin(), injected.end());
        injected.clear();
        return out;
    }
};

std::shared_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* reason) {
    auto fail = [&](std::string why) -> std::shared_ptr<SdlBackend> {
        if (reason) *reason = std::move(why);
        return nullptr;
    };
    // Fails before Impl exists, so its destructor does not shut down a subsystem that never
    // started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a display: ") + SDL_GetError());
    auto impl = std::make_unique<Impl>(); // from here on its destructor undoes what was set up
    // Without a display SDL falls back to drivers that show nothing; that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A driver without a display is accepted when the environment names one, as for a run without
    // a screen.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked))
        return fail("cannot open a display: no X11 or Wayland display (SDL found only '" + driver + "')");
    impl->textCapacity = options.textCacheCapacity;
    // SDL reads this when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    int w = int(options.windowSize.width), h = int(options.windowSize.height);
    // Without a usable size the window is made 9:16 at 90 percent of the display's usable height:
    // 1080 gives 972 by 546. On a display only 500 wide it becomes 500 by 888.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = {0, 0, 720, 1280};
        h = std::max(320, int(float(usable.h) * 0.9f));
        w = h * 9 / 16;
        if (w > usable.w && usable.w > 0) { // a very narrow display: fit the width instead
            w = usable.w;
            h = w * 16 / 9;
        }
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    if (!options.softwareRenderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    // Reached when software drawing was asked for and also when no accelerated renderer could be
    // made.
    if (!impl->renderer) {
        // Draw straight into the window's own pixels rather than probing for GL to show them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    // The normal state for drawing, which drawRect() and begin() return to after an opaque fill.
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    // A failure here does not stop create(); text is then drawn as boxes.
    if (TTF_Init() == 0) {
        impl->ttfStarted = true;
    } else {
        logInfo("SdlBackend: SDL_ttf did not start (%s); text draws as boxes", TTF_GetError());
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    impl->fonts = std::make_unique<FontCache>(impl->ttfStarted,
                                              options.defaultFont.empty() ? VELMORA_DEFAULT_FONT : options.defaultFont);
    // Made from the font cache, which is why the destructor resets it before the fonts.
    impl->metrics = std::make_unique<SdlTextMetrics>(*impl->fonts);
    return std::shared_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs for deleting it.
SdlBackend::~SdlBackend() = default;

Size SdlBackend::frameSize() const {
    return impl_->outputSize();
}
std::vector<InputEvent> SdlBackend::pollEvents() {
    return impl_->poll();
}
// The returned reference is the backend's own Impl, so it must not outlive the backend, and it is
// ready for drawing only until endFrame().
Renderer& SdlBackend::beginFrame(const Affine& designToFrame, const Rect& viewport) {
    impl_->begin(designToFrame, viewport);
    return *impl_;
}
void SdlBackend::endFrame() {
    impl_->end();
}
TextMetrics& SdlBackend::textMetrics() {
    return *impl_->metrics;
}
bool SdlBackend::screenshot(const std::string& pngPath, std::string* error) {
    return impl_->shot(pngPath, error);
}
// Waits in a queue until the next pollEvents(). The position is passed on unchanged, so it must
// already be in design coordinates.
void SdlBackend::injectEvent(const InputEvent& event) {
    impl_->injected.push_back(event);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return {};
    return info.name ? info.name : "";
}
// Also counts entries that have no texture.
size_t SdlBackend::textCacheSize() const {
    return impl_->textLru.size();
}
bool SdlBackend::hasFont() const {
    return impl_->fonts->defaultAvailable();
}

} // namespace engine
