// The check of the names the hero screens, the inventory and the battle look up, and of
// the summon's descriptors: clean on the repository's data; on a copy with
// one fault each, the fault by file and name.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "data/ScreenLayoutsCheck.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Needs the real res folder under VELMORA_SOURCE_DIR; a widget renamed there without its screen's
// lookup shows up here.
TEST(ScreenLayoutsCheck, TheRepositoryDataIsSound) {
    EXPECT_THAT(checkScreenLayouts(std::string(VELMORA_SOURCE_DIR) + "/res"), IsEmpty());
}

// Gives each test its own copy of the parts of res that the check reads, so that a test can damage
// files without touching the repository.
class CopiedTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries that run at the same time out of each other's trees.
        res = fs::temp_directory_path() / ("velmora-screens-" + std::to_string(::getpid())) / "res";
        const fs::path from = fs::path(VELMORA_SOURCE_DIR) / "res";
        fs::create_directories(res);
        fs::copy(from / "ui", res / "ui", fs::copy_options::recursive);
        fs::create_directories(res / "pavoui");
        for (const char* l : {"pause_1.ExportJson", "two_give_up.ExportJson"})
            fs::copy(from / "pavoui" / l, res / "pavoui" / l);
        fs::create_directories(res / "Animation");
        // Only these animation folders are copied. If the check comes to need another one, add it
        // here, or the clean check that opens the test below fails.
        for (const char* a : {"choujiang", "choujiangguang", "button_effects", "button_effects_rising_star",
                              "wujiang_shengxing", "shengji_texiao", "dengjitisheng", "shangdianchatu", "kezhanchatu",
                              "mall_ui_effects_wood", "mall_ui_effects_gold", "wood_gacha_wait", "gold_gacha_wait",
                              "dianjidakaibaoxiang", "baoxiang_beijingguang", "wood_gacha_open", "gold_gacha_open"})
            fs::copy(from / "Animation" / a, res / "Animation" / a, fs::copy_options::recursive);
        fs::create_directories(res / "armature/ui");
        for (const char* a : {"zhuangbei.ExportJson", "shengxingchenggong.ExportJson"})
            fs::copy(from / "armature/ui" / a, res / "armature/ui" / a);
    }
    // Removes the folder with the process id, not just res inside it. The copies are made without
    // an overwrite option, so files left behind would make the next SetUp in this process throw.
    void TearDown() override { fs::remove_all(res.parent_path()); }
    // Changes the first match only. Callers include the JSON quotes in the text, so that a longer
    // name that merely contains it does not match. A failed ASSERT leaves this helper, not the
    // calling test, but still marks the test as failed.
    void replace(const std::string& rel, const std::string& from, const std::string& to) {
        std::ifstream in(res / rel);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(res / rel) << text;
    }
    fs::path res;
};

TEST_F(CopiedTree, EachFaultIsNamedWithItsFile) {
    // The untouched copy has to be clean first; otherwise a file absent from the copy could pass
    // for one of the faults made below.
    EXPECT_THAT(checkScreenLayouts(res.string()), IsEmpty());
    // Only the case of one letter changes, so this also shows that widget names are compared
    // exactly.
    replace("ui/beibao_2_1.json", "\"Slider\"", "\"slider\"");
    replace("ui/wuqikuliebiao_liebiao2.json", "\"Button_can_summon\"", "\"Button_summon\"");
    replace("Animation/choujiang/choujiang.ExportJson", "\"baozha\"", "\"boom\"");
    fs::remove(res / "ui/employment_popup.json");
    replace("ui/zhandouzhong_1.layout.json", "\"xing_5_3\"", "\"xing_5_\"");
    fs::remove(res / "pavoui/two_give_up.ExportJson");
    // ElementsAre also fixes the order, which is the check's and not that of the edits: the
    // animation is spoiled third but reported last. All six faults show in one run, so the check
    // does not stop at the first.
    EXPECT_THAT(checkScreenLayouts(res.string()),
                ElementsAre("ui/beibao_2_1.json: no widget \"Slider\"; its screen looks it up",
                            "ui/wuqikuliebiao_liebiao2.json: no widget \"Button_can_summon\"; its screen looks it up",
                            "ui/employment_popup.json: missing",
                            "ui/zhandouzhong_1.layout.json: no widget \"xing_5_3\"; its screen looks it up",
                            "pavoui/two_give_up.ExportJson: missing",
                            "Animation/choujiang/choujiang.ExportJson: its first movement has no frame event "
                            "\"baozha\"; the screen that plays it waits for it"));
}

} // namespace
