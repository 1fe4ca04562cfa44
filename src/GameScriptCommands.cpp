#include "GameScriptCommands.h"

#include <charconv>
#include <string>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "dialog/DialogTip.h"
#include "engine/ScriptRunner.h"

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
std::optional<int> parseSceneId(const std::string& text) {
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec == std::errc() && end == text.data() + text.size()) return id;
    for (int i = 1; i <= g_enum_scene_id::kCount; ++i)
        if (getSceneIdName(i) == text) return i;
    return std::nullopt;
}

} // namespace

void registerGameScriptCommands(engine::ScriptRunner& runner) {
    runner.registerCommand("expect-toast", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        const std::vector<std::string> shown = DialogTip::shownTexts();
        for (const std::string& text : shown)
            if (text == args) return true;
        std::string found;
        for (const std::string& text : shown)
            found += (found.empty() ? "" : ", ") + quoted(text);
        failure = "expect-toast: expected a toast showing " + quoted(args) + ", found " +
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
}
