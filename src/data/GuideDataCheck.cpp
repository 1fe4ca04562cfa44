/*
 * Holds the tutorial's guide table against the layouts it points at. checkGuideTable parses
 * Guide.json, gathers widget name counts from the layout files under res/ui and hands both to
 * checkGuideRows. That function groups the rows into guides, sorts each guide's steps and walks
 * them in order, carrying the screen that would be showing. SCENE steps set that screen through
 * guideScreens(), guided buttons change it through guideMoves(), and these two tables are tied
 * together by screen name alone. Faults are collected as texts, so one bad row or guide does not
 * stop the rest from being checked.
 */
#include "data/GuideDataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "base/BaseGuide.h"
#include "manager/ManagerGuide.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTutorialGuide = 1001;
// The battle advances three times at its step 35: with fewer steps the extra advances would run
// into the next guide.
constexpr int kTutorialMinSteps = 38;

// Adds to counts instead of clearing it, so the caller chooses the scope by the map it passes. An
// object counts once for its own string "name", then its children are searched at any depth: a
// panel "a" holding two nodes "b" gives a=1, b=2.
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

// The place in guideIds carries meaning, counted from 1 so that 0 can stand for an unknown id.
// checkGuideRows derives the wanted type and complete_type from it, so reordering guideIds changes
// what each guide must hold.
int positionOf(int guideId) {
    const auto& ids = g_enum_n_complete_type::guideIds;
    auto it = std::find(ids.begin(), ids.end(), guideId);
    return it == ids.end() ? 0 : int(it - ids.begin()) + 1;
}

// An explicit null passes like a missing key; a number written as text, such as "3", does not.
bool isNumberOrAbsent(const engine::Json& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() || it->is_null() || it->is_number();
}

// A screen a guide leads through: its own layouts, and the layouts repeated as rows of its lists
// (their names take any index: the lock counts the rows the list holds).
struct GuideScreen {
    // The key that guideMoves() refers to and that screenNamed looks up, also printed in the
    // reports. Renaming a screen means renaming it in both tables.
    const char* name;
    int sceneId; // 0: reached only through a button
    // File names are looked up as paths below res/ui, so a layout in a subfolder would need that
    // folder in its name here.
    std::vector<const char*> layouts;
    std::vector<const char*> rows;
};

// What a guided button does to the screen: switches to another, or adds a pop-up's layouts to it.
struct GuideMove {
    // Must equal a GuideScreen name. A move whose screen matches none is never applied, and the
    // button then leaves the screen as it was.
    const char* screen;
    std::vector<const char*> buttons;
    // When set it wins and popup is not looked at, so a move either switches the screen or adds to
    // it.
    const char* to;                   // the screen switched to, or nullptr
    std::vector<const char*> popup;   // the layouts the pop-up adds
};

// Listed with each screen below, so a guided name that stands in the bar is found wherever the
// guide is.
constexpr const char* kBottomBar = "general_navigation_down_1.json";

// The two hero lists share their main layout but stay separate entries, because the same
// "State_bar" leads to the details from one and back to the home page from the other. The picking
// list has scene id 0, so a SCENE step cannot open it; only the home page's replace buttons do. It
// also takes one row layout fewer.
const std::vector<GuideScreen>& guideScreens() {
    using namespace g_enum_scene_id;
    static const std::vector<GuideScreen> screens = {
        {"home page", HOME_PAGE_SCENE, {"home_2_1.json", kBottomBar}, {}},
        {"hero list", GENERALS_LIST, {"wuqikuliebiao_1_jiafanhui.json", kBottomBar},
         {"wuqikuliebiao_leibiao1.json", "wuqikuliebiao_liebiao2.json"}},
        {"hero list picking", 0, {"wuqikuliebiao_1_jiafanhui.json", kBottomBar}, {"wuqikuliebiao_leibiao1.json"}},
        {"hero details", GENERALS_DETAILS, {"beibao_4_1.json", kBottomBar}, {}},
        {"chapter map", SELECT_LEVLE, {"ditu_4.json", kBottomBar},
         {"ditu_1.json", "ditu_2.json", "ditu_3.json", "ditu_1jy.json", "ditu_2jy.json", "ditu_3jy.json"}},
        {"battle list", COMBAT_LEVLE, {"xuanxiaoguan_1.json", kBottomBar}, {"xuanxiaoguan_1_1.json"}},
        {"hire choice", SELECT_Friend, {"xuanduiyou_1.json", kBottomBar}, {"xuanduiyou_1_1.json"}},
        {"team confirmation", ATTACKCONFIRM, {"zhuangbeifangan_1.json", kBottomBar}, {"zhuangbeifangan_1_1.json"}},
        {"mall", MALL_SCENE, {"mall_1.json", kBottomBar}, {}},
    };
    return screens;
}

// A button is matched together with the screen it is pressed on, so one name may lead to different
// places. The first entry that fits decides. A new button that changes the screen needs an entry
// here, or the steps after it are held to the screen before it.
const std::vector<GuideMove>& guideMoves() {
    static const std::vector<GuideMove> moves = {
        {"home page", {"replace_1", "replace_2", "replace_3"}, "hero list picking", {}},
        {"home page", {"attribute_1", "attribute_2", "attribute_3"}, "hero details", {}},
        {"home page", {"present_bt"}, "chapter map", {}},
        {"hero list picking", {"State_bar"}, "home page", {}},
        {"hero list", {"State_bar"}, "hero details", {}},
        {"hero details",
         {"Button_Wp_01", "Button_Wp_02", "Button_Wp_03", "Button_Wp_04", "Button_Wp_05", "Button_Wp_06"},
         nullptr,
         {"beibao_Equipment_up_2.json"}},
        {"hero details", {"hero_upgrade_Weaponry"}, nullptr, {"beibao_class_up_1.json", "beibao_class_up_2.json"}},
        {"hero details",
         {"icon_skill1_Wp", "icon_skill2_Wp", "icon_skill3_Wp", "icon_skill4_Wp"},
         nullptr,
         {"beibao_skill_up_1.json"}},
        {"chapter map", {"stage_icon_1", "stage_icon_2", "stage_icon_3", "stage_icon_4", "stage_icon_5"}, "battle list",
         {}},
        {"battle list", {"play_button"}, "hire choice", {}},
        {"hire choice", {"partner_item"}, nullptr, {"employment_popup_huafei.json"}},
        {"hire choice", {"OK", "skip_bt"}, "team confirmation", {}},
        // A single draw's pop-up, whose chest, once opened, shows the drawn hero's card over it.
        {"mall",
         {"chest_extraction_time", "chest_extraction_time_2"},
         nullptr,
         {"kaijiangdiaoluo_1.json", "luck_draw_generals_arise_1.json"}},
    };
    return moves;
}

// The screen as a step sees it: the names of its layouts (with pop-ups), and those of its rows.
struct ScreenNames {
    std::string name;
    // Copies of each name that can be reached by button_index, summed over the screen's layouts
    // and the pop-ups opened on it.
    std::map<std::string, int> counts;
    std::vector<std::string> rowNames;
};

// Sums over layouts, unlike layoutNameCounts, because these layouts are on screen together: a name
// twice in the screen's layout and once in the bar gives 3. A file that is not in byFile adds
// nothing, so names expected from it are then reported as not on the screen.
void addLayout(const LayoutNames& byFile, const std::string& file, std::map<std::string, int>& counts) {
    auto it = byFile.find(file);
    if (it == byFile.end()) return;
    for (const auto& [name, n] : it->second)
        counts[name] += n;
}

std::optional<ScreenNames> screenNamed(const LayoutNames& byFile, const std::string& name) {
    for (const auto& s : guideScreens()) {
        if (name != s.name) continue;
        ScreenNames out{s.name, {}, {}};
        for (const char* f : s.layouts)
            addLayout(byFile, f, out.counts);
        // The counts of the rows are dropped and only their names kept, since the number of rows
        // depends on the list's content and not on the layout.
        std::map<std::string, int> rows;
        for (const char* f : s.rows)
            addLayout(byFile, f, rows);
        for (const auto& [n, count] : rows)
            out.rowNames.push_back(n);
        return out;
    }
    return std::nullopt;
}

// A scene without an entry gives nullopt, which is no fault: the steps after it are checked
// against the name counts of res/ui alone.
std::optional<ScreenNames> screenOfScene(const LayoutNames& byFile, int sceneId) {
    for (const auto& s : guideScreens())
        if (s.sceneId == sceneId && sceneId != 0) return screenNamed(byFile, s.name);
    return std::nullopt;
}

// The step's name on the screen, or the reason it is not there.
std::optional<std::string> notOnScreen(const ScreenNames& screen, const std::string& name, int index) {
    if (std::find(screen.rowNames.begin(), screen.rowNames.end(), name) != screen.rowNames.end()) return std::nullopt;
    auto it = screen.counts.find(name);
    const int have = it == screen.counts.end() ? 0 : it->second;
    if (have >= index) return std::nullopt;
    return "\"" + name + "\" #" + std::to_string(index) + " is not on the " + screen.name + " (" +
           std::to_string(have) + " there)";
}

// The screen after the guided button has acted; nullopt when the check does not know where it leads.
std::optional<ScreenNames> afterButton(const LayoutNames& byFile, ScreenNames screen, const std::string& name) {
    for (const auto& m : guideMoves()) {
        if (screen.name != m.screen) continue;
        if (std::find_if(m.buttons.begin(), m.buttons.end(), [&](const char* b) { return name == b; }) ==
            m.buttons.end())
            continue;
        // The target is built anew from its layouts, which drops the pop-ups of the screen left
        // behind.
        if (m.to) return screenNamed(byFile, m.to);
        for (const char* f : m.popup)
            addLayout(byFile, f, screen.counts);
        return screen;
    }
    // A button the table does not list keeps the screen (the elite switch flips the map in place).
    return screen;
}

} // namespace

// Names listed here are excused from the layout counts in checkGuideRows, but not from the check
// against a known screen.
const std::vector<std::string>& guideNamesMadeByCode() {
    static const std::vector<std::string> names = {"riposte_bt"};
    return names;
}

// Takes the maximum over files and not the sum, because separate files need not be on screen
// together: a name twice in one file and three times in another gives 3. A missing ui folder gives
// an empty map through ec instead of an exception.
std::map<std::string, int> layoutNameCounts(const std::string& resDir) {
    std::map<std::string, int> best;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(resDir) / "ui", ec)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.find(".json") == std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The false turns parse exceptions off; a broken file comes back as discarded and is
        // passed over, so its names count as absent.
        engine::Json tree = engine::Json::parse(text.str(), nullptr, false);
        if (tree.is_discarded()) continue;
        std::map<std::string, int> counts;
        countNames(tree, counts);
        for (const auto& [name, n] : counts)
            best[name] = std::max(best[name], n);
    }
    return best;
}

LayoutNames layoutNamesByFile(const std::string& resDir) {
    LayoutNames out;
    std::error_code ec;
    const fs::path ui = fs::path(resDir) / "ui";
    for (const auto& entry : fs::recursive_directory_iterator(ui, ec)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.find(".json") == std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine::Json tree = engine::Json::parse(text.str(), nullptr, false);
        if (tree.is_discarded()) continue;
        // Keys use forward slashes on every platform, so they compare equal to the names in
        // guideScreens(). A layout without names still gets an entry, with an empty map.
        countNames(tree, out[fs::relative(entry.path(), ui, ec).generic_string()]);
    }
    return out;
}

std::vector<std::string> checkGuideRows(const std::vector<engine::Json>& rows,
                                        const std::map<std::string, int>& names, const LayoutNames* byFile) {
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
        // Types are checked before makeBaseGuide sees the row, and all wrong fields of a row are
        // reported at once. A row that fails is left out of its guide, so its step may be reported
        // as missing further down as well.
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
        // Rows may stand in any order in the table. The stable sort keeps doubled step indexes in
        // table order, so the reports do not change from run to run.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto& a, const auto& b) { return a->getStepIndex() < b->getStepIndex(); });
        // The first seven positions are sequence guides and those from the eighth on trigger
        // guides. Position 7 thus wants SEQUENCE with complete_type 6, position 8 TRIGGER with
        // complete_type 7.
        const bool trigger = position >= 8;
        std::optional<ScreenNames> screen;
        bool lost = false; // past a name not on its screen

        const int wantedType = trigger ? g_enum_n_guide_type::TRIGGER : g_enum_n_guide_type::SEQUENCE;
        for (size_t i = 0; i < steps.size(); ++i) {
            const BaseGuide& s = *steps[i];
            const std::string at = where + " step " + std::to_string(s.getStepIndex());
            // Compares each step with its place after sorting. With steps 1, 2, 4, 5 the third and
            // fourth places both differ, so one gap is reported again for each step behind it.
            if (s.getStepIndex() != int(i) + 1)
                problems.push_back(where + ": step " + std::to_string(i + 1) + " is missing or doubled");
            if (s.getType() != wantedType)
                problems.push_back(at + ": type " + std::to_string(s.getType()) + ", position " +
                                   std::to_string(position) + " wants " + std::to_string(wantedType));
            if (s.getCompleteType() != position - 1)
                problems.push_back(at + ": complete_type " + std::to_string(s.getCompleteType()) + " instead of " +
                                   std::to_string(position - 1));
            // The range test relies on PAUSE_TIME being the lowest and JUMP_STEP the highest step
            // type, with no unused values between; a new type outside them must move these bounds.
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
            if (s.getStepType() == SCENE || s.getStepType() == BATTLE_SCENE)
            {
                // A battle scene, a scene without an entry or a call without byFile leaves the
                // screen unknown. Clearing lost as well lets the check start afresh after an
                // earlier fault.
                screen = byFile && s.getStepType() == SCENE ? screenOfScene(*byFile, s.getSceneId()) : std::nullopt;
                lost = false;
            }
            if (s.getStepType() == BUTTON || s.getStepType() == BUTTON_NO_MUST) {
                const std::string& name = s.getButtonName();
                // On a known screen its own count holds (rows of a list take any index); past a fault
                // the screen is not known and the count is not held against the whole of res/ui either.
                const bool heldToScreen = (screen || lost) && s.getButtonIndex() >= 1;
                if (screen && heldToScreen) {
                    // Past a name that is not there, where the guide goes is not known: one fault, one report.
                    if (auto why = notOnScreen(*screen, name, s.getButtonIndex())) {
                        problems.push_back(at + ": " + *why);
                        screen.reset();
                        lost = true;
                    } else {
                        // Runs after the name was found, because the button acts on the screen it
                        // stands on; the next step sees the result. byFile cannot be null here,
                        // since a screen is set only when it was given.
                        screen = afterButton(*byFile, *screen, name);
                    }
                }
                const auto& coded = guideNamesMadeByCode();
                auto it = names.find(name);
                const int have = it == names.end() ? 0 : it->second;
                const bool byCode = std::find(coded.begin(), coded.end(), name) != coded.end();
                if (s.getButtonIndex() < 1)
                    problems.push_back(at + ": button_index " + std::to_string(s.getButtonIndex()) + " below 1");
                else if (!byCode && (have < 1 || (!heldToScreen && have < s.getButtonIndex())))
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
            // The three advances at step 35 reach 38, so 37 steps are one too few. This counts
            // rows, while gaps between them are reported above.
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
    // A file that cannot be opened leaves the text empty, which does not parse either, so a
    // missing table and a broken one end in this same report.
    if (!table.is_array()) return {"json/Guide.json: not a JSON array"};
    std::vector<engine::Json> rows(table.begin(), table.end());
    std::vector<std::string> problems;
    // Kept in a local because checkGuideRows takes it by pointer and reads it throughout the walk.
    const LayoutNames byFile = layoutNamesByFile(resDir);
    for (const auto& p : checkGuideRows(rows, layoutNameCounts(resDir), &byFile))
        problems.push_back("json/Guide.json: " + p);
    return problems;
}
