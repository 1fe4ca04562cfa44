#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Backend.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

// Owns the running scene, the scheduler, the action manager and the event
// dispatcher, and runs one frame at a time:
//   input -> frame pollers (HTTP) -> scheduler -> actions -> scene change -> render.
// A scene change asked during a frame takes effect at the end of that frame's
// updates, so until the next frame starts the running scene is the old one for
// all game code.
class Director {
public:
    static Director& getInstance();

    // The back end; the director keeps a headless one until another is given.
    void setBackend(std::shared_ptr<Backend> backend);
    Backend& getBackend() { return *backend_; }

    // Design resolution with the show-all policy: the whole design area is shown,
    // scaled uniformly and centred, letterboxed where the frame's shape differs.
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return design_; }
    // The frame pixels the design area occupies.
    Rect getViewport() const;
    Vec2 frameToDesign(Vec2 framePixel) const;
    Affine designToFrameTransform() const;

    // Starts the first scene at once; later changes wait for the end of the frame.
    void runWithScene(const ScenePtr& scene);
    void replaceScene(const ScenePtr& scene);
    // Replaces the running scene and cleans up every scene pushed beneath it: the way to a new screen
    // that leaves nothing to go back to.
    void replaceAllScenes(const ScenePtr& scene);
    void pushScene(const ScenePtr& scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    ScenePtr getRunningScenePtr() const { return running_; }
    size_t getSceneStackDepth() const { return stack_.size(); }

    // One frame with the given delta (seconds).
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return lastDelta_; }
    // Paused: scheduler and actions stand still; input and drawing go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setTimeScale(float s) { scheduler_.setTimeScale(s); }
    float getTimeScale() const { return scheduler_.getTimeScale(); }
    // When false, frames are not drawn (benchmarks of the update alone).
    void setRenderEnabled(bool on) { renderEnabled_ = on; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    TextMetrics& getTextMetrics() { return backend_->textMetrics(); }

    // Called once a frame after input (the HTTP client polls here).
    using FramePoller = std::function<void()>;
    int addFramePoller(FramePoller p);
    void removeFramePoller(int id);

    // Set when a Quit event arrived or end() was called.
    bool shouldQuit() const { return quit_; }
    void end() { quit_ = true; }

    // Drops every scene, schedule, action and poller; back to a fresh director
    // with a headless back end (tests).
    void reset();

private:
    Director();
    void applySceneChange();
    void render();

    std::shared_ptr<Backend> backend_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    ScenePtr running_;
    std::vector<ScenePtr> stack_; // pushed scenes below the running one, bottom first
    enum class Change { Replace, ReplaceAll, Push, Pop };
    std::vector<std::pair<Change, ScenePtr>> changes_; // applied in order at the end of the frame
    Size design_{720, 1280};
    uint64_t frames_ = 0;
    float lastDelta_ = 0;
    bool paused_ = false;
    bool quit_ = false;
    bool renderEnabled_ = true;
    std::vector<std::pair<int, FramePoller>> pollers_;
    int nextPollerId_ = 1;
};

} // namespace engine
