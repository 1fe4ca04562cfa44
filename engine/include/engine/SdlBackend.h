#pragma once
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace engine {

struct SdlBackendOptions {
    // Window size in screen units; zero picks a 9:16 window that fits the display.
    Size windowSize{0, 0};
    std::string title = "Velmora";
    // Skips the accelerated renderer (pixel-exact results under a virtual display).
    bool softwareRenderer = false;
    // Most glyph textures kept; the least recently drawn go first.
    size_t textCacheCapacity = 256;
    // The font for text without a font of its own; empty: the build's CJK font.
    std::string defaultFont;
};

// A window drawn with SDL_Renderer: the design area letterboxed on black,
// images through SDL_image, text through SDL_ttf in the CJK font, the mouse as
// a single touch, Escape and the Android back key as the back key.
//
// SDL is owned by this object: one SdlBackend at a time.
class SdlBackend : public Backend {
public:
    // Nullptr with the reason when no window can be opened (no display).
    static std::shared_ptr<SdlBackend> create(const SdlBackendOptions& options, std::string* reason = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Renderer output size: under high DPI this is larger than the window.
    Size frameSize() const override;
    std::vector<InputEvent> pollEvents() override;
    Renderer& beginFrame(const Affine& designToFrame, const Rect& viewport) override;
    void endFrame() override;
    TextMetrics& textMetrics() override;
    bool screenshot(const std::string& pngPath, std::string* error) override;
    bool hasWindow() const override { return true; }
    void injectEvent(const InputEvent& event) override;

    // Name of the SDL render driver in use ("software", "opengl", ...).
    std::string rendererName() const;
    size_t textCacheSize() const;
    // False when no font could be opened: text then draws as boxes.
    bool hasFont() const;

    struct Impl;

private:
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
