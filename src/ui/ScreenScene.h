#pragma once
// A screen's scene that tells its screen when it comes on the stage (its first
// show and every return from a screen pushed over it) and when it leaves it
// (the screens purge the engine's caches then).
#include <functional>
#include <memory>

#include "engine/Scene.h"

class ScreenScene : public engine::Scene {
public:
    static std::shared_ptr<ScreenScene> create() { return std::make_shared<ScreenScene>(); }

    void setEnterHandler(std::function<void()> handler) { enterHandler_ = std::move(handler); }
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
    void onEnter() override {
        engine::Scene::onEnter();
        if (enterHandler_) enterHandler_();
    }
    void onExit() override {
        engine::Scene::onExit();
        if (exitHandler_) exitHandler_();
    }

private:
    std::function<void()> enterHandler_;
    std::function<void()> exitHandler_;
};
