#pragma once
// A screen's scene that tells its screen when it leaves the stage (the screens
// purge the engine's caches then).
#include <functional>
#include <memory>

#include "engine/Scene.h"

class ScreenScene : public engine::Scene {
public:
    static std::shared_ptr<ScreenScene> create() { return std::make_shared<ScreenScene>(); }

    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
    void onExit() override {
        engine::Scene::onExit();
        if (exitHandler_) exitHandler_();
    }

private:
    std::function<void()> exitHandler_;
};
