#pragma once
// The pause menu over a frozen battle: continue, or give up with a confirmation.
// Giving up costs the battle's stamina loss on the client only and leaves through the
// way back from a battle; nothing is sent.
#include <memory>

#include "engine/Scene.h"

class BattleStageScene;
class Sound;

// The menu ("pause_1.ExportJson", z 0) and its hidden confirmation ("two_give_up.ExportJson",
// z 1) on one layer; null, with a log line, when the sound service, the scene or a
// layout is missing.
engine::LayerPtr createPauseLayer(Sound* sound, const std::shared_ptr<BattleStageScene>& scene);
