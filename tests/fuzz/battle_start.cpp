// Arbitrary battle start replies through the start reply's completion, the start
// check and every set-up step, headless: the first byte picks the road (campaign,
// activity, or the reply taken whole as a dragon record or a tutorial table
// without completion), the rest is the reply's JSON text. Nothing may crash, no
// sanitizer may speak, and when the frames have run the loading screen must have
// let the global tick go (g_load_update_pause false).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadingFight.h"
#include "SceneSwitcher.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "FuzzSupport.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleStart.h"

namespace {

engine::Json g_login;

engine::Json heroRecord(int id) {
    return {{"heroid", id}, {"grade", "white"}, {"star", 1}, {"level", 5}, {"exp", 0}, {"skill_level", 1}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    startGame();
    engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0));
    fuzzsupport::requestsGoNowhere();
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    engine::Json heros = engine::Json::object();
    for (int id : {101, 102, 103, 104})
        heros[std::to_string(id)] = heroRecord(id);
    g_login = {{"heros", heros}, {"heroSets", {{"1", {101, 102, 103}}}}, {"hero_set", 1}};
    ManagerWeapon::getInstance().iniWeaponPlayerList(g_login);
    auto& f = ManagerFightConfig::getInstance();
    f.initConfigList(g_login);
    f.initConfigWeaponList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int road = data[0] % 4;
    std::optional<engine::Json> parsed =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const engine::Json reply = parsed ? *parsed : engine::Json();

    std::shared_ptr<BattleStartData> start;
    if (road < 2) {
        BattleStartCompletion with;
        with.activity = road == 1;
        with.curSet = 1;
        with.battle = ManagerLevel::getInstance().getBattlesByKey("10101").value_or(engine::Json::object());
        with.stageId = 101;
        start = completeBattleStart(reply, with);
    } else {
        start = BattleStartData::fromJson(reply);
    }
    startBattle(start, LoadingFight::create());
    auto& director = engine::Director::getInstance();
    for (int frame = 0; frame < 24; ++frame)
        director.mainLoop(1.0f / 60);
    if (g_load_update_pause) std::abort();
    // Back to a scene without a battle, so the next input starts from none.
    director.replaceScene(engine::Scene::create());
    director.mainLoop(1.0f / 60);
    return 0;
}
