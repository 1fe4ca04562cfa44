#pragma once
// The battle start that every starter shares: the check of a BattleStartData, the
// switch to the battle scene with it and the loading screen that runs its set-up;
// and the completion of a start reply ("userDoBattle", "userDoActivity") into the
// BattleStartData.
#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "scene/BattleStartData.h"

class BaseGenerals;
class BattleStageScene;
class LoadingFight;

// The code whose message a refused start shows ("战斗错误").
inline constexpr int kBattleErrorCode = 5219;

// Why the data cannot make a battle, or nothing when it can: a campaign or activity
// battle needs a non-empty monster list whose every id the monster table has, a
// dragon battle a dragon id the dragon table has, and every battle a hero in slots
// 1 to 3 (the tutorial its own heroes). Drops and the background are not checked:
// an unknown good is left out and an unknown background is plain.
std::optional<std::string> checkBattleStart(const BattleStartData& data);

// Checks the data, switches to the battle scene with it and covers the scene with the
// loading screen, which runs the set-up. A refused start builds no battle: the loading
// screen is closed, "战斗错误" shows and the player stays where he was. The battle scene
// object on success, null when refused.
std::shared_ptr<BattleStageScene> startBattle(const std::shared_ptr<BattleStartData>& data,
                                              const std::shared_ptr<LoadingFight>& loading);

// What the starter knows beside the reply.
struct BattleStartCompletion {
    // The battle's row ("AllBattles.json" or "ActivityLDTable.json").
    engine::Json battle;
    // The stage's id, or the activity's id.
    long long stageId = 0;
    // The formation that fights (1-5).
    int curSet = 1;
    // The activity road (userDoActivity); else the campaign road.
    bool activity = false;
    bool elite = false;
    bool defaultBattle = true;
    std::optional<int> countries;
    std::shared_ptr<BaseGenerals> hired;
    long long hirePrice = 0;
};

// An accepted start reply: the hire fee leaves the gold, the progress ids before the
// battle are kept, the formation becomes the current one (the activity road tells the
// server), and the reply gets the battle's keys. The table the battle starts from.
std::shared_ptr<BattleStartData> completeBattleStart(const engine::Json& reply, const BattleStartCompletion& with);
