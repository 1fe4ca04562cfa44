// Arbitrary login replies through the login data load: the step list with its
// check of the account, every step, the heartbeat's handling of the same
// sections and the UC role report.
// Nothing may crash. The roster and the formations are made anew for each input,
// as each login makes them after the logout before it; the other managers stay
// between inputs, as a login after a login finds those the logout keeps, and are
// all dropped now and then, so that their making meets fuzzed replies too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "GameMain.h"
#include "dialog/DialogTip.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerWeapon.h"
#include "platform/PlatformBridge.h"

namespace {
// Every section some step reads.
constexpr const char* kSections[] = {
    "userId",     "token",     "nick",           "stamina",           "gold",          "money",
    "level",      "exps",      "max_stamina",    "top_battle_new",    "top_extra_new", "top_battle",
    "top_extra",  "next_time", "staminaRecover", "skillpointRecover", "gachaInfo",     "taskInfo",
    "heros",      "hero_set",  "heroSets",       "employInfo",        "props",         "guide",
    "noticeInfo", "emailInfo", "cashCowInfo",    "achievementInfo"};
int g_inputs = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    // The UC build, so that the last step's role report reads what the fuzzed reply left in the player record.
    setenv("VELMORA_PLATFORM", "1", 1);
    startGame();
    g_dialogtip = DialogTip::create();
    // Requests the steps send go nowhere and are dropped after each input.
    setIpAndPort("127.0.0.1", 1);
    fuzzsupport::requestsGoNowhere();
    return 0;
}

// Input: JSON text. An object is the reply; any other value (or text that is not JSON) stands in every section.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::Json> parsed = engine::parseJson(text);
    engine::Json reply;
    if (parsed && parsed->is_object()) {
        reply = std::move(*parsed);
    } else {
        const engine::Json value = parsed ? std::move(*parsed) : engine::Json(text);
        reply = engine::Json::object();
        for (const char* section : kSections)
            reply[section] = value;
    }

    // The roster and the formations are made from the reply, on a roster a logout has dropped.
    ManagerFightConfig::clear();
    ManagerWeapon::clear();
    // The battle's tables and warm-up read no reply, nor does making the managers of tables alone:
    // now and then is enough to keep them in the run.
    if (++g_inputs % 256 == 0) {
        clearLoginData();
        prepareBattleData();
    }
    const LoadStepList steps = makeLoginLoadSteps(reply);
    if (steps.size() != kLoginLoadStepCount) std::abort();
    for (const LoadStep& step : steps)
        step.run();
    // The heartbeat hands the same sections to the same managers.
    if (g_managermail) g_managermail->initData(reply);
    if (g_managertask) g_managertask->initData(reply);
    if (g_managermidastouch) g_managermidastouch->initData(reply);
    handlePlatformLogin();
    engine::HttpClient::getInstance().cancelAll();
    return 0;
}
