#include "GameScriptCommands.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "dialog/DialogTip.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Node.h"
#include "engine/ScriptRunner.h"
#include "manager/ManagerGuide.h"
#include "scene/AutoFight.h"

namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string sceneText(int id) {
    if (id < 0) return "a scene the switcher did not make";
    const std::string_view name = getSceneIdName(id);
    return name.empty() ? std::to_string(id) : std::to_string(id) + " (" + std::string(name) + ")";
}

// A scene id by number or by name.
std::optional<int> parseWhole(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return v;
    return std::nullopt;
}

// "guide 1001 step 3", or "no guide".
std::string guideText() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return "no guide";
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    if (!step) return "a guide before its first step";
    return "guide " + std::to_string(step->getId()) + " step " + std::to_string(step->getStepIndex());
}

// 0.2 as "0.2", 30 as "30".
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool guideAt(int id, int step) {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return false;
    const BaseGuide* cur = g_managerguide->getGuideStepCurent();
    return cur && cur->getId() == id && cur->getStepIndex() == step;
}

std::optional<int> parseSceneId(const std::string& text) {
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec == std::errc() && end == text.data() + text.size()) return id;
    for (int i = 1; i <= g_enum_scene_id::kCount; ++i)
        if (getSceneIdName(i) == text) return i;
    return std::nullopt;
}

// "WORD [SECONDS]": the word, and the seconds (60 when none is given); false on a malformed number.
bool splitWordAndSeconds(const std::string& args, std::string& word, double& seconds) {
    const auto space = args.find(' ');
    word = args.substr(0, space);
    seconds = 60;
    if (space == std::string::npos) return !word.empty();
    const std::string rest = args.substr(space + 1);
    char* end = nullptr;
    seconds = std::strtod(rest.c_str(), &end);
    return !word.empty() && end && *end == 0 && seconds > 0;
}

// Frames until the condition holds, for at most that much game time.
bool framesUntil(engine::ScriptRunner& runner, double seconds, const std::function<bool()>& done) {
    double elapsed = 0;
    while (!done()) {
        if (elapsed + 1e-6 >= seconds) return false;
        if (!runner.runFrames(1)) return done();
        elapsed += double(runner.frameDelta());
    }
    return true;
}

} // namespace

void registerGameScriptCommands(engine::ScriptRunner& runner) {
    // Headless frames outrun the network: a script waits for its requests' replies with this.
    runner.registerCommand("wait-http", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        double limit = 10;
        if (!args.empty()) {
            char* end = nullptr;
            limit = std::strtod(args.c_str(), &end);
            if (end == args.c_str() || *end != '\0' || limit <= 0) {
                failure = "wait-http: expected real seconds (a number > 0), found " + (quoted)(args);
                return false;
            }
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        auto& http = engine::HttpClient::getInstance();
        while (http.pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                failure = "wait-http: expected no request in flight within " + std::to_string(limit) + " s, found " +
                          std::to_string(http.pendingCount());
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!r.runFrames(1)) return true;
        }
        // The completions' own follow-ups (a scene change) take effect in the next frame.
        r.runFrames(1);
        return true;
    });

    runner.registerCommand("expect-toast", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        const std::vector<std::string> shown = DialogTip::shownTexts();
        for (const std::string& text : shown)
            if (text == args) return true;
        std::string found;
        for (const std::string& text : shown)
            found += (found.empty() ? "" : ", ") + (quoted)(text);
        failure = "expect-toast: expected a toast showing " + (quoted)(args) + ", found " +
                  (found.empty() ? std::string("none") : found);
        return false;
    });
    runner.registerCommand("expect-scene", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::optional<int> wanted = parseSceneId(args);
        if (!wanted) {
            failure = "expect-scene: expected a scene id, found '" + args + "'";
            return false;
        }
        const int current = GameGlobal::getInstance().getCurrentSceneId();
        if (current == *wanted) return true;
        failure = "expect-scene: expected scene " + sceneText(*wanted) + ", found " + sceneText(current);
        return false;
    });
    // "guide-next": the tutorial advances on the running scene, as a screen's hook or the battle's
    // tutorial point would call it (for scripts that look at a step the screens cannot yet reach).
    runner.registerCommand("guide-next", [](engine::ScriptRunner& r, const std::string&, std::string& failure) {
        if (!g_managerguide) {
            failure = "guide-next: no tutorial manager (before a login)";
            return false;
        }
        g_managerguide->nextGuideStep(GameGlobal::getInstance().getCurrentScene());
        r.runFrames(1);
        return true;
    });
    // "expect-guide ID STEP": that guide runs at that step; "expect-guide none": no guide runs.
    runner.registerCommand("expect-guide", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        const bool doing = g_managerguide && g_managerguide->isGuideDoing();
        if (args == "none") {
            if (!doing) return true;
            failure = "expect-guide: expected no guide, found " + guideText();
            return false;
        }
        const auto space = args.find(' ');
        std::optional<int> id = parseWhole(args.substr(0, space));
        std::optional<int> step = space == std::string::npos ? std::nullopt : parseWhole(args.substr(space + 1));
        if (!id || !step) {
            failure = "expect-guide: expected \"ID STEP\" or \"none\", found " + (quoted)(args);
            return false;
        }
        const BaseGuide* cur = doing ? g_managerguide->getGuideStepCurent() : nullptr;
        if (cur && cur->getId() == *id && cur->getStepIndex() == *step) return true;
        failure = "expect-guide: expected guide " + std::to_string(*id) + " step " + std::to_string(*step) +
                  ", found " + guideText();
        return false;
    });
    // "wait-guide ID STEP [SECONDS]": frames until that guide is at that step; "wait-guide none [SECONDS]": until
    // no guide runs. For at most that many real seconds (30 when none is given); a pause step counts whole
    // wall-clock seconds, so the frames are a little real time apart.
    runner.registerCommand("wait-guide", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        std::istringstream in(args);
        std::string idText, stepText, secondsText, extra;
        in >> idText;
        const bool none = idText == "none";
        if (!none) in >> stepText;
        in >> secondsText >> extra;
        const std::optional<int> id = none ? std::optional<int>(0) : parseWhole(idText);
        const std::optional<int> step = none ? std::optional<int>(0) : parseWhole(stepText);
        double seconds = 30;
        if (!secondsText.empty()) {
            char* end = nullptr;
            seconds = std::strtod(secondsText.c_str(), &end);
            if (!end || *end != 0 || seconds <= 0) seconds = -1;
        }
        if (!id || !step || seconds <= 0 || !extra.empty()) {
            failure = "wait-guide: expected \"ID STEP [SECONDS]\" or \"none [SECONDS]\", found " + (quoted)(args);
            return false;
        }
        auto done = [&] {
            return none ? !(g_managerguide && g_managerguide->isGuideDoing()) : guideAt(*id, *step);
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                failure = "wait-guide: expected " +
                          (none ? std::string("no guide")
                                : "guide " + std::to_string(*id) + " step " + std::to_string(*step)) +
                          " within " + numberText(seconds) + " s, found " + guideText();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!r.runFrames(1)) return done();
        }
        return true;
    });
    // "tap-during-guide NAME ID STEP [TAPS]": a control that must be pressed again and again (attack until a monster
    // falls) is tapped whenever it takes touches, one tap a blow, while that guide stays at that step; at most TAPS
    // taps (20 when none is given). Fails when the guide is not at the step to begin with, or still is after the
    // last tap and a blow's time.
    runner.registerCommand("tap-during-guide", [](engine::ScriptRunner& r, const std::string& args,
                                                  std::string& failure) {
        std::istringstream in(args);
        std::string name, idText, stepText, tapsText, extra;
        in >> name >> idText >> stepText >> tapsText >> extra;
        const std::optional<int> id = parseWhole(idText), step = parseWhole(stepText);
        const std::optional<int> taps = tapsText.empty() ? std::optional<int>(20) : parseWhole(tapsText);
        if (name.empty() || !id || !step || !taps || *taps <= 0 || !extra.empty()) {
            failure = "tap-during-guide: expected \"NAME ID STEP [TAPS]\", found " + (quoted)(args);
            return false;
        }
        const std::string wanted = "guide " + std::to_string(*id) + " step " + std::to_string(*step);
        if (!guideAt(*id, *step)) {
            failure = "tap-during-guide: expected " + wanted + ", found " + guideText();
            return false;
        }
        // A blow's time between taps, as autofight presses: a tap in the middle of a swing would start it again.
        const int gap = std::max(1, int(autofight::kDefaultPeriod / double(r.frameDelta()) + 0.5));
        // Between blows the control is off for a while (the monster's turn, its entrance): waited for, bounded.
        constexpr double kOffSeconds = 20;
        int tapped = 0;
        while (guideAt(*id, *step)) {
            if (tapped == *taps) {
                r.runFrames(gap);
                if (!guideAt(*id, *step)) break;
                failure = "tap-during-guide: expected the guide to leave " + wanted + " within " +
                          std::to_string(*taps) + " taps of " + (quoted)(name) + ", found it still there";
                return false;
            }
            if (!framesUntil(r, kOffSeconds,
                             [&] { return !guideAt(*id, *step) || r.findTopmost(name, true) != nullptr; })) {
                failure = "tap-during-guide: expected " + (quoted)(name) + " to take touches within " +
                          std::to_string(int(kOffSeconds)) + " s at " + wanted + ", found it off after " +
                          std::to_string(tapped) + " taps";
                return false;
            }
            if (!guideAt(*id, *step)) break;
            engine::Node* control = r.findTopmost(name, true);
            const engine::Size cs = control->getContentSize();
            const engine::Vec2 at = control->convertToWorldSpace({cs.width / 2, cs.height / 2});
            auto& backend = r.director().getBackend();
            backend.injectEvent({engine::InputEvent::Kind::TouchBegan, at, 0, engine::KeyCode::Other});
            if (!r.runFrames(1)) return true;
            backend.injectEvent({engine::InputEvent::Kind::TouchEnded, at, 0, engine::KeyCode::Other});
            ++tapped;
            for (int i = 0; i < gap && guideAt(*id, *step); ++i)
                if (!r.runFrames(1)) return true;
        }
        return true;
    });
    runner.registerCommand("wait-scene", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        std::string word;
        double seconds = 60;
        std::optional<int> wanted = splitWordAndSeconds(args, word, seconds) ? parseSceneId(word) : std::nullopt;
        if (!wanted) {
            failure = "wait-scene: expected a scene id and optional seconds, found " + (quoted)(args);
            return false;
        }
        if (framesUntil(r, seconds, [&] { return GameGlobal::getInstance().getCurrentSceneId() == *wanted; }))
            return true;
        failure = "wait-scene: expected scene " + sceneText(*wanted) + " within " + std::to_string(int(seconds)) +
                  " s, found " + sceneText(GameGlobal::getInstance().getCurrentSceneId());
        return false;
    });
    runner.registerCommand("wait-visible", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        std::string name;
        double seconds = 60;
        if (!splitWordAndSeconds(args, name, seconds)) {
            failure = "wait-visible: expected a node name and optional seconds, found " + (quoted)(args);
            return false;
        }
        if (framesUntil(r, seconds, [&] { return r.findTopmost(name, false) != nullptr; })) return true;
        failure = "wait-visible: expected a visible node named " + (quoted)(name) + " within " +
                  std::to_string(int(seconds)) + " s, found none";
        return false;
    });
    // A control that is off between engagements (the HUD's buttons, the avatars) comes back on: what a player waits
    // for before pressing it.
    runner.registerCommand("wait-touchable", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        std::string name;
        double seconds = 60;
        if (!splitWordAndSeconds(args, name, seconds)) {
            failure = "wait-touchable: expected a node name and optional seconds, found " + (quoted)(args);
            return false;
        }
        if (framesUntil(r, seconds, [&] { return r.findTopmost(name, true) != nullptr; })) return true;
        failure = "wait-touchable: expected a visible touch-enabled node named " + (quoted)(name) + " within " +
                  std::to_string(int(seconds)) + " s, found none";
        return false;
    });
    // "expect-locked NAME": the node shows but takes no touches (a tap of it would fail): what a step's lock leaves
    // of the controls it does not point at.
    runner.registerCommand("expect-locked", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        if (args.empty() || args.find(' ') != std::string::npos) {
            failure = "expect-locked: expected a node name, found " + (quoted)(args);
            return false;
        }
        if (!r.findTopmost(args, false)) {
            failure = "expect-locked: expected a visible node named " + (quoted)(args) + ", found none";
            return false;
        }
        if (!r.findTopmost(args, true)) return true;
        failure = "expect-locked: expected " + (quoted)(args) + " to take no touches, found it touch-enabled";
        return false;
    });
    runner.registerCommand("autofight", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        if (args == "off") {
            autofight::stop();
            return true;
        }
        double period = autofight::kDefaultPeriod;
        if (args.rfind("on", 0) == 0 && (args.size() == 2 || args[2] == ' ')) {
            if (args.size() > 3) {
                char* end = nullptr;
                period = std::strtod(args.c_str() + 3, &end);
                if (!end || *end != 0 || period <= 0) {
                    failure = "autofight: expected seconds above 0 after on, found " + (quoted)(args.substr(3));
                    return false;
                }
            }
            autofight::start(period);
            return true;
        }
        failure = "autofight: expected on [SECONDS] or off, found " + (quoted)(args);
        return false;
    });
}
