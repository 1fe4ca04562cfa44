// Arbitrary replies to the three end reports, won and lost, through their reply
// handling (the player record, the inventory, the daily tasks, the result
// scene's data) and the result scene's build and its first seconds: the
// count-ups, the hero rows' bars and level-ups, the merged goods. Nothing may
// crash and no sanitizer may speak.
//
// Input: one byte (kind in its low two bits: campaign, activity, dragon; win in
// bit 2; accepted in bit 3), then the reply's JSON text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameMain.h"
#include "SceneSequence.h"
#include "base/RewardBundle.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleReport.h"
#include "ui/battle/BattleResult.h"

namespace {
std::shared_ptr<engine::FakeClock> g_clock;

SettlementBattle battleOf(int kind) {
    SettlementBattle b;
    b.n_history_id = 3;
    b.stage_id = 101;
    b.firstMonsterId = kind == 2 ? 8001 : 1001;
    b.n_activities_record_id = kind == 1 ? 4 : 0;
    b.n_record_id = 5;
    b.n_stamina = 5;
    b.n_lose_stamina = 1;
    b.dragonStamina = 10;
    b.b_elite = true;
    auto& roster = ManagerWeapon::getInstance();
    b.generals = {roster.createBaseGeneralsById(101), nullptr, roster.createBaseGeneralsById(103),
                  roster.createBaseGeneralsById(101)};
    b.hiredSlot = 3;
    b.drops = {{{createRewardGood(20111, 1), 1}, {createRewardGood(40211, 1), 1}}, {{createRewardGood(20111, 1), 1}}};
    b.score = {70, 0, 9, 2, 1, 1};
    return b;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance().mainLoop(1.0f / 60);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(g_clock);
    engine::Director::getInstance().setRenderEnabled(false);
    fuzzsupport::requestsGoNowhere();
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    ManagerWeapon::getInstance();
    ManagerTask::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] & 3;
    if (kind == 3) return 0;
    const bool win = data[0] & 4;
    const bool ok = data[0] & 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<engine::Json> parsed = engine::parseJson(text);
    const engine::Json reply = parsed ? *parsed : engine::Json();

    const SettlementBattle battle = battleOf(kind);
    const SettlementKind kinds[] = {SettlementKind::Campaign, SettlementKind::Activity, SettlementKind::Dragon};
    applySettlementReply(battle, kinds[kind], win, ok, reply);
    // The result scene as the switcher builds it, and its first seconds.
    frames(3);
    auto shown = BattleResult::create(buildBattleResultData(battle, reply, ScoreConfig::current()));
    (void)shown->getBaiLongInfo();
    frames(120);
    SceneSequence::clear();
    return 0;
}
