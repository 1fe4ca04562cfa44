/*
 * Checks LoadgameUI: a numeric id leads to a file name and from there to a new widget tree, and a
 * set of animation files leads to an armature asked for by name. Return values are checked
 * together with the log, which LogCapture collects while it is in scope. Armature data has to be
 * registered by loadAnimation before loadArmatureBone can build from it. That registry is shared
 * by the whole process, so the last test uses a name of its own and takes it out again.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UiKitFixture.h"
#include "engine/FileUtils.h"
#include "engine/anim/ArmatureDataManager.h"

using namespace engine;
using uikit_test::LogCapture;
using uikit_test::UiKitTest;

namespace {

using LayoutLoaderTest = UiKitTest;

TEST_F(LayoutLoaderTest, EachIdRangeReadsItsOwnFile) {
    // The ids come from three separate enums, so the table covers the change from one range to the
    // next as well as single files.
    struct Case {
        int id;
        const char* file; // what the id names
        const char* root; // the root widget of that file
    } cases[] = {
        {g_enum_n_ui_file_name_map_jy_id::SECOND_SELECT_LEVLE_JY, "ditu_2jy.json", "ditu_2jy"},
        {g_enum_n_ui_file_name_map_id::THIRD_SELECT_LEVLE, "ditu_3.json", "ditu_3"},
        {g_enum_n_ui_file_name_id::BATTLE_FILE, "zhandouzhong_1.csb", "zhandouzhong_1"},
        {g_enum_n_ui_file_name_id::TOP_INFO, "top_info.json", "top_info"},
        {g_enum_n_ui_file_name_id::PORMPT_BOX_PANEL, "tongyongkuang.json", "tongyongkuang"},
        {g_enum_n_ui_file_name_id::DIALOGBUTTON, "gold_coin_pop_1.json", "Panel_14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(getUiFileName(c.id), c.file);
        // Made anew in each round, so the count below covers one load only.
        LogCapture log;
        ui::WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(c.id);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), c.root);
        EXPECT_TRUE(log.has("loadWidgetByID ----------------------- id == " + std::to_string(c.id)));
        // The single line is the id trace; any complaint from the layout reader would make it
        // more. The second load has to stay below this check, as it logs again.
        EXPECT_EQ(log.lines.size(), 1u) << log.lines.back(); // the file read cleanly
        // No cache: every call is a tree of its own.
        EXPECT_NE(LoadgameUI::getInstance().loadWidgetByID(c.id), root);
    }
}

TEST_F(LayoutLoaderTest, TheBattleScreenComesFromTheCompiledBinaryLayout) {
    EXPECT_EQ(ui::LayoutReader::formatForName("zhandouzhong_1.csb"), ui::LayoutFormat::Binary);
    // Only its source sits in the repo; the build writes the binary form into its own tree.
    const std::string found = FileUtils::getInstance().fullPathForFilename("zhandouzhong_1.csb");
    // Compared as paths, element by element, so a doubled separator makes no difference.
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(VELMORA_GENERATED_RES) / "ui/zhandouzhong_1.csb");
    EXPECT_TRUE(std::filesystem::exists(VELMORA_SOURCE_DIR "/res/ui/zhandouzhong_1.layout.json"));
    ui::WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::BATTLE_FILE);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getContentSize(), (Size{720, 1280}));
}

TEST_F(LayoutLoaderTest, AnIdOutsideTheTablesGivesNoWidget) {
    for (int id : {-1, 0, 99, 103, 199, 203, 1000}) {
        SCOPED_TRACE(id);
        LogCapture log;
        EXPECT_EQ(LoadgameUI::getInstance().loadWidgetByID(id), nullptr);
        // The trace is written for an unknown id too, so the log shows which id was asked for when
        // no widget comes back.
        EXPECT_TRUE(log.has("loadWidgetByID ----------------------- id == " + std::to_string(id)));
    }
}

// An armature description of a name no other test registers.
std::string writeProbeArmature() {
    // Copies the cover fixture with its armature renamed. The name must be in the file: if the
    // search finds nothing, replace throws. Only the first occurrence is changed.
    std::ifstream in(VELMORA_SOURCE_DIR "/tests/fixtures/anim/cover.ExportJson");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string cover = "\"fengmiandonghua\"";
    s.replace(s.find(cover), cover.size(), "\"uikit_probe\"");
    const std::string path = testing::TempDir() + "/uikit_probe.ExportJson";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path) << s;
    return path;
}

TEST_F(LayoutLoaderTest, ArmaturesNeedAllTheirFilesAndAName) {
    const std::string exportJson = writeProbeArmature();
    {
        LogCapture log;
        LoadgameUI::getInstance().loadAnimation("cover0.png", "", exportJson);
        EXPECT_TRUE(log.has("the loadAnimation function param ERROR"));
        // An empty plist name refuses the whole call: nothing is registered, although the export
        // file itself is good.
        EXPECT_EQ(ArmatureDataManager::getInstance().getAnimationData("uikit_probe"), nullptr);
    }
    {
        LogCapture log;
        EXPECT_EQ(LoadgameUI::getInstance().loadArmatureBone(""), nullptr);
        EXPECT_TRUE(log.has("the loadArmatureBone function parma is ERROR"));
    }
    LoadgameUI::getInstance().loadAnimation("cover0.png", "cover0.plist", exportJson);
    ArmaturePtr armature = LoadgameUI::getInstance().loadArmatureBone("uikit_probe");
    ASSERT_TRUE(armature);
    EXPECT_FALSE(armature->isEmpty());
    // Each call builds an armature of its own from the shared data.
    EXPECT_NE(LoadgameUI::getInstance().loadArmatureBone("uikit_probe"), armature);
    // The registry outlives the test; left in, the entry would break the nullptr check above when
    // the test is repeated in one process.
    ArmatureDataManager::getInstance().removeArmatureFileInfo(exportJson);
}

} // namespace
