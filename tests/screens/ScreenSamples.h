#pragma once
// The sample each registered screen is opened with by the all-screens test.
// A screen added to the game adds its row in ScreenSamples.cpp.
#include <functional>
#include <vector>

#include "SceneValue.h"

namespace screens_test {

struct ScreenSample {
    int sceneId;
    // The scene data the screen is opened with, made once the sample player is home.
    std::function<SceneValue()> data = [] { return SceneValue(); };
    // Pushed over home (the two hero screens) instead of replacing it.
    bool pushed = false;
};

const std::vector<ScreenSample>& screenSamples();

} // namespace screens_test
