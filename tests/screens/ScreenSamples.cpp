#include "ScreenSamples.h"

#include "GameGlobal.h"

namespace screens_test {

const std::vector<ScreenSample>& screenSamples() {
    static const std::vector<ScreenSample> samples = {
        {g_enum_scene_id::WEAPON_CONFING_INFO},
        {g_enum_scene_id::GENERALS_LIST},
        {g_enum_scene_id::BACKPACK},
        {g_enum_scene_id::EMAIL_SCENE},
        {g_enum_scene_id::DAILYTASK_SCENE},
        {g_enum_scene_id::ACHIEVEMENT_SCENE},
    };
    return samples;
}

} // namespace screens_test
