#include "data/GuideDataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneSwitcher.h"
#include "base/BaseGuide.h"
#include "manager/ManagerGuide.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTutorialGuide = 1001;
// The battle advances three times at its step 35: with fewer steps the extra advances would run
// into the next guide.
constexpr int kTutorialMinSteps = 38;

void countNames(const engine::Json& node, std::map<std::string, int>& counts) {
    if (node.is_object()) {
        if (auto it = node.find("name"); it != node.end() && it->is_string()) ++counts[it->get<std::string>()];
        for (const auto& [key, value] : node.items())
            countNames(value, counts);
    } else if (node.is_array()) {
        for (const auto& v : node)
            countNames(v, counts);
    }
}

int positionOf(int guideId) {
    const auto& ids = g_enum_n_complete_type::guideIds;
    auto it = std::find(ids.begin(), ids.end(), guideId);
    return it == ids.end() ? 0 : int(it - ids.begin()) + 1;
}

bool isNumberOrAbsent(const engine::Json& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() || it->is_null() || it->is_number();
}

} // namespace

const std::vector<std::string>& guideNamesMadeByCode() {
    static const std::vector<std::string> names = {"riposte_bt"};
    return names;
}

std::map<std::string, int> layoutNameCounts(const std::string& resDir) {
    std::map<std::string, int> best;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(resDir) / "ui", ec)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.find(".json") == std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine::Json tree = engine::Json::parse(text.str(), nullptr, false);
        if (tree.is_discarded()) continue;
        std::map<std::string, int> counts;
        countNames(tree, counts);
        for (const auto& [name, n] : counts)
            best[name] = std::max(best[name], n);
    }
    return best;
}

std::vector<std::string> checkGuideRows(const std::vector<engine::Json>& rows,
                                        const std::map<std::string, int>& names) {
    using namespace g_enum_n_step_type;
    std::vector<std::string> problems;
    std::map<int, GuideRows> guides;
    for (size_t i = 0; i < rows.size(); ++i) {
        const engine::Json& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!row.is_object()) {
            problems.push_back(where + ": not an object");
            continue;
        }
        bool typed = true;
        for (const char* key : {"id", "step_index", "type", "priority", "count", "step_type", "button_index",
                                "arrow_position_type", "arrow_rotation", "arrow_position_x", "arrow_position_y",
                                "condition_type", "condition_param1", "condition_param2", "face_type",
                                "face_position_x", "face_position_y", "text_box_position_x", "text_box_position_y",
                                "scene_id", "complete_type"})
            if (!isNumberOrAbsent(row, key)) {
                problems.push_back(where + ": \"" + key + "\" is not a number");
                typed = false;
            }
        for (const char* key : {"text", "button_name"})
            if (auto it = row.find(key); it != row.end() && !it->is_null() && !it->is_string()) {
                problems.push_back(where + ": \"" + key + "\" is not a text");
                typed = false;
            }
        if (!typed) continue;
        auto g = ManagerGuide::makeBaseGuide(row);
        guides[g->getId()].push_back(g);
    }
    for (auto& [id, steps] : guides) {
        const std::string where = "guide " + std::to_string(id);
        const int position = positionOf(id);
        if (position == 0) {
            problems.push_back(where + ": not a guide of the progress string");
            continue;
        }
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto& a, const auto& b) { return a->getStepIndex() < b->getStepIndex(); });
        const bool trigger = position >= 8;
        const int wantedType = trigger ? g_enum_n_guide_type::TRIGGER : g_enum_n_guide_type::SEQUENCE;
        for (size_t i = 0; i < steps.size(); ++i) {
            const BaseGuide& s = *steps[i];
            const std::string at = where + " step " + std::to_string(s.getStepIndex());
            if (s.getStepIndex() != int(i) + 1)
                problems.push_back(where + ": step " + std::to_string(i + 1) + " is missing or doubled");
            if (s.getType() != wantedType)
                problems.push_back(at + ": type " + std::to_string(s.getType()) + ", position " +
                                   std::to_string(position) + " wants " + std::to_string(wantedType));
            if (s.getCompleteType() != position - 1)
                problems.push_back(at + ": complete_type " + std::to_string(s.getCompleteType()) + " instead of " +
                                   std::to_string(position - 1));
            if (s.getStepType() < PAUSE_TIME || s.getStepType() > JUMP_STEP)
                problems.push_back(at + ": unknown step_type " + std::to_string(s.getStepType()));
            if (s.getStepType() == SCENE && !sceneIdHasScreen(s.getSceneId()))
                problems.push_back(at + ": scene " + std::to_string(s.getSceneId()) + " has no screen");
            if (trigger) {
                const int c = s.getConditionType();
                if (c != g_enum_n_condition_type::GENERALS_LEVEL && c != g_enum_n_condition_type::PLAYER_LEVEL)
                    problems.push_back(at + ": a trigger guide needs condition 2 or 3, not " + std::to_string(c));
                if (s.getConditionParam1() > s.getConditionParam2())
                    problems.push_back(at + ": condition_param1 is above condition_param2");
            }
            if (s.getStepType() == BUTTON || s.getStepType() == BUTTON_NO_MUST) {
                const std::string& name = s.getButtonName();
                const auto& coded = guideNamesMadeByCode();
                auto it = names.find(name);
                const int have = it == names.end() ? 0 : it->second;
                const bool byCode = std::find(coded.begin(), coded.end(), name) != coded.end();
                if (s.getButtonIndex() < 1)
                    problems.push_back(at + ": button_index " + std::to_string(s.getButtonIndex()) + " below 1");
                else if (!byCode && have < s.getButtonIndex())
                    problems.push_back(at + ": \"" + name + "\" #" + std::to_string(s.getButtonIndex()) +
                                       " stands in no layout (at most " + std::to_string(have) + " in one file)");
            }
            // The result screen calls without a screen after the battle button.
            if (s.getStepType() == BUTTON && s.getButtonName() == "battle_bt" &&
                (i + 1 >= steps.size() || steps[i + 1]->getStepType() != SCENE))
                problems.push_back(at + ": the step after \"battle_bt\" must be a SCENE step");
        }
        if (steps.empty()) continue;
        const int first = steps.front()->getStepType();
        // Restarts and calls without a screen run the first step; the last lock goes with its screen.
        if (first != SCENE && first != BATTLE_SCENE)
            problems.push_back(where + ": its first step must be SCENE or BATTLE_SCENE");
        if (steps.back()->getStepType() != SCENE) problems.push_back(where + ": its last step must be SCENE");
        if (id == kTutorialGuide) {
            if (first != BATTLE_SCENE) problems.push_back(where + ": its first step must be the battle");
            if (int(steps.size()) < kTutorialMinSteps)
                problems.push_back(where + ": " + std::to_string(steps.size()) + " steps, at least " +
                                   std::to_string(kTutorialMinSteps) + " needed");
        }
    }
    return problems;
}

std::vector<std::string> checkGuideTable(const std::string& resDir) {
    std::ifstream in(fs::path(resDir) / "json" / "Guide.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    engine::Json table = engine::Json::parse(text.str(), nullptr, false);
    if (!table.is_array()) return {"json/Guide.json: not a JSON array"};
    std::vector<engine::Json> rows(table.begin(), table.end());
    std::vector<std::string> problems;
    for (const auto& p : checkGuideRows(rows, layoutNameCounts(resDir)))
        problems.push_back("json/Guide.json: " + p);
    return problems;
}
