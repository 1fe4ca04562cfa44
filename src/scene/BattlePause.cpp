#include "scene/BattlePause.h"

#include "scene/BattleStageScene.h"
#include "sound/Sound.h"

engine::LayerPtr createPauseLayer(Sound* /*sound*/, const std::shared_ptr<BattleStageScene>& /*scene*/) {
    return nullptr;
}
