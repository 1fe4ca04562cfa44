#include "engine/Director.h"

#include <algorithm>

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes held elsewhere in static storage may outlive any
    // destruction order we could pick, and they unregister from us when they die.
    static Director* d = new Director();
    return *d;
}

Director::Director() : backend_(std::make_shared<HeadlessBackend>()) {}

void Director::setBackend(std::shared_ptr<Backend> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}

void Director::setDesignResolutionSize(Size design) {
    if (design.width > 0 && design.height > 0) design_ = design;
}

Rect Director::getViewport() const {
    Size f = backend_->frameSize();
    if (f.width <= 0 || f.height <= 0) return {0, 0, design_.width, design_.height};
    float scale = std::min(f.width / design_.width, f.height / design_.height);
    float w = design_.width * scale, h = design_.height * scale;
    return {(f.width - w) / 2, (f.height - h) / 2, w, h};
}

Affine Director::designToFrameTransform() const {
    // Design space is y-up; frame pixels are y-down with the origin at the top left.
    Rect vp = getViewport();
    float scale = vp.size.width / design_.width;
    return Affine{scale, 0, 0, -scale, vp.origin.x, vp.origin.y + vp.size.height};
}

Vec2 Director::frameToDesign(Vec2 px) const { return designToFrameTransform().inverse().apply(px); }

void Director::runWithScene(const ScenePtr& scene) {
    if (!scene || scene == running_) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(const ScenePtr& scene) {
    if (scene) changes_.emplace_back(Change::Replace, scene);
}
void Director::replaceAllScenes(const ScenePtr& scene) {
    if (scene) changes_.emplace_back(Change::ReplaceAll, scene);
}
void Director::pushScene(const ScenePtr& scene) {
    if (scene) changes_.emplace_back(Change::Push, scene);
}
void Director::popScene() { changes_.emplace_back(Change::Pop, nullptr); }

void Director::applySceneChange() {
    while (!changes_.empty()) {
        auto pending = std::move(changes_);
        changes_.clear();
        for (auto& [kind, scene] : pending) {
            switch (kind) {
            case Change::ReplaceAll: {
                // The scenes beneath go first, each cleaned up once, the new one excepted.
                auto below = std::move(stack_);
                stack_.clear();
                for (auto& s : below)
                    if (s != scene && s != running_) s->cleanup();
                if (scene == running_) break;
                dispatcher_.cancelAll();
                ScenePtr old = running_;
                running_ = scene;
                if (old) {
                    old->onExit();
                    old->cleanup();
                }
                running_->onEnter();
                break;
            }
            case Change::Replace: {
                if (scene == running_) break; // replacing a scene by itself would clean it up
                dispatcher_.cancelAll();
                ScenePtr old = running_;
                running_ = scene;
                if (old) {
                    old->onExit();
                    old->cleanup(); // a replaced scene's actions and schedules never fire again
                }
                running_->onEnter();
                break;
            }
            case Change::Push: {
                dispatcher_.cancelAll();
                if (running_) {
                    running_->onExit(); // paused, kept whole below the new one
                    stack_.push_back(running_);
                }
                running_ = scene;
                running_->onEnter();
                break;
            }
            case Change::Pop: {
                if (stack_.empty()) break; // nothing to go back to: keep the running scene
                dispatcher_.cancelAll();
                ScenePtr old = running_;
                running_ = stack_.back();
                stack_.pop_back();
                if (old) {
                    old->onExit();
                    old->cleanup();
                }
                running_->onEnter();
                break;
            }
            }
        }
    }
}

int Director::addFramePoller(FramePoller p) {
    int id = nextPollerId_++;
    pollers_.emplace_back(id, std::move(p));
    return id;
}

void Director::removeFramePoller(int id) {
    std::erase_if(pollers_, [id](auto& p) { return p.first == id; });
}

void Director::mainLoop(float dt) {
    lastDelta_ = dt;
    for (auto& ev : backend_->pollEvents()) {
        switch (ev.kind) {
        case InputEvent::Kind::TouchBegan: dispatcher_.touchBegan(running_.get(), ev.location, ev.touchId); break;
        case InputEvent::Kind::TouchMoved: dispatcher_.touchMoved(ev.location, ev.touchId); break;
        case InputEvent::Kind::TouchEnded: dispatcher_.touchEnded(ev.location, ev.touchId); break;
        case InputEvent::Kind::KeyReleased: dispatcher_.keyReleased(running_.get(), ev.key); break;
        case InputEvent::Kind::Quit: quit_ = true; break;
        }
    }
    // Pollers may add or remove pollers.
    auto pollers = pollers_;
    for (auto& [id, p] : pollers)
        if (std::any_of(pollers_.begin(), pollers_.end(), [id = id](auto& q) { return q.first == id; })) p();
    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt * scheduler_.getTimeScale());
    }
    dispatcher_.validateClaims(running_.get());
    applySceneChange();
    if (renderEnabled_) render();
    ++frames_;
}

void Director::render() {
    Renderer& r = backend_->beginFrame(designToFrameTransform(), getViewport());
    if (running_) running_->visit(r, Affine{}, 255, false);
    backend_->endFrame();
}

void Director::reset() {
    dispatcher_.cancelAll();
    // A scene still waiting for its frame was never shown; it is cleaned up all the same, or a
    // screen that holds its own scene (and is let go at that clean-up) would keep both alive.
    auto pending = std::move(changes_);
    changes_.clear();
    for (auto& [kind, scene] : pending)
        if (scene && scene != running_ && std::find(stack_.begin(), stack_.end(), scene) == stack_.end())
            scene->cleanup();
    pending.clear();
    ScenePtr old = running_;
    running_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    for (auto& s : stack_) s->cleanup();
    stack_.clear();
    old.reset();
    actions_.removeAll();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.0f);
    pollers_.clear();
    paused_ = false;
    quit_ = false;
    renderEnabled_ = true;
    design_ = {720, 1280};
    frames_ = 0;
    backend_ = std::make_shared<HeadlessBackend>();
}

} // namespace engine
