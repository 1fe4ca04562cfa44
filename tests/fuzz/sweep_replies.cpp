// Arbitrary sweep replies with an arbitrary number of sweeps into the result
// pop-up: the rewards applied, the rows revealed to the end, the close button
// and the backdrop. Nothing may crash and no sanitizer may speak.
//
// Input: one byte choosing how the number of sweeps is read (even: 0..15 from the
// next byte; odd: any 32-bit number from the next four), then the reply's text.
// An object is the reply; any other value (or text that is not JSON) stands as
// member "1".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "GameGlobal.h"
#include "GameMain.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "ui/level/Sweeping.h"
#include "util/Popup.h"
#include "util/ValueFunctions.h"

namespace {

void frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance().mainLoop(dt);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_dialogtip = DialogTip::create();
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    frames(1, 0.1f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    long long n = 0;
    std::size_t at = 1;
    if (data[0] % 2 == 0) {
        n = data[at++] % 16;
    } else {
        std::int32_t raw = 0;
        const std::size_t take = std::min<std::size_t>(4, size - at);
        std::memcpy(&raw, data + at, take);
        at += take;
        n = raw;
    }
    const std::string text(reinterpret_cast<const char*>(data + at), size - at);
    std::optional<engine::Json> parsed = engine::parseJson(text);
    engine::Json reply;
    if (parsed && parsed->is_object())
        reply = std::move(*parsed);
    else
        reply = engine::Json{{"1", parsed ? std::move(*parsed) : engine::Json(text)}};

    // The player as at the start of every input: the level decides what a gain of experience opens.
    UserData& user = UserData::getInstance();
    user.setUserLevel(10);
    user.setUserExp(0);
    user.setUserGold(1000);

    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return 0;
    auto popup = Sweeping::create();
    engine::NodePtr layer = popup->showInfo(reply, n);
    scene->addChild(layer, 100, 1);
    setLayerScaleTo(*popup);
    closeLayer(*popup, layer);
    // Long enough for ten rows of six goods and four extras each.
    frames(data[0] & 2 ? 8 : 400, 0.2f);
    layer->removeFromParent();
    scene->removeAllChildren();
    frames(1, 0.1f);
    return 0;
}
