// The data check's rules for the skills' effect animations and the heroes' effect bone.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/NamedFilesCheck.h"
#include "engine/FileUtils.h"

namespace {

// Points the file service at one resource tree, runs checkNamedFiles() and returns the sorted
// lines on hero skills and the hero effect bone. One test expects none from the shipped tree, the
// other an exact list from a tree with known faults. The root and search paths are set on the
// shared FileUtils instance and stay set afterwards, so each call sets both.
std::vector<std::string> skillProblems(std::vector<std::string> paths) {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths(std::move(paths));
    std::vector<std::string> out;
    // Skill lines are known by the file name they start with; the bone line starts with
    // AllHeros.json, so it is found by the word heroeffect.
    for (const auto& line : checkNamedFiles())
        if (line.rfind("HeroSkill", 0) == 0 || line.find("heroeffect") != std::string::npos) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SkillDataCheck, TheShippedSkillsHaveEveryAnimationAndEveryHeroTheEffectBone) {
    for (const auto& p : skillProblems({"res", "res/json"}))
        ADD_FAILURE() << p;
}

TEST(SkillDataCheck, EachFaultOfTheBrokenTreeIsReported) {
    std::vector<std::string> expected = {
        "AllHeros.json 1: its skeleton 'res/armature/generals/ossel/generals_1.json' has no bone 'heroeffect'",
        "HeroSkillBaseInfo.json 12: its animation 'skill_missing' has no descriptor "
        "'res/armature/skill/skillEffect/skill_missing.ExportJson'",
        "HeroSkillBaseInfo.json 13: its animation 'skill_quiet' has no frame event 'sound'",
        "HeroSkillBaseInfo.json 11: its cast animation 'skill_fan' is missing from hero 1's skeleton",
        "HeroSkillBaseInfo.json 11: its cast animation 'skill_fan' is missing from hero 2's skeleton",
        "HeroSkillBaseInfo.json 15: its animation 'skill_11' has no movement 'wanjian_5'",
        "HeroSkillEffectInfo.json 1: its continuous animation 'eft_gone' has no descriptor "
        "'res/armature/skill/skillEffect/eft_gone.ExportJson'",
        "HeroSkillEffectInfo.json 2: its once animation 'eft_still' has no movement 'Animation1'",
    };
    // Sorted like the result, so the comparison ignores the order of checking but still fails on a
    // missing or extra line.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(skillProblems({"tests/fixtures/skills_broken"}), expected);
}

} // namespace
