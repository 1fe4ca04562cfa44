// An accepted synthesis with 200 owned heroes: the reply's inventory rebuilt
// (every hero's slot states recomputed), three nested synthesis popups and the
// details screen refreshed, the effect and the toast; and building the
// drop-source popup of a good over the sample campaign's drop index. Targets:
// the synthesis under a quarter of the 16.7 ms frame (4 ms), the drop-source
// popup under 5 % of it (0.8 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameGlobal.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/ui/Helper.h"
#include "http/HttpJson.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "support/ManyHeroes.h"
#include "support/TestGame.h"
#include "ui/hero/DropBattle.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/SynthesisLayer.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

using namespace bench_heroes;

// Measures two equipment popups over a hero details screen, with no server running. Player fills
// the global managers, and detailsUp shows the screen for the first owned hero. The synthesis
// benchmark stacks three popups, captures the request the top one sends and hands a prepared reply
// to the completion handler, timing only that last step. The drop-source benchmark times making
// its popup and leaves its release out. heldGoods supplies both the starting inventory and the
// reply, so each round is answered with the same stock.
Json heldGoods() {
    Json props = twoHundredGoods();
    // These entries replace whatever twoHundredGoods gave the same ids.
    for (const char* id : {"40211", "20111", "30311", "30211", "20211"})
        props[id] = {{"num", 999}};
    return props;
}

struct Player {
    Player() : game(TestGameOptions{.startServer = false}) {
        dir = writeHeroTables("equip");
        searchFirst(dir);
        g_scenesequence = SceneSequence::getInstance();
        ManagerUserData::getInstance();
        UserData::getInstance().setUserLevel(65);
        UserData::getInstance().setHeroMaxLevel(70);
        ManagerGood::getInstance();
        const Json reply{{"heros", copiedHeroRecords()}, {"props", heldGoods()}};
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        g_managergood->initHoldGoods(reply);
        ManagerFightConfig::getInstance().initConfigList(Json::object());
        ManagerLevel::getInstance();
    }
    ~Player() {
        // Removed first: the synthesis benchmark's interceptor refers to its local sent, which is
        // declared after the Player and so is already destroyed here.
        setHttpRequestInterceptor(nullptr);
        ManagerFightConfig::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
        SceneSequence::clear();
        fs::remove_all(dir);
    }
    TestGame game;
    fs::path dir;
};

std::shared_ptr<GeneralsDetails> detailsUp(Player& player) {
    auto owned = g_managerweapon->getAllPlayerHeroList(0);
    auto details = GeneralsDetails::create(owned->front());
    engine::Director::getInstance().replaceScene(details->getScene());
    player.game.frames(1);
    standInMissingPictures(details->getScene(), player.dir);
    return details;
}

void BM_SynthesisAccepted(benchmark::State& state) {
    Player player;
    auto details = detailsUp(player);
    // 20311 needs 20211, which needs 30211, which needs fragments: three popups, each opened from the one below.
    std::vector<std::shared_ptr<SynthesisLayer>> popups;
    std::function<void()> below;
    // The order is bottom to top: 20311 has no popup to refresh, the callback of 20211 refreshes
    // 20311, and that of 30211 refreshes 20211.
    for (int good : {20311, 20211, 30211}) {
        auto popup = SynthesisLayer::createSynthesisLayer();
        // Held weakly so that a callback does not keep the popup below alive; popups holds the
        // owning references for the whole benchmark.
        std::weak_ptr<SynthesisLayer> weakBelow = popups.empty() ? nullptr : popups.back();
        engine::NodePtr layer = popup->showSubSynthesisInfo(details->getScene().get(), details, good, [weakBelow] {
            if (auto b = weakBelow.lock()) b->refresh();
        });
        details->pushFunctionLayer(layer);
        popups.push_back(popup);
    }
    player.game.frames(1);
    standInMissingPictures(details->getScene(), player.dir);
    std::vector<HttpPendingRequest> sent;
    // Requests are collected here, so the benchmark itself decides when the answer arrives.
    setHttpRequestInterceptor([&](HttpPendingRequest r, const Json&) { sent.push_back(std::move(r)); });
    // Built once ahead of the loop, so writing the JSON is not timed, while whatever the handler
    // does with the text is.
    const std::string reply = Json{{"status", 200}, {"props", heldGoods()}}.dump();
    auto button = engine::ui::Helper::seekWidgetByName(popups.back()->getWidget(), "Button_synthesis_es");
    for (auto _ : state) {
        state.PauseTiming();
        UserData::getInstance().setUserGold(1000000);
        // Must be emptied before the press, so that front() below is this round's request. The
        // gold is set again so that no round depends on what earlier ones spent.
        sent.clear();
        popups.back()->onSynthesis(button.get());
        state.ResumeTiming();
        handleHttpCompletion(sent.front(), engine::HttpResponse{true, 200, reply, ""});
    }
    state.counters["heroes"] = double(g_managerweapon->getHoldGeneralsNum());
}
BENCHMARK(BM_SynthesisAccepted)->Unit(benchmark::kMillisecond);

void BM_DropSourcesBuild(benchmark::State& state) {
    Player player;
    auto details = detailsUp(player);
    const int good = 20111; // dropped by twelve bosses of the first chapter
    for (auto _ : state) {
        auto popup = DropBattle::create();
        engine::NodePtr layer = popup->showDropBattleInfoSub(details->getScene().get(), details, good,
                                                             g_enum_n_dropbattle_show_type::SUB_TYPE);
        benchmark::DoNotOptimize(layer);
        // The release of the popup is not timed. Unlike the synthesis popups, this layer is not
        // pushed onto the details screen.
        state.PauseTiming();
        layer.reset();
        popup.reset();
        state.ResumeTiming();
    }
    // Stays 0 if no drop manager exists.
    state.counters["drops"] = double(g_managerdrop ? g_managerdrop->getBaseDropByGoodId(good).size() : 0);
}
BENCHMARK(BM_DropSourcesBuild)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
