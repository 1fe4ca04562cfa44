#pragma once
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct TextStyle {
    std::string fontName; // a font file; empty for the default CJK font
    float fontSize = 24;
    Color4B color{255, 255, 255, 255};
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineSize = 0;
    enum class Align { Left, Center, Right } align = Align::Left;
};

// Measures text as the back end will draw it. The headless back end uses fixed
// metrics so that sizes are predictable in tests.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // maxWidth <= 0: no wrapping (explicit newlines still break lines).
    virtual Size measure(const std::string& utf8, const TextStyle& style, float maxWidth) = 0;
};

// Fixed metrics: an ASCII code point is half the font size wide, any other a full
// font size; a line is the font size tall.
class FixedTextMetrics : public TextMetrics {
public:
    Size measure(const std::string& utf8, const TextStyle& style, float maxWidth) override;
};

// What nodes draw with. Coordinates given to it are node space; the transform
// maps them to design space (y up, 720 x 1280).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawRect(const Affine& t, const Rect& r, Color4B fill) = 0;
    virtual void drawRectOutline(const Affine& t, const Rect& r, Color4B line) = 0;
    virtual void drawPolygon(const Affine& t, const std::vector<Vec2>& pts, Color4B fill) = 0;
    virtual void drawLine(const Affine& t, Vec2 a, Vec2 b, Color4B c) = 0;
    // An image file (full path; empty or unreadable = a placeholder quad with the label text).
    // src in image pixels (empty size = the whole image), drawn into dst in node space.
    virtual void drawImage(const Affine& t, const std::string& fullPath, const Rect& src, const Rect& dst,
                           Color4B tint, bool grey, const std::string& placeholderLabel) = 0;
    virtual void drawText(const Affine& t, const std::string& utf8, const TextStyle& style, const Rect& box,
                          float wrapWidth, bool grey) = 0;
    // An image whose colour and alpha are multiplied by a mask image's alpha: the
    // image's src part goes into imageDst, the whole mask into maskDst, and nothing shows outside
    // maskDst. Back ends that cannot mask keep this default, which draws the image cut to maskDst.
    virtual void drawImageMasked(const Affine& t, const std::string& imageFullPath, const Rect& src,
                                 const Rect& imageDst, const std::string& maskFullPath, const Rect& maskDst,
                                 Color4B tint, bool grey, const std::string& placeholderLabel) {
        // A back end that cannot blend by the mask's alpha still keeps the image inside the mask's box:
        // a picture larger than its mask (a portrait on a card) never spills over what lies beside it.
        (void)maskFullPath;
        pushClip(t, maskDst);
        drawImage(t, imageFullPath, src, imageDst, tint, grey, placeholderLabel);
        popClip();
    }
    virtual void pushClip(const Affine& t, const Rect& r) = 0;
    // Clips what follows to a filled convex polygon in node space (within the clip already set),
    // until the matching popClip. Back ends that cannot cut polygons keep this default, which
    // clips to the polygon's bounding box.
    virtual void pushClipPolygon(const Affine& t, const std::vector<Vec2>& pts);
    virtual void popClip() = 0;
};

// Draws nothing; counts calls (for benchmarks and tests).
class NullRenderer : public Renderer {
public:
    void drawRect(const Affine&, const Rect&, Color4B) override { ++calls; }
    void drawRectOutline(const Affine&, const Rect&, Color4B) override { ++calls; }
    void drawPolygon(const Affine&, const std::vector<Vec2>&, Color4B) override { ++calls; }
    void drawLine(const Affine&, Vec2, Vec2, Color4B) override { ++calls; }
    void drawImage(const Affine&, const std::string&, const Rect&, const Rect&, Color4B, bool,
                   const std::string&) override { ++calls; }
    void drawText(const Affine&, const std::string&, const TextStyle&, const Rect&, float, bool) override { ++calls; }
    void drawImageMasked(const Affine&, const std::string&, const Rect&, const Rect&, const std::string&,
                         const Rect&, Color4B, bool, const std::string&) override {
        ++calls;
        ++maskedCalls;
    }
    void pushClip(const Affine&, const Rect&) override { ++calls; }
    void pushClipPolygon(const Affine&, const std::vector<Vec2>&) override {
        ++calls;
        ++polygonClips;
    }
    void popClip() override { ++calls; }
    size_t calls = 0;
    size_t maskedCalls = 0;
    size_t polygonClips = 0;
};

// Size in pixels of an image file, read once and cached; {0,0} when it cannot be read.
Size imagePixelSize(const std::string& fullPath);
// Forgets every cached image fact, so files changed on disk are read again.
void purgeCachedImages();

} // namespace engine
