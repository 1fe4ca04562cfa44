#pragma once
// The data of a campaign stage's battle list: which stage, in which
// difficulty, and what the chapter map, the battle list and the scene history
// tell each other through it.
#include <optional>

#include "SceneData.h"
#include "engine/Json.h"

struct CampaignBattleListData : SceneData {
    engine::Json tStage = engine::Json::object(); // the stage's configuration row; its `id` is the stage id
    bool bElite = false;                          // the elite battles of the stage
    std::optional<int> nchapter;                  // 1-based chapter position; none once the stage was cleared
    engine::Json battlscore;                      // the stage's whole "getBattleScore" reply
    std::optional<long long> n_mark_battle_id;    // a battle the list points out
    std::optional<bool> lastBoss;                 // the last win opened the stage's last battle
    std::optional<bool> ArmOpen;                  // the last win cleared the whole stage

    long long stageId() const;
};
