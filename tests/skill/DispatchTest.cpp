// The trigger dispatcher: the walk over slots, skills and packages, the entries each
// answering effect puts into the list, and the bounds on re-entry and on the revive.
#include "skill/SkillTestSupport.h"

namespace skilltest {
namespace {

// Builds skills from JSON rows, reports a battle event and reads what the dispatcher did: the
// returned list of entries, the use counts of the packages and the HP and revives recorded by the
// stage. Because giveSkill returns the very packages it installed, a test can look at their
// counters after the report.
class Dispatch : public SkillFixture {
protected:
    // A skill of that level holding one package per row, in order, put into the hero's next free skill slot.
    std::vector<std::shared_ptr<BaseSkillPackage>> giveSkill(const GeneralsPtr& h, const std::vector<std::string>& rows,
                                                            int level = 1) {
        auto skill = BaseSkill::create();
        skill->setLevel(level);
        std::vector<std::shared_ptr<BaseSkillPackage>> out;
        for (const auto& fields : rows) {
            // The row is parsed into a temporary package whose data is copied into one the skill
            // itself creates. The owner and level are set after the copy, so they hold whatever
            // the copy brought along.
            auto tmp = pkg(fields, level, h->getId());
            auto p = skill->addPackage();
            p->copyFrom(*tmp);
            p->baseskill = skill;
            p->n_level = level;
            out.push_back(p);
        }
        // A slot is free if it is null or its skill has no packages. A second call for the same
        // hero therefore lands behind the first, which the walk order test relies on.
        for (auto& s : h->t_baseskill)
            if (!s || s->t_base_skill_page.empty()) {
                s = skill;
                break;
            }
        skills.push_back(skill);
        return out;
    }
    static std::string answer53(double v) {
        return R"({"effect_type": 53, "continue_type": 1, "trigger_event_type1": 8, "effect_value1": )" +
               skillValueText(v) + "}";
    }
};

// Each package carries its own position as its value: slot 2, skill 1, package 2 gives 212. The
// list must then read 111, 112, 121, 122, 211 and so on to 422, so a wrong nesting of the walk
// shows up at once. Slot 3 is left empty and must be stepped over.
TEST_F(Dispatch, WalksSlotsOneTwoAndFourThenSkillsThenPackagesInOrder) {
    std::vector<double> expected;
    for (int slot : {1, 2, 4}) {
        auto h = hero(slot, 100 + slot);
        for (int skill = 1; skill <= 2; ++skill) {
            std::vector<std::string> rows;
            for (int package = 1; package <= 2; ++package) {
                const double v = slot * 100 + skill * 10 + package;
                rows.push_back(answer53(v));
                expected.push_back(v);
            }
            giveSkill(h, rows);
        }
    }
    // Only hero 1 stands in the field, yet the benched heroes of slots 2 and 4 are expected to
    // answer as well.
    fieldHero(1);
    const auto list = report(S::TREAT);
    std::vector<double> got;
    for (const auto& r : list)
        got.push_back(r.nValue);
    EXPECT_EQ(got, expected);
}

struct EntryCase {
    const char* name;
    std::string fields;
    int state;
    int kind;  // 0: no entry
    // For BOOL entries this is 1, whatever effect value the row carries: "Multiple" has 1.5 in its
    // fields and still yields 1.
    double value;
};

class Entries : public Dispatch, public ::testing::WithParamInterface<EntryCase> {};

// Reports one event to one hero with one package and compares the single entry that comes back.
// The effect type is read back from the row's own JSON, so it is not repeated in the table.
TEST_P(Entries, EachAnsweringEffectPutsItsEntry) {
    const auto& c = GetParam();
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    // The instant kill row answers only in a normal battle, so the flag is set for all rows.
    stage->b_battle_normal = true;
    giveSkill(h, {c.fields});
    SkillTriggerParam param;
    // A revive needs both a fallen hero and the revive parameter; without them its package is
    // passed over and the row would find no entry.
    if (c.state == S::PLAYER_DIE) {
        h->setIsAlive(false);
        param = std::make_shared<ResurrectionParameter>();
    }
    const auto list = report(c.state, param);
    if (c.kind == 0) {
        EXPECT_TRUE(list.empty());
        return;
    }
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nReturnType, c.kind);
    EXPECT_EQ(list[0].nEffectType, nlohmann::json::parse(c.fields)["effect_type"].get<int>());
    EXPECT_DOUBLE_EQ(list[0].nValue, c.value);
}

const std::string kOnce = R"("continue_type": 1, )";
// The event number in the fields has to match the reported state, for instance 9 with HIT and 5
// with ENEMY_HURT. "NothingAnswers" breaks this on purpose: its package waits for 2 while HIT is
// reported, so the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, Entries,
    ::testing::Values(
        EntryCase{"WeakToHeavy", "{" + kOnce + R"("effect_type": 35, "trigger_event_type1": 2})", S::ATTACK_WEAK, R::BOOL, 1},
        EntryCase{"GuardToParry", "{" + kOnce + R"("effect_type": 37, "trigger_event_type1": 7})", S::DEF_SUCCEED, R::BOOL, 1},
        EntryCase{"Dodge", "{" + kOnce + R"("effect_type": 42, "trigger_event_type1": 9})", S::HIT, R::BOOL, 1},
        EntryCase{"InstantKill", "{" + kOnce + R"("effect_type": 50, "trigger_type": 1, "trigger_event_type1": 5})",
                  S::ENEMY_HURT, R::BOOL, 1},
        EntryCase{"TurnedBack", "{" + kOnce + R"("effect_type": 51, "trigger_event_type1": 9})", S::HIT, R::BOOL, 1},
        EntryCase{"Revive", "{" + kOnce + R"("effect_type": 52, "trigger_type": 3, "trigger_event_type1": 14})",
                  S::PLAYER_DIE, R::BOOL, 1},
        EntryCase{"HurtReduction", "{" + kOnce + R"("effect_type": 53, "trigger_event_type1": 9, "effect_value1": 0.2})",
                  S::HIT, R::NUMBER, 0.2},
        EntryCase{"Multiple", "{" + kOnce + R"("effect_type": 57, "trigger_type": 1, "trigger_event_type1": 6, "effect_value1": 1.5})",
                  S::CRIT, R::BOOL, 1},
        EntryCase{"ComboBonus", "{" + kOnce + R"("effect_type": 61, "trigger_event_type1": 5, "effect_value1": 0.25})",
                  S::ENEMY_HURT, R::NUMBER, 0.25},
        EntryCase{"LifeSteal", "{" + kOnce + R"("effect_type": 62, "trigger_event_type1": 5, "effect_value1": 0.1})",
                  S::ENEMY_HURT, R::NUMBER, 0.1},
        EntryCase{"ComboDamage", "{" + kOnce + R"("effect_type": 63, "trigger_type": 1, "trigger_event_type1": 19, "effect_value1": 1.5, "effect_value2": 0.05})",
                  S::ATTACK_HEAVY_ENEMY_HURT, R::BOOL, 1},
        EntryCase{"NothingAnswers", "{" + kOnce + R"("effect_type": 35, "trigger_event_type1": 2})", S::HIT, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The condition adds up hurt values, and it must do so only for the event the package waits for.
// The 200 reported as ENEMY_HURT leaves the sum at 0; the same 200 as HURT brings it to 200, still
// below the 300 the condition asks for.
TEST_F(Dispatch, APackageWhoseEventDoesNotAnswerKeepsItsConditionUntouched) {
    auto h = hero(1, 101);
    fieldHero(1);
    auto p = giveSkill(h, {R"({"trigger_event_type1": 10, "condition_type1": 3, "condition_type_parm1": 300,
                               "effect_type": 10, "continue_type": 1})"})[0];
    report(S::ENEMY_HURT, 200.0);
    EXPECT_EQ(p->n_hurt_value, 0);
    report(S::HURT, 200.0);
    EXPECT_EQ(p->n_hurt_value, 200);
}

// A heal that answers TREAT, without use limits: each outer report applies it once.
TEST_F(Dispatch, ATreatHealAppliesOncePerOuterReport) {
    auto h = hero(1, 101, 1000);
    fieldHero(1);
    skillStage->slotHp[0] = 100;
    auto p = giveSkill(h, {R"({"effect_type": 30, "continue_type": 1, "trigger_event_type1": 8, "effect_value1": 10})"})[0];
    // The heal is itself a treatment, but while its package is under way it must not answer again.
    // That is why HP goes from 100 to 110 and stops there.
    report(S::TREAT);
    EXPECT_EQ(count("apply " + std::to_string(p->n_id)), 1);
    EXPECT_EQ(skillStage->slotHp[0], 110);
    report(S::TREAT);
    EXPECT_EQ(count("apply"), 2);
    EXPECT_EQ(skillStage->slotHp[0], 120);
}

// Each heal is worth 1, so the HP counts the applications: two uses of a and two of b take 100 to
// 104. If a package could answer inside its own run, the two would call each other without end.
TEST_F(Dispatch, ATreatPingPongBetweenTwoHealsEnds) {
    auto h = hero(1, 101, 1000);
    fieldHero(1);
    skillStage->slotHp[0] = 100;
    auto a = giveSkill(h, {R"({"effect_id": 501, "effect_type": 30, "continue_type": 1, "trigger_event_type1": 8, "effect_value1": 1})"})[0];
    auto b = giveSkill(h, {R"({"effect_id": 502, "effect_type": 30, "continue_type": 1, "trigger_event_type1": 8, "effect_value1": 1})"})[0];
    report(S::TREAT);
    // a heals and reports TREAT: b answers inside it (a is under way, b's own TREAT reaches
    // neither); then b's turn in the outer walk, inside which a answers once more.
    EXPECT_EQ(a->n_battle_use_count, 2);
    EXPECT_EQ(b->n_battle_use_count, 2);
    EXPECT_EQ(skillStage->slotHp[0], 104);
}

TEST_F(Dispatch, ARevivePackageOutsideAFallIsPassedOver) {
    auto h = hero(1, 101);
    fieldHero(1);
    auto p = giveSkill(h, {R"({"effect_type": 52, "continue_type": 1, "trigger_type": 3, "trigger_event_type1": 15})"})[0];
    h->setIsAlive(false);
    EXPECT_TRUE(report(S::BUFF).empty());
    EXPECT_TRUE(report(S::PLAYER_DIE).empty()); // a fall reported without the revive parameter
    // Passing a package over must not count as a use, or a later real fall could find its limit
    // spent.
    EXPECT_EQ(p->n_battle_use_count, 0);
    EXPECT_TRUE(skillStage->revives.empty());
    EXPECT_FALSE(h->getIsAlive());
}

// One package aimed at the whole team lifts both heroes, yet the list holds one entry and the
// stage is told of one revive, that of slot 2 as the last one brought back. The skill index
// follows to the same slot.
TEST_F(Dispatch, AReviveBringsTheTargetsBackWithFullHpAndFieldsTheLast) {
    auto a = hero(1, 101, 800);
    auto b = hero(2, 102, 900);
    fieldHero(1);
    giveSkill(a, {R"({"effect_type": 52, "continue_type": 1, "trigger_type": 3, "trigger_event_type1": 14})"});
    a->setIsAlive(false);
    b->setIsAlive(false);
    // HP is cleared first, so the 800 and 900 found afterwards can only come from the revive.
    skillStage->slotHp = {0, 0, 0, 0};
    auto param = std::make_shared<ResurrectionParameter>();
    const auto list = report(S::PLAYER_DIE, param);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(a->getIsAlive());
    EXPECT_TRUE(b->getIsAlive());
    EXPECT_EQ(skillStage->slotHp[0], 800);
    EXPECT_EQ(skillStage->slotHp[1], 900);
    EXPECT_EQ(skillStage->revives, std::vector<int>{2});
    // The stage must receive the same parameter object that was passed to the report, not a copy.
    EXPECT_EQ(skillStage->lastRevive, param);
    EXPECT_EQ(fx->n_touch_skill_index, 2);
    EXPECT_EQ(count("revive 2"), 1);
}

// An effect tied to an animation event normally waits for that event, but the caller needs to know
// about the revive when the report returns. The revive therefore happens inside the report, and
// the animation that follows must not repeat it.
TEST_F(Dispatch, AReviveWaitingForItsSkillAnimationsEventStillRevivesAtTheFall) {
    auto h = hero(1, 101);
    fieldHero(1);
    auto p = giveSkill(h, {R"({"effect_type": 52, "continue_type": 1, "trigger_type": 3, "trigger_event_type1": 14,
                              "is_play_base_effect": 1, "sequence_handle_type": 0})"})[0];
    auto skill = p->getBaseSkill();
    skill->setArmatureName("fx_hit");
    skill->setArmatureEventName("hit");
    h->setIsAlive(false);
    const auto list = report(S::PLAYER_DIE, std::make_shared<ResurrectionParameter>());
    EXPECT_TRUE(SkillSystem::findSkillEffectInfo(list, E::PLAYER_RESURRECTION));
    EXPECT_EQ(skillStage->revives.size(), 1u);
    ASSERT_EQ(fx->t_skill_arm_array.size(), 1u); // its animation plays all the same
    runFrames(40);
    EXPECT_EQ(skillStage->revives.size(), 1u); // and its event frame revives no one again
}

struct KillCase {
    bool normal;
    bool kills;
};
class InstantKill : public Dispatch, public ::testing::WithParamInterface<KillCase> {};

// The chance in the condition is 1, so the battle kind alone decides. A kill deals the monster's
// full 1000 HP although the reported hit was only 10; outside a normal battle no damage is added.
TEST_P(InstantKill, AtChanceOneItPassesOnlyInACampaignBattle) {
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    stage->b_battle_normal = GetParam().normal;
    giveSkill(h, {R"({"effect_type": 50, "continue_type": 1, "trigger_type": 1, "trigger_event_type1": 5,
                     "condition_type1": 1, "condition_type_parm1": 1})"});
    const auto list = report(S::ENEMY_HURT, 10.0);
    EXPECT_EQ(SkillSystem::findSkillEffectInfo(list, E::ENEMY_SECKILL).has_value(), GetParam().kills);
    EXPECT_EQ(player->getEnemyDamageValue(), GetParam().kills ? 1000 : 0);
}
INSTANTIATE_TEST_SUITE_P(Normal, InstantKill, ::testing::Values(KillCase{true, true}, KillCase{false, false}));

// Both indices move together, the one remembered for hero switches and the one for skills. Leaving
// out the slot means slot 1.
TEST_F(Dispatch, ResetTouchIndexWithoutASlotGoesBackToOne) {
    fx->resetTouchIndex(3);
    EXPECT_EQ(fx->n_touch_change_generals_index, 3);
    EXPECT_EQ(fx->n_touch_skill_index, 3);
    fx->resetTouchIndex();
    EXPECT_EQ(fx->n_touch_change_generals_index, 1);
    EXPECT_EQ(fx->n_touch_skill_index, 1);
}

// Two packages differ only in their id and in the event they wait for, 9 for HIT and 15 for BUFF.
// With the monster dead, the first is neither used nor started, while the second runs once.
TEST_F(Dispatch, AMonsterAimedPackageFindsNothingToDoOnADeadMonsterUnlessItAnswersBuff) {
    auto h = hero(1, 101);
    fieldHero(1);
    putMonster(1, 1000);
    // A maximum of 0 HP is what makes the monster count as dead here, so it has to come after
    // putMonster, which gives it 1000.
    enemy->setMaxHp(0);
    auto onHit = giveSkill(h, {R"({"effect_id": 601, "trigger_type": 1, "trigger_event_type1": 9, "effect_type": 2})"})[0];
    auto onBuff = giveSkill(h, {R"({"effect_id": 602, "trigger_type": 1, "trigger_event_type1": 15, "effect_type": 2})"})[0];
    report(S::HIT);
    report(S::BUFF);
    EXPECT_EQ(onHit->n_battle_use_count, 0);
    EXPECT_EQ(onBuff->n_battle_use_count, 1);
    EXPECT_EQ(count("buff start 601"), 0);
    EXPECT_EQ(count("buff start 602"), 1);
}

} // namespace
} // namespace skilltest
