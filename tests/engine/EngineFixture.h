/*
 * Resets the one shared Director before and after each test, so scenes and running work do not
 * carry over, and gives the test an empty running scene.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Director.h"

// A fresh director with a headless back end, stepped at 60 frames a second.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override {
        engine::Director::getInstance().reset();
        backend = std::make_shared<engine::HeadlessBackend>();
        director().setBackend(backend);
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance().reset(); }
    engine::Director& director() { return engine::Director::getInstance(); }
    // Time passes only through these calls, so results do not depend on the machine's speed.
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) director().mainLoop(dt);
    }
    std::shared_ptr<engine::HeadlessBackend> backend;
    engine::ScenePtr scene;
};
