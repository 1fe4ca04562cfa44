/*
 * Plays a battle by injecting touch events into the backend, at most one per frame. start hangs
 * frame on the director's scheduler with the address of the shared state as its target, and stop
 * needs the same key and target to take it off. Each press leaves its point in the state, and the
 * next frame sends the release there before it looks at anything else.
 */
#include "scene/AutoFight.h"

#include <vector>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "scene/BattleStageScene.h"

namespace autofight {
namespace {

constexpr const char* kKey = "autofight";

struct State {
    bool on = false;
    double period = kDefaultPeriod;
    double sinceLast = 0;
    bool held = false;
    engine::Vec2 heldAt{};
    bool riposteTouched = false;
};
State g_state;

// Walks the draw order backwards, so among touchable nodes of the same name the one drawn last, on
// top of the others, is found.
engine::Node* topmostTouchable(engine::Node* scene, const std::string& name) {
    std::vector<engine::Node*> order;
    scene->collectInDrawOrder(order, true, {});
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->getName() == name && (*it)->acceptsTouches()) return *it;
    return nullptr;
}

engine::Vec2 centreOf(engine::Node* n) {
    const engine::Size cs = n->getContentSize();
    return n->convertToWorldSpace({cs.width / 2, cs.height / 2});
}

void inject(engine::InputEvent::Kind kind, engine::Vec2 at) {
    engine::Director::getInstance().getBackend().injectEvent({kind, at, 0, engine::KeyCode::Other});
}

void frame(float dt) {
    auto& d = engine::Director::getInstance();
    engine::Scene* running = d.getRunningScene();
    auto battle = running ? BattleStageScene::ofScene(running) : nullptr;
    // Comes before the battle check, so a press is still released when the battle scene has gone
    // in the meantime.
    if (g_state.held) {
        // The release of the last frame's press, as a finger lifts.
        g_state.held = false;
        inject(engine::InputEvent::Kind::TouchEnded, g_state.heldAt);
        return;
    }
    if (!battle) return;
    g_state.sinceLast += dt;
    const bool riposteShows = battle->riposteButtonLayer && battle->riposteButtonLayer->isVisible() &&
                              battle->bigAttackButtonEft01 && battle->bigAttackButtonEft01->isVisible();
    // One touch per appearance: riposteTouched stays set until a frame finds the button hidden.
    if (riposteShows && !g_state.riposteTouched) {
        g_state.riposteTouched = true;
        const engine::Size cs = battle->riposteButtonLayer->getContentSize();
        const engine::Vec2 mid = battle->riposteButtonLayer->convertToWorldSpace({cs.width / 2, cs.height / 2});
        g_state.held = true;
        g_state.heldAt = mid;
        inject(engine::InputEvent::Kind::TouchBegan, mid);
        return;
    }
    if (!riposteShows) g_state.riposteTouched = false;
    // The small tolerance lets a sum of frame times that rounding left a hair under the period
    // count as reached.
    if (g_state.sinceLast + 1e-6 < g_state.period) return;
    engine::Node* button = topmostTouchable(running, "attack_bt");
    // sinceLast is kept here, so the press follows in the first frame that finds a button.
    if (!button) return;
    g_state.sinceLast = 0;
    g_state.held = true;
    g_state.heldAt = centreOf(button);
    inject(engine::InputEvent::Kind::TouchBegan, g_state.heldAt);
}

} // namespace

void start(double period) {
    stop();
    g_state = State{};
    g_state.on = true;
    g_state.period = period > 0 ? period : kDefaultPeriod;
    engine::Director::getInstance().getScheduler().schedule([](float dt) { frame(dt); }, &g_state, 0.0f, false, kKey);
}

void stop() {
    // Must precede the clearing of the state, which forgets the held point and would leave the
    // finger down.
    if (g_state.held) inject(engine::InputEvent::Kind::TouchEnded, g_state.heldAt);
    g_state = State{};
    engine::Director::getInstance().getScheduler().unschedule(kKey, &g_state);
}

bool running() { return g_state.on; }

} // namespace autofight
