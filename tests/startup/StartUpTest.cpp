/*
 * Checks the state a freshly started game is in: the resource search paths and their order, the
 * service globals, the portrait view, the platform setting and the fixed data tables. Each test
 * builds its own TestGame first and then reads the globals and singletons it has set up. The test
 * server stays off throughout, as the checks look at local state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadGameData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "platform/NativePlatform.h"
#include "platform/NativeUtil.h"
#include "sound/Sound.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

namespace {

// Gives the absolute path a lookup should return, so the expectation does not depend on the
// directory the tests are run from.
std::string underRoot(const std::string& rel) {
    return engine::FileUtils::getInstance().getRootDir() + "/" + rel;
}

TEST(StartUp, RegistersTheSearchPathsInTheirOrderBeforeTheModulesOwn) {
    TestGame game(TestGameOptions{.startServer = false});
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    // Fatal on purpose: the checks below read entries up to index 50, which a shorter list does
    // not have.
    ASSERT_GE(paths.size(), 51u);
    EXPECT_EQ(paths, gameSearchPaths());
    EXPECT_EQ(paths.front(), "res");
    EXPECT_EQ(paths[29], "res/Animation/fengmiandonghua");
    EXPECT_EQ(paths[38], "res/pavoui/click_to_start_the_game");
    EXPECT_EQ(paths[48], "res/sound/skill");
    // The fiftieth repeats an earlier folder with a trailing slash: two entries, kept apart.
    EXPECT_EQ(paths[49], "res/monster_ossel/");
    // Whole strings are compared, so the entry with the trailing slash is not counted and the
    // result is 1, not 2.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "res/monster_ossel"), 1);
    EXPECT_EQ(paths[50], "res/json"); // the modules' own folders come after the fifty

    // The data tree and the paths agree: the bare names the game asks for are found where they live.
    struct Case {
        const char* name;
        const char* foundAt;
    };
    const Case cases[] = {
        {"fengmiandonghua.ExportJson", "res/Animation/fengmiandonghua/fengmiandonghua.ExportJson"},
        {"click_to_start_the_game.ExportJson", "res/pavoui/click_to_start_the_game/click_to_start_the_game.ExportJson"},
        {"data_config.json", "res/data_config.json"}, // "res" comes first
        {"enemydefandhureft.json", "res/json/enemydefandhureft.json"},
        {"AllStages.json", "res/json/AllStages.json"},
    };
    auto& fu = engine::FileUtils::getInstance();
    for (const Case& c : cases)
        EXPECT_EQ(fu.fullPathForFilename(c.name), underRoot(c.foundAt)) << c.name;
}

TEST(StartUp, MakesTheServicesAndThePortraitView) {
    TestGame game(TestGameOptions{.startServer = false});
    EXPECT_NE(g_nativeutil, nullptr);
    EXPECT_NE(g_nativeplatform, nullptr);
    EXPECT_NE(g_sound, nullptr);
    EXPECT_EQ(g_umeng, nullptr); // analytics exist on Android only
    EXPECT_EQ(engine::Director::getInstance().getDesignResolutionSize(), engine::Size(720, 1280));
    EXPECT_EQ(g_size_visible, engine::Size(720, 1280));
    EXPECT_FALSE(isDebug);
    EXPECT_FALSE(g_load_update_pause);
    EXPECT_EQ(g_enum_cur_battle_type, g_enum_battle_type::DEFAULE_TYPE);
}

TEST(StartUp, PlatformTypeComesFromTheSettingAndHoldsForTheRun) {
    for (int platform : {0, 1, 2}) {
        TestGame game(TestGameOptions{.startServer = false, .platform = platform});
        EXPECT_EQ(g_nativeplatform->getPlatformType(), platform);
        // For platform 0 this changes nothing; the passes with 1 and 2 are the ones that would
        // notice the setting being read again.
        setenv("VELMORA_PLATFORM", "0", 1); // a later change of the environment does not reach the run
        game.frames(2);
        EXPECT_EQ(g_nativeplatform->getPlatformType(), platform);
    }
}

TEST(StartUp, FixedDataFilesAreFoundThroughTheGamesPaths) {
    TestGame game(TestGameOptions{.startServer = false});
    engine::Json eft = LoadGameData::getEnemyDefAndHurEftTable();
    for (const char* kind : {"effectsDefense", "effectsHurt"}) {
        const Json byElement = initJsonField(eft, kind, Json::object());
        for (int e = 1; e <= 6; ++e) {
            const Json* entry = jsonMember(byElement, elementNameOf(e));
            // Must stop the test here, because the entry is dereferenced on the next line; the
            // message names the table and the element number.
            ASSERT_NE(entry, nullptr) << kind << " " << e;
            EXPECT_FALSE(initJsonField(*entry, "effectArmatureName", "").empty());
        }
    }
    engine::Json config = LoadGameData::getDataConfig();
    // Each level has an empty object as its fallback and the last value has 0.0, so an absent
    // entry ends up failing the greater-than-zero check.
    engine::Json breaks =
        initJsonField(initJsonField(config, "battleConfig", Json::object()), "attackBreakTimes", Json::object());
    EXPECT_GT(initJsonField(breaks, "middle", 0.0), 0.0);
    engine::Json scenes = LoadGameData::getAllScenes();
    // A filled array would pass the emptiness check as well, so the type is settled first.
    ASSERT_TRUE(scenes.is_object());
    EXPECT_FALSE(scenes.empty());
}

} // namespace
