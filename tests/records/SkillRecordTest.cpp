/*
 * Checks how a skill and its effect packages turn table rows, levels and stacks into numbers and
 * texts. Value 1 is (base + step x level) x (1 + stacks), value 2 the same without the stacks, and
 * the level is the skill's unless one is given or the skill is gone. Tips, condition parameters
 * and durations read their letters A and B through these two values, so a change to the formula
 * shows in several tests. Other tests cover copying, resetting, loading from JSON and the states
 * that arm a trigger event.
 */
#include <gtest/gtest.h>

#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "game/SkillTriggerState.h"

namespace {
using engine::Json;

// skill has to stay declared before p: members are initialised in the order of declaration, and p
// is made by calling skill->addPackage().
struct Pkg {
    std::shared_ptr<BaseSkill> skill = BaseSkill::create();
    std::shared_ptr<BaseSkillPackage> p = skill->addPackage();
};
} // namespace

TEST(SkillPackage, ValuesByLevelAndStacks) {
    struct Case {
        int skillLevel;
        std::optional<int> given;
        double base1, step1, base2, step2;
        int stacks;
        double v1, v2;
    };
    // The first row is 0.1 + 0.05 x 3 = 0.25. The last gives (200 + 20 x 2) x (1 + 3) = 960 for
    // value 1, but 1 + 2 x 2 = 5 for value 2.
    const Case cases[] = {
        {3, {}, 0.1, 0.05, 0, 0, 0, 0.25, 0},   // the skill's own level
        {3, {}, 0.1, 0.05, 0, 0, 1, 0.5, 0},    // one added stack doubles value 1
        {0, {}, 50, 10, 0.5, 0.1, 2, 150, 0.5}, // not learned: the bases, stacks still multiply value 1
        {1, 5, 50, 10, 0.5, 0.1, 0, 100, 1},    // a given level wins over the skill's
        {9, 0, 50, 10, 0.5, 0.1, 0, 50, 0.5},   // also a given 0
        {2, {}, 200, 20, 1, 2, 3, 960, 5},      // stacks never multiply value 2
    };
    for (const auto& c : cases) {
        Pkg k;
        k.skill->setLevel(c.skillLevel);
        k.p->n_value1 = c.base1;
        k.p->n_step_value1 = c.step1;
        k.p->n_value2 = c.base2;
        k.p->n_step_value2 = c.step2;
        // Written straight into the field, so the cap that addOverlayCount applies plays no part
        // here.
        k.p->n_overlay_count = c.stacks;
        EXPECT_DOUBLE_EQ(k.p->getEffectTypeValue1(c.given), c.v1) << c.skillLevel << " " << c.given.value_or(-1);
        EXPECT_DOUBLE_EQ(k.p->getEffectTypeValue2(c.given), c.v2) << c.skillLevel << " " << c.given.value_or(-1);
    }
}

// Significant digits are counted, not decimals: 1/3 keeps fourteen threes, while an 18-digit whole
// number no longer fits and goes to exponent form, rounded. Trailing zeros and the sign of a
// negative zero are dropped.
TEST(SkillPackage, NumberTextIsShortestFormWithFourteenDigits) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{15, "15"},
                          {12.5, "12.5"},
                          {0.35, "0.35"},
                          {0.1 + 0.2, "0.3"},             // float noise below 14 digits vanishes
                          {(3 * 0.05 + 0.1) * 100, "25"}, // 25.000000000000004
                          {1.0 / 3, "0.33333333333333"},
                          {-2.5, "-2.5"},
                          {-0.0, "0"},
                          {100000, "100000"},
                          {123456789012345678.0, "1.2345678901235e+17"}};
    for (const auto& c : cases)
        EXPECT_EQ(skillValueText(c.v), c.text) << c.v;
}

// getTips replaces each A by value 1 and each B by value 2, however often they occur. A show flag
// of 1 multiplies the number by 100 but adds no sign: the % has to stand in the tip itself, so A/B
// shows 0.5 as a bare 50.
TEST(SkillPackage, TipsFillValuesAndPercentages) {
    struct Case {
        const char* tips;
        double v1;
        int show1;
        double v2;
        int show2;
        int stacks;
        const char* text;
    };
    const Case cases[] = {
        {"A%", 0.2, 1, 0, 0, 0, "20%"},
        {"A/B", 0.5, 1, 3, 0, 0, "50/3"},
        {"攻击+A，持续B秒，A", 12.5, 0, 0.05, 1, 0, "攻击+12.5，持续5秒，12.5"},
        {"A", 10, 0, 0, 0, 2, "30"}, // value 1 with its stacks
        {"无数值", 1, 0, 1, 0, 0, "无数值"},
    };
    for (const auto& c : cases) {
        Pkg k;
        k.p->s_buff_tips = c.tips;
        k.p->n_value1 = c.v1;
        k.p->n_show_value1 = c.show1;
        k.p->n_value2 = c.v2;
        k.p->n_show_value2 = c.show2;
        k.p->n_overlay_count = c.stacks;
        EXPECT_EQ(k.p->getTips(), c.text) << c.tips;
    }
}

// A string counts as a placeholder only if it is exactly A or B, and as a number only if the whole
// text is a finite numeral, with blanks around it allowed. Texts such as AB or 1x yield no value
// rather than a partial reading.
TEST(SkillPackage, ParametersResolvePlaceholdersAndNumerals) {
    struct Case {
        SkillPackageParm parm;
        std::optional<double> value;
    };
    // Value 1 = (2 x 0.5 + 1) x (1 + 1 stack) = 4; value 2 = 2 x 1 + 3 = 5.
    const Case cases[] = {{std::string("A"), 4},
                          {std::string("B"), 5},
                          {std::string("2.5"), 2.5},
                          {std::string(" 3 "), 3},
                          {0.3, 0.3},
                          {std::string("a"), std::nullopt},
                          {std::string("AB"), std::nullopt},
                          {std::string(""), std::nullopt},
                          {std::string("1x"), std::nullopt},
                          {std::string("inf"), std::nullopt},
                          {std::monostate{}, std::nullopt}};
    for (const auto& c : cases) {
        Pkg k;
        k.skill->setLevel(2);
        k.p->n_value1 = 1;
        k.p->n_step_value1 = 0.5;
        k.p->n_value2 = 3;
        k.p->n_step_value2 = 1;
        k.p->n_overlay_count = 1;
        k.p->n_overlay_max = 5;
        k.p->n_condition_type_parm1 = c.parm;
        k.p->n_continue_time = c.parm;
        k.p->n_interval_time = c.parm;
        EXPECT_EQ(k.p->getConditionValue1(), c.value);
        // Durations and intervals that yield no number are 0.
        EXPECT_DOUBLE_EQ(k.p->getContinueTime(), c.value.value_or(0));
        EXPECT_DOUBLE_EQ(k.p->getIntervalTime(), c.value.value_or(0));
    }
}

// The A is resolved at each call, not when the field is filled, so the duration follows later
// changes: 2 + 0.5 x 2 = 3 at level 2, 4 at level 4, and one stack doubles that to 8.
TEST(SkillPackage, DurationOfAGrowsWithLevelAndStacks) {
    Pkg k;
    k.p->n_value1 = 2;
    k.p->n_step_value1 = 0.5;
    k.p->n_overlay_max = 3;
    k.p->n_continue_time = std::string("A");
    k.skill->setLevel(2);
    EXPECT_DOUBLE_EQ(k.p->getContinueTime(), 3);
    k.skill->setLevel(4);
    EXPECT_DOUBLE_EQ(k.p->getContinueTime(), 4);
    k.p->addOverlayCount(1);
    EXPECT_DOUBLE_EQ(k.p->getContinueTime(), 8);
}

// addOverlayCount adds to the present count and stops at n_overlay_max: with a maximum of 2,
// adding 3 gives 2, and so does adding 1 twice. A maximum of 0 means no stacks, not an unlimited
// number.
TEST(SkillPackage, StacksAreCappedAndResetKeepsTheUnstackedShield) {
    struct Case {
        int max, add1, add2, stacks;
    };
    const Case cases[] = {{2, 3, 0, 2}, {2, 1, 1, 2}, {0, 1, 0, 0}, {5, 2, 2, 4}};
    for (const auto& c : cases) {
        Pkg k;
        k.p->n_overlay_max = c.max;
        k.p->addOverlayCount(c.add1);
        k.p->addOverlayCount(c.add2);
        EXPECT_EQ(k.p->n_overlay_count, c.stacks) << c.max << " " << c.add1 << " " << c.add2;
    }

    Pkg k;
    k.skill->setLevel(1);
    k.p->n_value1 = 100;
    k.p->n_step_value1 = 10;
    k.p->n_overlay_max = 2;
    k.p->addOverlayCount(3);
    EXPECT_DOUBLE_EQ(k.p->getEffectTypeValue1(), 330); // three times the unstacked value
    k.p->n_hurt_value = 40;
    k.p->n_buf_continue_count = 4;
    k.p->n_round_use_count = 2;
    k.p->n_battle_use_count = 3;
    k.p->reset();
    EXPECT_EQ(k.p->n_overlay_count, 0);
    EXPECT_EQ(k.p->n_buf_continue_count, 0);
    EXPECT_DOUBLE_EQ(k.p->n_hurt_value, 0);
    // The shield is filled with value 1 at no stacks, 100 + 10 x 1 = 110. A result of 330 would
    // mean that the old stacks still counted.
    EXPECT_DOUBLE_EQ(k.p->n_invincible_value, 110);
    EXPECT_EQ(k.p->n_round_use_count, 2); // use counts outlive one buff life
    // Unlike reset(), this also clears the uses per round and per battle, so calling it when a
    // single buff ends would give those uses back.
    k.p->resetAll();
    EXPECT_EQ(k.p->n_round_use_count, 0);
    EXPECT_EQ(k.p->n_battle_use_count, 0);
}

// A copy keeps a link to the skill beside its own n_level and asks the skill first. Made either
// way, it has to go from 10 + 5 x 1 = 15 to 10 + 5 x 4 = 30 when the level rises after the
// copying.
TEST(SkillPackage, CopiesFollowTheSkillsLevel) {
    Pkg k;
    k.p->n_id = 7;
    k.p->n_value1 = 10;
    k.p->n_step_value1 = 5;
    k.skill->setLevel(1);

    // A buff's copy of the package, made either way the buff engine may make it.
    BaseSkillPackage copied = *k.p;
    BaseSkillPackage taken;
    taken.copyFrom(*k.p);
    EXPECT_EQ(taken.n_id, 7);
    EXPECT_EQ(taken.getBaseSkill(), k.skill);
    EXPECT_DOUBLE_EQ(copied.getEffectTypeValue1(), 15);

    k.skill->setLevel(4);
    EXPECT_EQ(k.p->n_level, 4);
    EXPECT_DOUBLE_EQ(copied.getEffectTypeValue1(), 30);
    EXPECT_DOUBLE_EQ(taken.getEffectTypeValue1(), 30);

    // Once the hero and its skill are gone the copy falls back to its own level.
    k.skill->t_base_skill_page.clear();
    // Both copies are still alive here. A null from getBaseSkill below therefore shows that their
    // link does not own the skill; an owning one would keep it alive.
    k.skill.reset();
    k.p.reset();
    EXPECT_EQ(taken.getBaseSkill(), nullptr);
    // Worked out from taken.n_level rather than a fixed number: the test pins the fallback formula
    // and leaves open which level the copy noted last.
    EXPECT_DOUBLE_EQ(taken.getEffectTypeValue1(), 10 + 5 * taken.n_level);
}

// Configuration, level, skill link, use counts and trigger history come from the source. Stack
// count, shield and n_buf_continue_count stay with the target, so refreshing a running buff does
// not cost it its stacks.
TEST(SkillPackage, CopyFromRefreshesConfigurationButKeepsTheBuffsOwnState) {
    Pkg a, b;
    a.skill->setLevel(2);
    a.p->n_id = 5;
    a.p->n_value1 = 1;
    a.p->n_round_use_count = 1;
    a.p->t_trigger_event_state = {g_enum_n_skill_trigger_state::ATTACK_WEAK};
    b.p->n_id = 5;
    b.p->n_value1 = 9;
    b.p->n_overlay_max = 3;
    b.p->n_overlay_count = 2;
    b.p->n_invincible_value = 50;
    b.p->n_buf_continue_count = 6;
    b.p->copyFrom(*a.p);
    EXPECT_DOUBLE_EQ(b.p->n_value1, 1);
    EXPECT_EQ(b.p->n_level, 2);
    EXPECT_EQ(b.p->getBaseSkill(), a.skill);
    EXPECT_EQ(b.p->n_round_use_count, 1);
    EXPECT_EQ(b.p->t_trigger_event_state.size(), 1u);
    EXPECT_EQ(b.p->n_overlay_count, 2);
    EXPECT_DOUBLE_EQ(b.p->n_invincible_value, 50);
    EXPECT_EQ(b.p->n_buf_continue_count, 6);

    b.p->clearTriggerEventState();
    EXPECT_TRUE(b.p->t_trigger_event_state.empty());
    EXPECT_EQ(a.p->t_trigger_event_state.size(), 1u); // histories are the packages' own
}

// Null and absent are different inputs. A null trigger_type gives 0 while an absent one keeps the
// default ENEMY; a null buff_type gives no group while an absent one gives group 0. A loader that
// treats both alike fails one half of this test.
TEST(SkillPackage, RowFillsFieldsWithTheSubstitutesOfNullColumns) {
    const Json row = Json::parse(R"({
        "effect_id": 31, "need_battle": 1, "trigger_type": null, "trigger_event_type1": 16,
        "condition_type1": null, "condition_type_parm1": "A", "available_count": null, "buff_cancel_type": 2,
        "effect_type": 56, "effect_value1": 200, "effect_step_value1": 20, "effect_value2": null,
        "effect_show_value1": 1, "continue_type": 2, "continue_time": "B", "buff_interval_time": null,
        "buff_type": null, "buff_priority": 3, "overlay_type": null, "overlay_max": 2, "buff_name": "灼烧",
        "buff_tips": null, "buff_pos_type": 1, "show_name": 0, "is_play_base_effect": 1,
        "buff_once_effect": "eft", "buff_once_align": 3})");
    BaseSkillPackage p;
    p.initWithConfig(row);
    EXPECT_EQ(p.n_id, 31);
    EXPECT_TRUE(p.b_need_battle);
    EXPECT_EQ(p.n_skill_trigger_type, 0); // null: no selector
    EXPECT_EQ(p.n_skill_trigger_event_type1, 16);
    EXPECT_EQ(p.n_condition_type1, 0); // null gives 0
    // std::get also checks the type held and throws std::bad_variant_access for another one. The
    // letter has to stay text at loading, since its number depends on level and stacks, which can
    // change later.
    EXPECT_EQ(std::get<std::string>(p.n_condition_type_parm1), "A");
    EXPECT_EQ(p.n_available_count, 0);
    EXPECT_EQ(p.buff_cancel_type_parm, 2);
    EXPECT_EQ(p.n_effect_type, 56);
    EXPECT_DOUBLE_EQ(p.n_value1, 200);
    EXPECT_DOUBLE_EQ(p.n_value2, 0);
    EXPECT_EQ(p.n_continue_type, 2);
    EXPECT_EQ(std::get<std::string>(p.n_continue_time), "B");
    EXPECT_DOUBLE_EQ(std::get<double>(p.n_interval_time), 0);
    EXPECT_FALSE(p.buff_mutex_type.has_value()); // null: no group
    EXPECT_EQ(p.buff_mutex_priority, 3);
    EXPECT_EQ(p.n_overlay_type, g_enum_n_skill_overlay_type::NON);
    EXPECT_EQ(p.n_overlay_max, 2);
    EXPECT_EQ(p.s_buff_name, "灼烧");
    EXPECT_EQ(p.s_buff_tips, "");
    EXPECT_EQ(p.n_buff_pos_type, 1);
    EXPECT_FALSE(p.b_show_name);
    EXPECT_EQ(p.b_is_play_base_effect, 1);
    EXPECT_EQ(p.s_once_effect_name, "eft");
    EXPECT_EQ(p.n_once_align, 3);

    // Absent columns: the class defaults, the group 0 and a need_battle that is not 1.
    BaseSkillPackage bare;
    bare.initWithConfig(Json::parse(R"({"effect_id": 1, "buff_type": 4})"));
    EXPECT_EQ(bare.n_skill_trigger_type, g_enum_n_skill_trigger_type::ENEMY);
    EXPECT_EQ(bare.n_continue_type, g_enum_n_skill_continued_type::ONCE);
    EXPECT_EQ(bare.n_effect_type, g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_EARTH);
    EXPECT_EQ(bare.buff_mutex_type, 4);
    EXPECT_FALSE(bare.b_need_battle);
    BaseSkillPackage noGroup;
    noGroup.initWithConfig(Json::parse(R"({"effect_id": 1})"));
    EXPECT_EQ(noGroup.buff_mutex_type, 0);
}

// The long text is desc1 followed by desc2, the short one is desc2 alone, and null counts as empty
// in both.
TEST(Skill, RowFillsFieldsAndJoinsTheDescriptions) {
    struct Case {
        const char* desc1;
        const char* desc2;
        const char* long_;
        const char* short_;
    };
    const Case cases[] = {
        {"X", "Y", "XY", "Y"}, {nullptr, "Y", "Y", "Y"}, {"X", nullptr, "X", ""}, {nullptr, nullptr, "", ""}};
    for (const auto& c : cases) {
        Json row = {{"skill_id", 1011},
                    {"skill_type", 1},
                    {"energy", 100},
                    {"sound_name", "slash"},
                    {"generals_effect", nullptr},
                    {"armature_play_sequence", nullptr},
                    {"effect_align", 2}};
        // A null const char* cannot become a JSON string, so it is turned into a JSON null by
        // hand.
        row["desc1"] = c.desc1 ? Json(c.desc1) : Json(nullptr);
        row["desc2"] = c.desc2 ? Json(c.desc2) : Json(nullptr);
        auto s = BaseSkill::create();
        s->initWithConfig(row);
        EXPECT_EQ(s->getDesc1(), c.long_);
        EXPECT_EQ(s->getDesc2(), c.short_);
        EXPECT_EQ(s->getId(), 1011);
        EXPECT_FALSE(s->getPassive());
        EXPECT_DOUBLE_EQ(s->getEnergyMax(), 100);
        EXPECT_EQ(s->getSoundName(), "skill/slash");
        EXPECT_EQ(s->getArmatureName(), "");
        EXPECT_EQ(s->getArmaturePlaySequence(), g_enum_n_skill_armature_play_sequence::MASTER_SKILL_SAME);
        EXPECT_EQ(s->getArmatureType(), g_enum_n_skill_armature_type::MASTER_SCREEN);
    }
    auto passive = BaseSkill::create();
    passive->initWithConfig(Json{{"skill_type", 2}, {"sound_name", nullptr}});
    EXPECT_TRUE(passive->getPassive());
    EXPECT_EQ(passive->getSoundName(), "");
    EXPECT_DOUBLE_EQ(passive->getEnergyCurrent(), -1);
    // Until init() runs, the current energy is -1, which no skill starts a battle with; init()
    // brings it to 0.
    passive->init();
    EXPECT_DOUBLE_EQ(passive->getEnergyCurrent(), 0);
}

TEST(SkillPackage, TriggerEventsAreArmedByTheirBattleStates) {
    namespace E = g_enum_n_skill_trigger_event_type;
    namespace S = g_enum_n_skill_trigger_state;
    // The one battle state each event answers to, where the numbers differ or coincide.
    const std::pair<int, int> single[] = {{E::ATTACK_WEAK, S::ATTACK_WEAK},
                                          {E::ATTACK_HEAVY, S::ATTACK_HEAVY},
                                          {E::RIPOSTE, S::RIPOSTE},
                                          {E::ENEMY_HURT, S::ENEMY_HURT},
                                          {E::CRIT, S::CRIT},
                                          {E::DEF_SUCCEED, S::DEF_SUCCEED},
                                          {E::TREAT, S::TREAT},
                                          {E::HIT, S::HIT},
                                          {E::HURT, S::HURT},
                                          {E::ENEMY_DIE, S::ENEMY_DIE},
                                          {E::PARRY_DEFENSE, S::PARRY_DEFENSE},
                                          {E::GENERALS_CHANGE, S::GENERALS_CHANGE},
                                          {E::PLAYER_DIE, S::PLAYER_DIE},
                                          {E::BUFF, S::BUFF},
                                          {E::INITIATIVE_SKILL, S::INITIATIVE_SKILL},
                                          {E::ATTACK_COMBO, S::ATTACK_COMBO},
                                          {E::RESURRECTION, S::RESURRECTION},
                                          {E::ATTACK_HEAVY_ENEMY_HURT, S::ATTACK_HEAVY_ENEMY_HURT},
                                          {E::ATTACK_2, S::ATTACK_2}};
    // Each event is tried against all of S::kValues, so arming by a wrong state fails the test
    // just as a lack of arming by the right one does.
    for (auto [event, armedBy] : single)
        for (int state : S::kValues)
            EXPECT_EQ(isSkillTriggerEventArmedBy(event, state), state == armedBy) << event << " " << state;
    // ATTACK is the collective event: any of three states arms it, so it cannot go into the table
    // of single pairs.
    for (int state : S::kValues)
        EXPECT_EQ(isSkillTriggerEventArmedBy(E::ATTACK, state),
                  state == S::ATTACK_WEAK || state == S::ATTACK_HEAVY || state == S::RIPOSTE)
            << state;
    for (int state : S::kValues)
        EXPECT_FALSE(isSkillTriggerEventArmedBy(0, state));
}
