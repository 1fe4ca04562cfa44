// Arbitrary replies through the completion path of a request: the transfer's
// outcome, its HTTP status and body, then the caller's usual handling of a
// refusal, the error-code tip. Nothing may crash, and a lost or broken reply
// must end in the forced logout, not in the callback.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameMain.h"
#include "SceneSequence.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "util/ValueFunctions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_dialogtip = DialogTip::create();
    setLoginKeysSource([] { return std::optional<LoginKeys>(LoginKeys{10001, "token"}); });
    return 0;
}

// Input: one byte of flags (bit 0: the transfer finished; bit 1: debug logging;
// bit 2: HTTP status 200, else the next two bytes), then the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t flags = data[0];
    engine::HttpResponse response;
    response.finished = flags & 1;
    response.status = (flags & 4) ? 200 : (long{data[1]} << 8 | data[2]);
    response.body.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    response.error = response.finished ? "" : "fuzzed failure";
    isDebug = flags & 2;

    g_scenesequence = SceneSequence::getInstance();
    const std::uint64_t session = currentSessionNumber();
    bool called = false;
    handleHttpCompletion({"getBattleScore", session,
                          [&called](bool ok, const engine::Json& reply) {
                              called = true;
                              if (!reply.is_object()) std::abort(); // only an object reaches a callback
                              if (!ok) setHttpTip(jsonMember(reply, "msg"));
                          }},
                         response);
    const bool transportFailure = !called;
    if (transportFailure && currentSessionNumber() == session) std::abort(); // a lost reply that did not log out

    // The toasts go and the forced logouts' titles come, so that nothing piles up between inputs.
    for (int i = 0; i < 3; ++i)
        engine::Director::getInstance().mainLoop(1.1f);
    isDebug = false;
    return 0;
}
