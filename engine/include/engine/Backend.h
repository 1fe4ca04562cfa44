#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

namespace engine {

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, KeyReleased, Quit } kind = Kind::Quit;
    Vec2 location; // design coordinates, y up
    int touchId = 0;
    KeyCode key = KeyCode::Other;
};

// The platform under the engine: a window or none. The game cannot tell them apart.
class Backend {
public:
    virtual ~Backend() = default;
    // Frame (window) size in pixels.
    virtual Size frameSize() const = 0;
    virtual std::vector<InputEvent> pollEvents() = 0;
    // Renderer for this frame (never null); endFrame presents it.
    virtual Renderer& beginFrame(const Affine& designToFrame, const Rect& viewport) = 0;
    virtual void endFrame() = 0;
    virtual TextMetrics& textMetrics() = 0;
    // Writes the last presented frame as PNG; false with a reason when it cannot.
    virtual bool screenshot(const std::string& pngPath, std::string* error) = 0;
    virtual bool hasWindow() const = 0;
    // Queues an event as if it came from the device; the next pollEvents returns it
    // after the device's own, so it goes through the same hit-testing as a real touch.
    virtual void injectEvent(const InputEvent& event) = 0;
};

// No window. Touches and keys are injected; text uses fixed metrics.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size frame = {720, 1280}) : frame_(frame) {}
    Size frameSize() const override { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    std::vector<InputEvent> pollEvents() override;
    Renderer& beginFrame(const Affine&, const Rect&) override { return renderer_; }
    void endFrame() override {}
    TextMetrics& textMetrics() override { return metrics_; }
    bool screenshot(const std::string& pngPath, std::string* error) override;
    bool hasWindow() const override { return false; }
    void injectEvent(const InputEvent& event) override { queue_.push_back(event); }

    void injectTouchBegan(Vec2 p, int id = 0) { queue_.push_back({InputEvent::Kind::TouchBegan, p, id, {}}); }
    void injectTouchMoved(Vec2 p, int id = 0) { queue_.push_back({InputEvent::Kind::TouchMoved, p, id, {}}); }
    void injectTouchEnded(Vec2 p, int id = 0) { queue_.push_back({InputEvent::Kind::TouchEnded, p, id, {}}); }
    void injectKeyReleased(KeyCode k) { queue_.push_back({InputEvent::Kind::KeyReleased, {}, 0, k}); }
    void injectQuit() { queue_.push_back({InputEvent::Kind::Quit, {}, 0, {}}); }
    NullRenderer& renderer() { return renderer_; }

private:
    Size frame_;
    std::vector<InputEvent> queue_;
    NullRenderer renderer_;
    FixedTextMetrics metrics_;
};

} // namespace engine
