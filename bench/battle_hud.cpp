// The battle HUD's own frame with four heroes mid-fight: combo with its boost, both charges
// running, the fielded slot's small bar, the layer order. Prints the mean and the slowest
// microseconds of `updateBattleHud` and its share of a 16.7 ms frame; the whole battle frame
// (loop, actors, background) adds to it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleStageScene.h"
#include "support/TestGame.h"

namespace {
using engine::Json;
using Clock = std::chrono::steady_clock;

// The records differ in their id alone. The same shape serves the player's own heroes and the
// hired one.
Json heroRecord(int id) {
    return {{"heroid", id}, {"grade", "blue"}, {"star", 2}, {"level", 30}, {"exp", 0}, {"skill_level", 3}};
}
} // namespace

int main() {
    engine::setLogSink([](std::string_view) {});
    velmora::test::TestGame game;
    ManagerUserData::getInstance();
    Json heros = Json::object();
    for (int id : {101, 102, 103, 104})
        heros[std::to_string(id)] = heroRecord(id);
    // All four heroes are held, but set 1 fields only three of them. 104 comes in as the friend
    // hero below, which makes up the four of the printed line.
    const Json login = {{"heros", heros}, {"heroSets", {{"1", {101, 102, 103}}}}, {"hero_set", 1}};
    ManagerWeapon::getInstance().iniWeaponPlayerList(login);
    ManagerFightConfig::getInstance().initConfigList(login);
    // This call is given no data of its own, so it follows the two that hand over the login.
    ManagerFightConfig::getInstance().initConfigWeaponList();
    auto data = BattleStartData::fromJson({{"monsters",
                                            {{{"id", 1001}, {"props", Json::array()}},
                                             {{"id", 1004}, {"props", Json::array()}},
                                             {{"id", 1007}, {"props", Json::array()}}}},
                                           {"history_id", 1},
                                           {"battle_scene", "battle_bg_1"},
                                           {"defaultBattle", true}});
    data->friendHero = ManagerWeapon::getInstance().createGeneralsByNetData(heroRecord(104));
    // The cast is unchecked: it holds only as long as this scene id creates a BattleStageScene.
    auto battle = std::static_pointer_cast<BattleStageScene>(
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_SCENE, data));
    game.frames(1);
    // The steps run in their order with a frame after each, so what one step adds to the scene has
    // had a frame before the next begins.
    for (auto& step : battle->BattleData(data)) {
        step.operation();
        game.frames(1);
    }
    // Without the layer the loop below would time a HUD that is not there, so the run ends with a
    // failing exit code instead of a figure.
    if (!battle->layer) {
        std::printf("battle HUD: the set-up built no HUD\n");
        return 1;
    }
    // The fight is not played up to this point: the flags from here on put the HUD into its busy
    // state by hand, with a combo of 8 and the player attacking.
    battle->startGame = true;
    g_battleChargeBars.isUpdate = true;
    battle->setOperationPanel(true);
    g_battleFlags.attackCombo = 8;
    g_battleFlags.playerCurrentState = PlayerState::ATTACK;

    constexpr int kFrames = 20000;
    std::vector<double> us;
    // Room for all samples is taken beforehand, so the vector never reallocates between frames.
    us.reserve(kFrames);
    // At 1/60 s a step, the charges are cleared every 2 s of simulated time: at i = 0, 120, 240
    // and so on, 167 times in 20000 frames.
    for (int i = 0; i < kFrames; ++i) {
        // The charges refill now and then, as blows empty them.
        if (i % 120 == 0) g_battleFlags.isClearAttackChargePercent = true;
        const auto t0 = Clock::now();
        // Called directly and not through the director, so nothing but the HUD's own work falls
        // between the two clock readings.
        battle->updateBattleHud(1.0f / 60);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double mean = std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
    // The median and p99 are read by position, so the samples must be sorted first: of 20000, they
    // are entries 10000 and 19800, and the last is the maximum. A mean of 50 us would print as 0.3
    // % of the frame.
    std::sort(us.begin(), us.end());
    std::printf("battle HUD frame (4 heroes, %d frames): mean %.2f us, median %.2f us, p99 %.2f us, max %.2f us; "
                "mean %.3f %% of a 16.7 ms frame\n",
                kFrames, mean, us[us.size() / 2], us[us.size() * 99 / 100], us.back(), mean / 16667.0 * 100.0);
    return 0;
}
