// The battle set-up step by step, as the loading screen runs it one a frame: a
// four-monster campaign battle with four heroes (a hired one in slot 4), set up
// again and again on the booted client. Prints the mean and the slowest
// microseconds of every step, and of the background's extension for the boss
// run's first leg; the loading animation keeps its frame rate only while every
// step stays well inside a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "SceneSwitcher.h"
#include "engine/Log.h"
#include "layer/BattleGround.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleStageScene.h"
#include "support/TestGame.h"

namespace {
using engine::Json;
using Clock = std::chrono::steady_clock;

Json heroRecord(int id) {
    return {{"heroid", id}, {"grade", "blue"}, {"star", 2}, {"level", 30}, {"exp", 0}, {"skill_level", 3}};
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
} // namespace

int main() {
    engine::setLogSink([](std::string_view) {});
    velmora::test::TestGame game;
    ManagerUserData::getInstance();
    Json heros = Json::object();
    for (int id : {101, 102, 103, 104})
        heros[std::to_string(id)] = heroRecord(id);
    const Json login = {{"heros", heros}, {"heroSets", {{"1", {101, 102, 103}}}}, {"hero_set", 1}};
    ManagerWeapon::getInstance().iniWeaponPlayerList(login);
    ManagerFightConfig::getInstance().initConfigList(login);
    ManagerFightConfig::getInstance().initConfigWeaponList();
    const auto hired = ManagerWeapon::getInstance().createGeneralsByNetData(heroRecord(104));

    const Json start = {{"monsters",
                         {{{"id", 1001}, {"props", Json::array()}},
                          {{"id", 1004}, {"props", {60001}}},
                          {{"id", 1002}, {"props", Json::array()}},
                          {{"id", 1007}, {"props", {60001, 60002, 20113}}}}},
                        {"history_id", 1},
                        {"battle_scene", "battle_bg_1"},
                        {"defaultBattle", true}};

    constexpr int kBattles = 40;
    std::vector<std::string> names;
    std::vector<std::vector<double>> perStep;
    std::vector<double> bossLeg;
    for (int b = 0; b < kBattles; ++b) {
        auto data = BattleStartData::fromJson(start);
        data->friendHero = hired;
        auto battle = std::static_pointer_cast<BattleStageScene>(
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_SCENE, data));
        game.frames(1);
        auto steps = battle->BattleData(data);
        if (perStep.empty()) {
            perStep.resize(steps.size());
            for (const auto& s : steps)
                names.push_back(s.name);
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto t0 = Clock::now();
            steps[i].operation();
            perStep[i].push_back(micros(Clock::now() - t0));
            game.frames(1);
        }
        if (battle->battleGround) {
            const auto t0 = Clock::now();
            battle->battleGround->runToBoss({});
            bossLeg.push_back(micros(Clock::now() - t0));
        }
    }

    // The first battle reads its pictures and descriptors from disk; the later ones find them cached.
    auto report = [](const std::string& name, const std::vector<double>& v) {
        if (v.empty()) return;
        double sum = 0, top = 0, warm = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            sum += v[i];
            top = std::max(top, v[i]);
            if (i > 0) warm = std::max(warm, v[i]);
        }
        std::printf("%-28s mean %9.1f us   first %9.1f us   max after it %9.1f us   max %9.1f us\n", name.c_str(),
                    sum / double(v.size()), v[0], warm, top);
    };
    std::printf("battle set-up, 4 monsters, 4 heroes, %d battles (target: every step under 4000 us)\n", kBattles);
    double slowest = 0;
    for (size_t i = 0; i < perStep.size(); ++i) {
        report(std::to_string(i + 1) + " " + names[i], perStep[i]);
        for (double x : perStep[i])
            slowest = std::max(slowest, x);
    }
    report("boss run, first leg's tiles", bossLeg);
    std::printf("slowest step: %.1f us\n", slowest);
    return 0;
}
