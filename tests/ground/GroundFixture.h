/*
 * Gives each derived test a running scene and moves time by hand: frames(n) advances the fake
 * clock and the director by the same step, so wall time and engine time stay together. SetUp
 * installs the clock and the backend before the scene runs, and renews the battle's globals after
 * it. The one loop SetUp runs itself is not counted, so a test starts with frame at 0.
 */
#pragma once
// A headless director stepped at 60 frames a second, with the battle's
// process-wide values fresh: the flags, the charge bars, the pause flag, the
// native utility and a small background table.
#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "engine/Director.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "game/BattleFlags.h"
#include "load/LoadLoginData.h"
#include "platform/NativeUtil.h"
#include "scene/BattleChargeBars.h"
#include "support/BattleDriver.h"

namespace ground_test {

class GroundTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override {
        clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
        engine::installClock(clock);
        testsupport::useGameData();
        engine::Director::getInstance().reset();
        backend = std::make_shared<engine::HeadlessBackend>();
        director().setBackend(backend);
        scene = engine::Scene::create();
        director().runWithScene(scene);
        director().mainLoop(kDt);
        g_nativeutil = NativeUtil::create();
        g_battleFlags = BattleFlags{};
        g_battleChargeBars = BattleChargeBars{};
        g_load_update_pause = false;
    }
    void TearDown() override {
        g_load_update_pause = false;
        allScene = engine::Json();
        engine::Director::getInstance().reset();
        g_nativeutil.reset();
    }
    engine::Director& director() { return engine::Director::getInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the loop runs, so a callback fired in a test's first loop reads 1.
            ++frame;
            clock->advance(kDt);
            director().mainLoop(kDt);
        }
    }
    std::shared_ptr<engine::FakeClock> clock;
    std::shared_ptr<engine::HeadlessBackend> backend;
    engine::ScenePtr scene;
    int frame = 0;
};

} // namespace ground_test
