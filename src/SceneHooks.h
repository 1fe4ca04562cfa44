#pragma once
// What the scene switcher and the scene history ask of managers that live
// elsewhere: the tutorial, the player data and the campaign. Each manager
// fills its hooks when it is built; an empty hook answers as an absent
// manager would (nothing done, false).
#include <functional>

namespace engine {
class Scene;
}

struct SceneManagerHooks {
    // The tutorial is told of a new scene (g_managerguide's nextGuideStep).
    std::function<void(engine::Scene* scene)> nextGuideStep;
    // A pending player level-up pop-up goes on the battle result scene.
    std::function<void(engine::Scene* scene)> showPlayerUpLevelUI;
    // The battle just fought opened a new one in that difficulty.
    std::function<bool(bool elite)> isBattleOpenNew;
    // Every battle of the stage in that difficulty is cleared.
    std::function<bool(long long stageId, bool elite)> isStageClearByStageId;
    // The stage's last normal battle has just become the one to fight.
    std::function<bool(long long stageId)> isBattleEndByStageId;
};

SceneManagerHooks& sceneManagerHooks();
