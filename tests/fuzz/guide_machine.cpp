// The guide machine fed arbitrary progress strings, guide tables (malformed rows
// included) and sequences of calls on fixture screens: with and without roots,
// on a pop-up layer, after the root has gone, scene switches, timer advances,
// resets, logins and dialog taps. The input is three parts split by 0xFF bytes:
// the progress string, the table's JSON text, then one byte per call. Nothing
// may crash, no sanitizer may speak, and no call may be left nested afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "GameGlobal.h"
#include "GameMain.h"
#include "SceneHooks.h"
#include "SceneSwitcher.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "manager/ManagerGuide.h"

namespace {

std::shared_ptr<engine::FakeClock> g_clock;

// Scene switches the guide has been told of during the current input. A table can make a guide of
// scene steps that restarts itself at its end; the nesting bound stops each such chain, but a few
// hundred calls into it build thousands of screens and the input runs past the time limit without
// showing anything new. Past this budget the input's remaining calls are dropped.
int g_switches = 0;
constexpr int kSwitchBudget = 64;

// Buttons under the names the fixture tables point at, one hidden, and a pop-up layer.
engine::ScenePtr fixtureScreen() {
    auto scene = engine::Scene::create();
    int i = 0;
    for (const char* name : {"a", "b", "b", "attack_bt", "hidden"}) {
        auto b = engine::ui::Button::create();
        b->setName(name);
        b->setContentSize({80, 80});
        b->setPosition(float(60 + 100 * i++), 300);
        if (std::string(name) == "hidden") b->setVisible(false);
        scene->addChild(b);
    }
    auto popup = engine::Node::create();
    popup->setName("popup");
    auto inner = engine::ui::Button::create();
    inner->setName("b");
    popup->addChild(inner);
    scene->addChild(popup, 100);
    return scene;
}

void frame() {
    engine::Director::getInstance().mainLoop(1.0f / 60);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(g_clock);
    fuzzsupport::requestsGoNowhere();
    auto& hook = sceneManagerHooks().nextGuideStep;
    hook = [told = hook](engine::Scene* scene) {
        ++g_switches;
        if (told) told(scene);
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut1 = input.find('\xff');
    const size_t cut2 = cut1 == std::string::npos ? std::string::npos : input.find('\xff', cut1 + 1);
    const std::string progress = input.substr(0, cut1);
    const std::string tableText =
        cut1 == std::string::npos ? std::string() : input.substr(cut1 + 1, cut2 == std::string::npos ? cut2 : cut2 - cut1 - 1);
    const std::string calls = cut2 == std::string::npos ? std::string() : input.substr(cut2 + 1);

    std::vector<engine::Json> rows;
    if (std::optional<engine::Json> table = engine::parseJson(tableText); table && table->is_array())
        rows.assign(table->begin(), table->end());

    ManagerGuide::b_guide_close = false;
    g_managerguide = std::make_unique<ManagerGuide>();
    ManagerGuide& guide = *g_managerguide;
    guide.initRows(rows);
    guide.s_complete_value = progress;

    auto& director = engine::Director::getInstance();
    director.replaceScene(fixtureScreen());
    frame();
    g_switches = 0;
    for (unsigned char c : calls.substr(0, 256)) {
        if (g_switches > kSwitchBudget) break;
        engine::Scene* scene = director.getRunningScene();
        switch (c % 10) {
        case 0: guide.nextGuideStep(scene); break;
        case 1: guide.nextGuideStep(nullptr); break;
        case 2:
            if (scene) guide.nextGuideStep(scene->getChildByName("popup").get(), SceneValue(int(c >> 4)));
            break;
        case 3: guide.resetGuideStep(); break;
        case 4:
            g_clock->advance(double(c >> 4) / 4);
            guide.updateGuide();
            break;
        case 5: frame(); break;
        case 6: {
            // The root goes away under a running step (a pause's timer, a dialog's latch).
            auto layer = engine::Node::create();
            auto b = engine::ui::Button::create();
            b->setName("a");
            layer->addChild(b);
            guide.nextGuideStep(layer.get());
            break;
        }
        case 7: director.replaceScene(fixtureScreen()); frame(); break;
        case 8:
            guide.removeArrow(scene);
            guide.resume();
            break;
        case 9:
            if (c & 0x10) guide.initData(engine::Json{{"guide", progress}});
            else if (scene) guide.resume(scene);
            break;
        }
        if (!g_managerguide) break; // a forced logout dropped the player's data
        if (g_managerguide->getNesting() != 0) std::abort();
    }
    frame();
    director.replaceScene(engine::Scene::create());
    frame();
    g_managerguide.reset();
    return 0;
}
