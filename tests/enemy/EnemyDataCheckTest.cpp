/*
 * Runs the enemy table checker over two data trees: the sample game's own, where it must find
 * nothing, and a broken one, where its report must match a fixed list line for line. Both tests
 * work through the one FileUtils instance, so each sets the root folder and the search paths
 * itself before it calls checkEnemyTables, and neither relies on which test ran before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameMain.h"
#include "data/EnemyDataCheck.h"
#include "engine/FileUtils.h"

namespace {

TEST(EnemyDataCheck, TheSampleGameIsSound) {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths(gameSearchPaths());
    const auto problems = checkEnemyTables();
    // Each problem becomes a non-fatal failure of its own, so a single run shows the full list
    // instead of stopping at the first line.
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}

// One fault of each kind in a small tree, and nothing else reported.
TEST(EnemyDataCheck, BrokenFixtureReportsEachFault) {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    // The sample game's paths are left out here, so the faults expected below come from the
    // fixture folder.
    fu.setSearchPaths({"tests/fixtures/enemy_broken"});
    auto problems = checkEnemyTables();
    std::vector<std::string> expected = {
        // behaviour that does not parse, that is missing, that names nothing
        "monster_ai.json 2003: \"weight\" is not a share from 0 to 1 in hundredths",
        "monster_ai.json 2002: monster 2002 of AllMonsters.json has no behaviour entry",
        "monster_ai.json 9999: names no monster of the monster or dragon-boss tables",
        "monster_ai.json 2005: the weights sum to 0.90, not 1",
        // animations the behaviour names that the descriptor lacks
        "monster_ai.json 2001: action \"taunt_01\" has no animation in m_pavo.csb",
        "guide_monster_ai.json 2002: action \"defense_01\" has no animation in m_skel.json",
        "monster_ai.json 2005: attack \"attack_02\" has no frame event \"attack_02\" to strike at in m_pavo.csb",
        "AllMonsters.json 2002: has no animation \"dead_01\" in m_skel.json",
        "AllMonsters.json 2004: no animation descriptor \"m_missing.json\" is found",
        // sounds
        "monster_sound_config.json 2002: not an object from frame event to sound",
        "monster_sound_config.json 2001: sound \"m_x\" is bound to frame event \"nothing\", which no animation of "
        "m_pavo.csb has",
        // effects
        "enemydefandhureft.json effectsHurt: has no entry for \"dark\"",
        "enemydefandhureft.json effectsHurt.light: \"fx_hurt.json\" makes the armature \"fx_hurt\", not "
        "\"fx_hurt_light\"",
    };
    // Both lists are sorted because the order in which the checker finds faults is not part of the
    // test. Comparing the whole vectors still fails on a line that is missing, extra or reported
    // twice.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}

} // namespace
