#pragma once
// The scripted duel of the battle driver set on a stage that can be looked at:
// one scene of "battleScene.json" behind (its far, middle and near tiles at
// their heights over the ground line), the hero actor's layer on the left and
// the enemy actor's on the right of the ground line, the damage digits over
// them. For the window test's screenshots and the frame benchmark; the battle
// screen proper places its actors the same way.
#include <memory>
#include <string>

#include "support/BattleDriver.h"
#include "support/RecordTables.h"

namespace testsupport {

struct DuelStageOptions {
    std::string scene = "battle_bg_1";
    int heroId = 101;
    long long monsterId = 1001;
    double monsterHp = 400;
};

class DuelStage {
public:
    // The game's data, the driver and the stage; call start() once the window back end is in place.
    explicit DuelStage(DuelStageOptions options = {});
    ~DuelStage();
    // The background, the actors on the ground line, the first monster called on.
    void start();

    static constexpr float kGroundY = 505;
    static constexpr float kHeroX = 190, kMonsterX = 520;

    DuelStageOptions options;
    std::unique_ptr<RecordTables> tables;
    std::unique_ptr<BattleDriver> driver;
};

} // namespace testsupport
