#include "ScreenSamples.h"

#include "GameGlobal.h"
#include "engine/Json.h"
#include "scene/BattleStartData.h"

namespace screens_test {

const std::vector<ScreenSample>& screenSamples() {
    static const std::vector<ScreenSample> samples = {
        // The switcher shows the battle scene empty; its starter's loading screen sets it up.
        {g_enum_scene_id::GAME_BATTLE_SCENE,
         [] {
             return SceneValue(BattleStartData::fromJson(
                 {{"monsters", {{{"id", 1001}, {"props", engine::Json::array()}}, {{"id", 1007}, {"props", {60001}}}}},
                  {"history_id", 1},
                  {"battle_scene", "battle_bg_1"},
                  {"battleid", 10101},
                  {"stage_id", 101},
                  {"defaultBattle", true}}));
         }},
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
