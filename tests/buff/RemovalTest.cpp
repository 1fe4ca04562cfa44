// Removal on a battle event: a monster's death (1), a hero change (2), a paid revive (0).
#include <algorithm>

#include "BuffTestSupport.h"

namespace bufftest {
namespace {

struct RemovalCase {
    const char* name;
    int mode;
    int currentSlot;  // the slot on stage when the removal runs (3 is empty)
    int previousHero; // for mode 2: the hero who left (0: none)
    std::vector<int> remaining;
};

class Removal : public BuffFixture, public ::testing::WithParamInterface<RemovalCase> {};

// Heroes 11 (slot 1) and 12 (slot 2); hero 11 on stage while the buffs start. Ids:
// 1-4 permanent (hero-side of 11 needing him, of 12 needing him, of 11 working off stage;
// monster-side of 11 needing him), 5-6 per monster (hero-side, monster-side), 7-10 timed
// (aimed at hero 11 alone, monster-side, aimed at the whole team, aimed at nobody).
TEST_P(Removal, TakesTheBuffsOfItsListsAndSides) {
    const auto& c = GetParam();
    putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    const std::pair<int, const char*> rows[] = {
        {11, R"({"effect_id":1,"continue_type":4,"need_battle":1,"trigger_type":2})"},
        {12, R"({"effect_id":2,"continue_type":4,"need_battle":1,"trigger_type":3})"},
        {11, R"({"effect_id":3,"continue_type":4,"need_battle":0,"trigger_type":2})"},
        {11, R"({"effect_id":4,"continue_type":4,"need_battle":1,"trigger_type":1})"},
        {11, R"({"effect_id":5,"continue_type":3,"trigger_type":2})"},
        {11, R"({"effect_id":6,"continue_type":3,"trigger_type":1})"},
        {11, R"({"effect_id":7,"continue_type":2,"trigger_type":2})"},
        {11, R"({"effect_id":8,"continue_type":2,"trigger_type":1})"},
        {11, R"({"effect_id":9,"continue_type":2,"trigger_type":3})"},
        {11, R"({"effect_id":10,"continue_type":2,"trigger_type":99})"},
    };
    for (const auto& [owner, row] : rows) {
        auto p = pkg(row, 1, owner);
        buffs().addBuffer(*p, buffs().getTargetObjArrayAndObjType(*fx, *p).first);
    }
    ASSERT_EQ(countBuffs(), 10);
    player->heroIndex = c.currentSlot;
    player->curGenerals = c.currentSlot <= 2 ? fx->t_basegenerals[size_t(c.currentSlot - 1)] : nullptr;
    const BaseGenerals* previous = nullptr;
    for (const auto& h : fx->t_basegenerals)
        if (h && h->getId() == c.previousHero) previous = h.get();
    fx->calls.clear();

    buffs().removeBufferByType(c.mode, previous);

    std::vector<int> left;
    for (const auto& b : buffs().allBuffers())
        left.push_back(b->baseSkillPackage->n_id);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.remaining);
    EXPECT_EQ(callsOf("removeSkillEffectArmByBaseSkillPackage").size(), size_t(10) - c.remaining.size());
    EXPECT_EQ(callsOf("flushBufferLayerByBaseSkillPackage").size(), 1u);
}

const RemovalCase kRemovalCases[] = {
    {"MonsterDeathTakesMonsterSideRoundAndTimed", 1, 1, 0, {1, 2, 3, 4, 5, 7, 9, 10}},
    {"ChangeAwayTakesHisPermanentBuffsNeedingHim", 2, 2, 11, {2, 3, 5, 6, 7, 8, 9, 10}},
    {"ChangeToTheSameHeroTakesNothing", 2, 1, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"FirstHeroTakesNothing", 2, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"ChangeToAnEmptySlotTakesNothing", 2, 3, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    // Revive with hero 11 placed: timed buffs aimed only at him (or at nobody) go.
    {"ReviveKeepsMonsterSideTimedAndTeamHeals", 0, 1, 0, {8, 9}},
    // Revive with hero 12 placed: a timed buff aimed at hero 11 stays too.
    {"ReviveKeepsTimedBuffsOfAnotherHero", 0, 2, 0, {7, 8, 9}},
    {"ReviveWithoutHeroTakesAll", 0, 3, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Removal, ::testing::ValuesIn(kRemovalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the actors' seam: the enemy actor's death report and the hero change.
TEST_F(BuffFixture, SeamRemovalsReachTheEngine) {
    putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    apply(pkg(R"({"effect_id":1,"continue_type":4,"need_battle":1})", 1, 11));
    apply(pkg(R"({"effect_id":2,"continue_type":3,"trigger_type":1})", 1, 11));
    static_cast<SkillSystem&>(*fx).removeBufferByType(1);
    EXPECT_EQ(buffOf(2), nullptr);
    field(2);
    static_cast<SkillSystem&>(*fx).removeBufferByType(2, 11);
    EXPECT_EQ(countBuffs(), 0);
}

} // namespace
} // namespace bufftest
