#include "ScreenSamples.h"

namespace screens_test {

const std::vector<ScreenSample>& screenSamples() {
    static const std::vector<ScreenSample> samples = {
        // {g_enum_scene_id::BACKPACK},
    };
    return samples;
}

} // namespace screens_test
