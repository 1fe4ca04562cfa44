// The presentation step: which effect animations a matched package shows, when it is
// applied against them, what the registry holds, the sounds, and how the animations
// follow the fielded hero and the monster. The descriptors are small fixtures
// (tests/fixtures/skillfx): "fx_hit" sounds at frame 6 and hits at frame 12 of 30,
// "fx_once" runs 20 frames, "fx_loop" loops.
#include "skill/SkillTestSupport.h"

#include "engine/anim/ArmatureDataManager.h"

namespace skilltest {
namespace {

// Each test gives a hero one package, fires it with report(S::TREAT), then steps the scene and the
// skill system together. It checks the entries of fx->t_skill_arm_array, the reported event lines
// and the nodes behind the entries. A table of cases drives the timing test, while the single
// tests look at the registry, the sounds and the visibility. The event list is not cleared within
// a test, so a count covers everything since the setup.
struct ShowCase {
    const char* name;
    std::string skillArm;  // the skill's animation
    std::string eventName; // its event frame
    std::string fields;    // the package
    int applyFrame;        // the frame the package applies at (0: inside the report)
    std::vector<int> kinds; // what the registry holds right after the report
};

class Presentation : public SkillFixture, public ::testing::WithParamInterface<ShowCase> {
protected:
    // Stops short of firing: the skill's fields are set on the object the package hands back, so
    // they have to be in place before the caller's report().
    std::shared_ptr<BaseSkillPackage> give(const ShowCase& c) {
        auto h = hero(1, 101);
        fieldHero(1);
        putMonster(1, 1000);
        auto p = givePackage(h, c.fields);
        auto skill = p->getBaseSkill();
        skill->setId(4242);
        skill->setArmatureName(c.skillArm);
        skill->setArmatureEventName(c.eventName);
        skill->setEventPlaySoundName("sound");
        skill->setSoundName("skill/fx_hit_sound");
        return p;
    }
    // Keeps the registry's order, so comparing with a case checks number, kind and order at once:
    // 0 is the skill animation, 1 the once animation, 2 the continuous one.
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const auto& e : fx->t_skill_arm_array)
            out.push_back(e.type);
        return out;
    }
    // Frames until the package's application is reported; the frame it came at, -1 never.
    int frameOfApplication(int id, int limit) {
        const std::string line = "apply " + std::to_string(id) + " 1";
        for (int f = 1; f <= limit; ++f) {
            // Looking after each single frame makes the result a count of frames from this call. A
            // line already there would give 1, which is why the test first rules out an
            // application inside the report.
            runFrames(1);
            if (std::find(events.begin(), events.end(), line) != events.end()) return f;
        }
        return -1;
    }
};

TEST_P(Presentation, ThePackageAppliesAtItsMomentAndTheRegistryHoldsItsAnimations) {
    const auto& c = GetParam();
    auto p = give(c);
    report(S::TREAT);
    EXPECT_EQ(kinds(), c.kinds);
    const bool inside = count("apply " + std::to_string(p->n_id)) == 1;
    if (c.applyFrame == 0) {
        EXPECT_TRUE(inside);
    } else {
        EXPECT_FALSE(inside);
        // The latest case is 32: the hit at frame 12 starts the once animation, whose 20 frames
        // end at 12 + 20. The limit of 120 leaves room beyond that.
        EXPECT_EQ(frameOfApplication(p->n_id, 120), c.applyFrame);
    }
    runFrames(120);
    EXPECT_EQ(count("apply " + std::to_string(p->n_id)), 1); // once, whatever the path
}

// An unclosed object ending in a comma: each case must add at least one field and the closing
// brace, which is why the None case carries a buff_icon.
const std::string kBase = R"({"effect_id": 321, "effect_type": 10, "continue_type": 1, "trigger_event_type1": 8, )";
// Only sequence_handle_type 0 with a playable animation and a named event waits for a frame. Type
// 1, no event name, is_play_base_effect 0, a missing descriptor or a missing Animation1 all apply
// inside the report. With both a once and a continuous effect, the registry first holds just the
// once entry, hence {1}.
INSTANTIATE_TEST_SUITE_P(
    Table, Presentation,
    ::testing::Values(
        ShowCase{"SkillAnimationAtItsEventFrame", "fx_hit", "hit",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0})", 12, {0}},
        ShowCase{"SkillAnimationAppliedAtItsStart", "fx_hit", "hit",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 1})", 0, {0}},
        ShowCase{"SkillAnimationWithoutAnEventFrame", "fx_hit", "",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0})", 0, {0}},
        ShowCase{"SkillAnimationThenOnceWithApplicationAtItsEnd", "fx_hit", "hit",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0, "buff_once_effect": "fx_once",
                            "buff_once_align": 3})",
                 32, {0}},
        ShowCase{"SkillAnimationNotAskedFor", "fx_hit", "hit",
                 kBase + R"("is_play_base_effect": 0, "sequence_handle_type": 0})", 0, {}},
        ShowCase{"Once", "", "", kBase + R"("buff_once_effect": "fx_once", "buff_once_align": 3})", 0, {1}},
        ShowCase{"OnceBeforeContinuous", "", "",
                 kBase + R"("buff_once_effect": "fx_once", "buff_continue_effect": "fx_loop"})", 0, {1}},
        ShowCase{"Continuous", "", "", kBase + R"("buff_continue_effect": "fx_loop", "buff_continue_align": 1})", 0,
                 {2}},
        ShowCase{"None", "", "", kBase + "\"buff_icon\": \"\"}", 0, {}},
        ShowCase{"AMissingAnimationCountsAsPlayedThrough", "fx_missing", "hit",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0})", 0, {}},
        ShowCase{"AnAnimationWithoutAnimation1CountsAsPlayedThrough", "fx_no_movement", "hit",
                 kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0})", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses give() with TEST_F. No parameter exists here, so GetParam() must not be called, and the
// applyFrame and kinds of the cases built below go unread.
class Registry : public Presentation {};

TEST_F(Registry, APackageReFiredWhileItsSkillAnimationRunsLosesTheApplicationWaitingForTheEvent) {
    ShowCase c{"", "fx_hit", "hit", kBase + R"("is_play_base_effect": 1, "sequence_handle_type": 0})", 0, {}};
    auto p = give(c);
    report(S::TREAT);
    // Three frames keep the second report ahead of the sound at frame 6 and the hit at 12, while
    // the application is still waiting.
    runFrames(3);
    report(S::TREAT); // the second node is dropped: never shown, no events of its own
    EXPECT_EQ(fx->t_skill_arm_array.size(), 1u);
    runFrames(120);
    EXPECT_EQ(count("apply 321"), 1);
    EXPECT_TRUE(fx->t_skill_arm_array.empty());
}

TEST_F(Registry, EntriesArePackageIndexedAndARemovalTakesTheFirstOfItsKind) {
    ShowCase c{"", "", "", kBase + R"("buff_continue_effect": "fx_loop"})", 0, {}};
    auto p = give(c);
    report(S::TREAT);
    ASSERT_EQ(fx->t_skill_arm_array.size(), 1u);
    const auto& e = fx->t_skill_arm_array[0];
    EXPECT_EQ(e.nSkillPackageId, 321 * 1000 + 1);
    EXPECT_EQ(e.nSkillId, 4242);
    EXPECT_EQ(e.sArmName, "fx_loop");
    // Copied out because e refers into the registry's array, whose entry is erased below, while
    // the node is still asked for its parent after that.
    auto node = e.arm;
    EXPECT_EQ(node->getParent(), root.get());
    EXPECT_EQ(node->getLocalZOrder(), enum_n_node_order::CONTINUE_ANIMATION);
    fx->removeSkillEffectArmByBaseSkillPackage(p, 1); // another kind: nothing
    EXPECT_EQ(fx->t_skill_arm_array.size(), 1u);
    fx->removeSkillEffectArmByBaseSkillPackage(p, 2);
    EXPECT_TRUE(fx->t_skill_arm_array.empty());
    runFrames(1);
    EXPECT_EQ(node->getParent(), nullptr); // gone at the next action update
}

TEST_F(Registry, TheSkillAndOnceSoundsPlayAtTheirFrames) {
    ShowCase c{"", "fx_hit", "hit",
               kBase + R"("is_play_base_effect": 1, "buff_once_effect": "fx_once", "buff_once_sound_name": "boom"})", 0,
               {}};
    give(c);
    report(S::TREAT);
    // 80 frames outlast both animations even end to end, 30 + 20.
    runFrames(80);
    EXPECT_TRUE(played("fx_hit_sound"));
    EXPECT_TRUE(played("boom"));
}

TEST_F(Registry, EffectSixtyFiveWithoutAnimationPlaysItsSound) {
    ShowCase c{"", "", "",
               R"({"effect_id": 322, "effect_type": 65, "continue_type": 1, "trigger_type": 1, "trigger_event_type1": 8,
                   "effect_value2": 30})",
               0, {}};
    give(c);
    report(S::TREAT);
    // No frame has run, so the report itself must play it; the name is not one that give() sets.
    EXPECT_TRUE(played("wanjianqifa_att"));
}

TEST_F(Registry, ContinuousAnimationsShowOnlyWhileAHeroTheyConcernIsFielded) {
    auto a = hero(1, 101);
    hero(2, 102);
    fieldHero(1);
    auto p = givePackage(a, R"({"effect_id": 323, "trigger_type": 2, "trigger_event_type1": 8, "effect_type": 3,
                                "effect_value1": 1.1, "continue_time": 30, "buff_continue_effect": "fx_loop"})");
    report(S::TREAT);
    ASSERT_EQ(fx->t_skill_arm_array.size(), 1u);
    auto node = fx->t_skill_arm_array[0].arm;
    runFrames(1);
    EXPECT_TRUE(node->isVisible());
    fieldHero(2);
    // Visibility is refreshed by the frame step, so each change of hero needs a frame before the
    // check; the node is hidden and shown again, not replaced.
    runFrames(1);
    EXPECT_FALSE(node->isVisible());
    fieldHero(1);
    runFrames(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Registry, AnimationsOnAFramedMonsterFadeWithItsMonsterEffectBone) {
    auto h = hero(1, 101);
    fieldHero(1);
    auto m = putMonster(1, 1000);
    m->setRes("fx_fading_monster");
    m->setAinType("pavo");
    enemy->create({m}, player);
    enemy->changeNextEnemy(m);
    ASSERT_TRUE(enemy->getPavo());
    enemy->getPavo()->setVisible(true);
    enemy->getPavo()->getAnimation().play("loading_01");
    auto p = givePackage(h, R"({"effect_id": 324, "trigger_type": 1, "trigger_event_type1": 8, "effect_type": 2,
                                "effect_value1": 5, "continue_time": 30, "buff_continue_effect": "fx_loop",
                                "buff_continue_align": 3})");
    // Under the running scene the skeleton is stepped by runFrames(), so loading_01 moves on and
    // its bone's opacity changes.
    root->addChild(enemy->layer);
    report(S::TREAT);
    ASSERT_EQ(fx->t_skill_arm_array.size(), 1u);
    auto node = fx->t_skill_arm_array[0].arm;
    runFrames(2);
    const int early = node->getOpacity();
    runFrames(40);
    const int late = node->getOpacity();
    EXPECT_GT(early, 200);
    EXPECT_LT(late, early);
    // Equality with the bone, not just a lower value, ties the node's fading to it; the samples
    // are at frames 2 and 42.
    EXPECT_EQ(late, enemy->getPavo()->getBone("monstereffect")->getOpacity());
}

} // namespace
} // namespace skilltest
