// The data check's rule that a guided name stands on the screen its step runs on, over the real
// guide table and layouts, each case one row changed: a name the layouts make only on another
// screen, a count the screen does not have, and the rows of a list that take any index.
#include <gtest/gtest.h>

#include <fstream>

#include "data/GuideDataCheck.h"

namespace route_test {
namespace {

using engine::Json;

struct CheckCase {
    const char* what;
    int guide, step;
    const char* name;
    int index;
    const char* problem; // a piece of the one problem expected, or "" for none
};

class GuideScreenCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(GuideScreenCheck, FindsTheGuidedNameOnTheScreenOfItsStep) {
    const CheckCase& c = GetParam();
    const std::string res = std::string(VELMORA_SOURCE_DIR) + "/res";
    std::ifstream in(res + "/json/Guide.json");
    const Json table = Json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_array());
    std::vector<Json> rows(table.begin(), table.end());
    bool changed = false;
    for (Json& r : rows)
        if (r.value("id", 0) == c.guide && r.value("step_index", 0) == c.step) {
            r["button_name"] = c.name;
            r["button_index"] = c.index;
            changed = true;
        }
    ASSERT_TRUE(changed) << c.what;

    const LayoutNames byFile = layoutNamesByFile(res);
    const auto problems = checkGuideRows(rows, layoutNameCounts(res), &byFile);
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(problems.empty()) << c.what << ": " << testing::PrintToString(problems);
    } else {
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
    }
}

const CheckCase kCases[] = {
    {"the table as it stands", 2004, 3, "Button_Wp_01", 1, ""},
    {"a home page button guided on the hero details", 2004, 3, "present_bt", 1,
     "guide 2004 step 3: \"present_bt\" #1 is not on the hero details"},
    {"a pop-up's button before the pop-up opens", 2004, 3, "equipment_Buttones", 1, "is not on the hero details"},
    {"a seventh slot on a screen of six", 2004, 3, "Button_Wp_01", 2, "\"Button_Wp_01\" #2 is not on the hero details"},
    {"the hero list's row after the switch to the chapter map", 2003, 3, "State_bar", 1, "is not on the chapter map"},
    {"the third card of the battle list", 2003, 4, "play_button", 3, ""},
    {"the hire pop-up's button on the hire choice", 2003, 5, "OK", 1, "is not on the hire choice"},
    {"the draw pop-up's OK before the draw", 2001, 2, "queding", 1, "guide 2001 step 2: \"queding\" #1 is not on the mall"},
    {"the drawn hero's card after the draw", 2001, 3, "sure", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Steps, GuideScreenCheck, testing::ValuesIn(kCases));

} // namespace
} // namespace route_test
