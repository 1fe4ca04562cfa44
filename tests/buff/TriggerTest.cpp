// Trigger events, histories, gates, conditions and targets.
#include <set>

#include "BuffTestSupport.h"
#include "engine/Clock.h"

namespace bufftest {
namespace {

namespace V = g_enum_n_skill_trigger_event_type;

// Crosses each listed event with every state in kValues, so a wrong match fails as surely as a
// lost one: CRIT must fire on S::CRIT and stay silent on S::HIT. ATTACK is the one event with
// several states; 0 and 21 have empty sets and must match nothing.
TEST(TriggerEvents, EventTypesFireOnTheirStates) {
    const std::map<int, std::set<int>> fires = {
        {V::ATTACK, {S::ATTACK_WEAK, S::ATTACK_HEAVY, S::RIPOSTE}},
        {V::ATTACK_WEAK, {S::ATTACK_WEAK}},
        {V::ATTACK_HEAVY, {S::ATTACK_HEAVY}},
        {V::RIPOSTE, {S::RIPOSTE}},
        {V::ENEMY_HURT, {S::ENEMY_HURT}},
        {V::CRIT, {S::CRIT}},
        {V::DEF_SUCCEED, {S::DEF_SUCCEED}},
        {V::TREAT, {S::TREAT}},
        {V::HIT, {S::HIT}},
        {V::HURT, {S::HURT}},
        {V::ENEMY_DIE, {S::ENEMY_DIE}},
        {V::PARRY_DEFENSE, {S::PARRY_DEFENSE}},
        {V::GENERALS_CHANGE, {S::GENERALS_CHANGE}},
        {V::PLAYER_DIE, {S::PLAYER_DIE}},
        {V::BUFF, {S::BUFF}},
        {V::INITIATIVE_SKILL, {S::INITIATIVE_SKILL}},
        {V::ATTACK_COMBO, {S::ATTACK_COMBO}},
        {V::RESURRECTION, {S::RESURRECTION}},
        {V::ATTACK_HEAVY_ENEMY_HURT, {S::ATTACK_HEAVY_ENEMY_HURT}},
        {V::ATTACK_2, {S::ATTACK_2}},
        {0, {}},
        {21, {}},
    };
    // The expected answer is plain set membership, so a state added to kValues is expected to fire
    // nothing until it is entered in the map.
    for (const auto& [event, states] : fires)
        for (int state : g_enum_n_skill_trigger_state::kValues)
            EXPECT_EQ(ManagerBattleBuffer::isTriggerEventTypeOk(event, state), states.count(state) == 1)
                << "event " << event << " state " << state;
}

// What each state does to a CONTINUE history holding one weak attack, and to a
// DISCONTINUOUS one that has counted one.
struct HistoryCase {
    // The state reported second, on top of the one weak attack.
    int state;
    // The first two flags say whether that earlier weak attack is dropped from each kind of
    // history; recorded says whether the state itself is then stored.
    bool clearsContinue, clearsDiscontinuous, recorded;
};

class History : public BuffFixture, public ::testing::WithParamInterface<HistoryCase> {};

// Only handleTriggerState runs here. The condition is not tested, so no history is consumed by
// firing, and what is left is purely the effect of the two reported states.
TEST_P(History, StateClearsThenRecords) {
    const auto& c = GetParam();
    auto h = putHero(1, 11);
    field(1);
    auto run = givePackage(h, R"({"effect_id":1,"condition_type1":9,"trigger_event_type1":2,
                                  "trigger_event_type_count1":3})");
    auto count = givePackage(h, R"({"effect_id":2,"condition_type1":10,"trigger_event_type1":2,
                                    "trigger_event_type_count1":3})");
    // Condition 8 is neither of the two history conditions, so this package must store nothing
    // whatever is reported.
    auto other = givePackage(h, R"({"effect_id":3,"condition_type1":8})");
    buffs().handleTriggerState(fx->t_basegenerals, S::ATTACK_WEAK);
    buffs().handleTriggerState(fx->t_basegenerals, c.state);

    // Newest entry first. After the weak attack, RIPOSTE gives {RIPOSTE, ATTACK_WEAK}, HURT gives
    // {HURT} because it clears before it is recorded, and CRIT leaves {ATTACK_WEAK}.
    std::deque<int> expected;
    if (c.recorded) expected.push_back(c.state);
    if (!c.clearsContinue) expected.push_back(S::ATTACK_WEAK);
    EXPECT_EQ(run->t_trigger_event_state, expected);
    // A second weak attack makes 2, HURT leaves 1, and ENEMY_DIE drops the count to 0.
    EXPECT_EQ(count->t_trigger_event_counts.weak, (c.clearsDiscontinuous ? 0 : 1) + (c.state == S::ATTACK_WEAK));
    // True for every row of the table: the rows that clear this count are themselves recorded
    // afterwards, so the total does not stay empty.
    EXPECT_EQ(count->t_trigger_event_counts.any, c.recorded || !c.clearsDiscontinuous);
    EXPECT_TRUE(other->t_trigger_event_state.empty());
}

// Three groups to keep apart. Attacks and RESURRECTION are recorded without clearing; CRIT, BUFF,
// ATTACK_COMBO, ENEMY_HURT and ATTACK_2 leave both histories alone; the rest break a continuous
// run. Of those, only ENEMY_DIE, GENERALS_CHANGE and PLAYER_DIE also reset the discontinuous
// count.
const HistoryCase kHistoryCases[] = {
    {S::ATTACK_WEAK, false, false, true},
    {S::ATTACK_HEAVY, false, false, true},
    {S::RIPOSTE, false, false, true},
    {S::CRIT, false, false, false},
    {S::DEF_SUCCEED, true, false, true},
    {S::TREAT, true, false, true},
    {S::HIT, true, false, true},
    {S::HURT, true, false, true},
    {S::ENEMY_DIE, true, true, true},
    {S::PARRY_DEFENSE, true, false, true},
    {S::GENERALS_CHANGE, true, true, true},
    {S::PLAYER_DIE, true, true, true},
    {S::BUFF, false, false, false},
    {S::INITIATIVE_SKILL, true, false, true},
    {S::ATTACK_COMBO, false, false, false},
    {S::ATTACK_HEAVY_ENEMY_HURT, true, false, true},
    {S::DEF, true, false, true},
    {S::ENEMY_HURT, false, false, false},
    {S::ATTACK_2, false, false, false},
    {S::RESURRECTION, false, false, true},
};

// The test name is built from the state number alone, so a state may stand in the table only once;
// a second row for it would give a duplicate test name.
INSTANTIATE_TEST_SUITE_P(Buffs, History, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return "State" + std::to_string(info.param.state); });

// The dispatcher's order for one state: record, then test every package whose event matches.
class Dispatch : public BuffFixture {
protected:
    // Whether the package fired on the state.
    bool report(const std::shared_ptr<BaseSkillPackage>& p, int state, std::optional<double> value = {}) {
        // Recording comes first so that the current state counts towards its own threshold: the
        // third weak attack is the one that fires, not the fourth.
        buffs().handleTriggerState(fx->t_basegenerals, state);
        // The && matters. A state that does not match the event leaves the condition untested, so
        // it can neither use up a history nor add to a hurt total.
        return ManagerBattleBuffer::isTriggerEventTypeOk(p->n_skill_trigger_event_type1, state) &&
               buffs().isSkillConditionOk(*fx, *p, value);
    }
    // The states in order; the fired ones' positions.
    std::vector<size_t> fired(const std::shared_ptr<BaseSkillPackage>& p, const std::vector<int>& states) {
        // Positions count from zero and include the states that fired nothing.
        std::vector<size_t> out;
        for (size_t i = 0; i < states.size(); ++i)
            if (report(p, states[i])) out.push_back(i);
        return out;
    }
};

// Heavies, guards and hurts do not disturb the count, so the weak attacks at 0, 3 and 6 fire at 6
// and start it again. Positions 7 and 8 reach 2 before ENEMY_DIE resets it, 10 and 11 reach 2
// before GENERALS_CHANGE, and 13 is lost to PLAYER_DIE. Then 15, 16 and 17 fire at 17.
TEST_F(Dispatch, DiscontinuousCountsWeakAttacksAcrossHeaviesAndGuards) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    auto p = givePackage(h, R"({"condition_type1":10,"trigger_event_type1":2,"trigger_event_type_count1":3})");
    const int W = S::ATTACK_WEAK, H = S::ATTACK_HEAVY;
    EXPECT_EQ(fired(p, {W, H, S::DEF, W, S::DEF_SUCCEED, S::HURT, W, W, W, S::ENEMY_DIE, W, W, S::GENERALS_CHANGE, W,
                        S::PLAYER_DIE, W, W, W}),
              (std::vector<size_t>{6, 17}));
}

// The first attack must still count after 5000 guards, which a list trimmed to its newest entries
// would have pushed out. Event 1 takes weak, riposte and heavy alike, so they make 1, 2 and 3 of
// the 3 needed.
TEST_F(Dispatch, DiscontinuousCountSurvivesEndlessGuards) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    auto p = givePackage(h, R"({"condition_type1":10,"trigger_event_type1":1,"trigger_event_type_count1":3})");
    EXPECT_FALSE(report(p, S::ATTACK_WEAK));
    for (int i = 0; i < 5000; ++i)
        report(p, S::DEF);
    EXPECT_FALSE(report(p, S::RIPOSTE));
    EXPECT_TRUE(report(p, S::ATTACK_HEAVY));
}

// The heavy at 2 ends the first pair and HURT at 5 the second, so the first full run is 6, 7, 8.
// Firing empties the history: without that, positions 9 and 10 would fire again on the overlapping
// run, instead of the next one coming at 11.
TEST_F(Dispatch, ContinueNeedsAnUnbrokenRun) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    auto p = givePackage(h, R"({"condition_type1":9,"trigger_event_type1":2,"trigger_event_type_count1":3})");
    const int W = S::ATTACK_WEAK, H = S::ATTACK_HEAVY;
    EXPECT_EQ(fired(p, {W, W, H, W, W, S::HURT, W, W, W, W, W, W}), (std::vector<size_t>{8, 11}));
    // A history that only grows is kept to its newest entries.
    for (int i = 0; i < 1000; ++i)
        buffs().handleTriggerState(fx->t_basegenerals, H);
    // Heavy attacks do not clear this history and the condition is not tested in the loop, so
    // nothing but the cap limits its size.
    EXPECT_EQ(p->t_trigger_event_state.size(), ManagerBattleBuffer::kContinueHistoryMax);
}

// The second event's run has to be the newest part of the history, with the first event's run
// directly below it. Both must be long enough, and a success uses up the whole history.
TEST_F(Dispatch, ContinueWithASecondEventTestsItsRunFirst) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    // Two heavy attacks after (newer than) two weak ones, fired by the heavy one.
    auto p = givePackage(h, R"({"condition_type1":9,"trigger_event_type1":2,"trigger_event_type_count1":2,
                                "trigger_event_type2":3,"trigger_event_type_count2":2})");
    const int W = S::ATTACK_WEAK, H = S::ATTACK_HEAVY;
    // Skips the event match that report makes, because the first event here is the weak attack
    // while the firing state is a heavy one. The condition is tested once, after the last state.
    auto firedOnHeavy = [&](const std::vector<int>& states) {
        for (int s : states)
            buffs().handleTriggerState(fx->t_basegenerals, s);
        return buffs().isSkillConditionOk(*fx, *p, std::nullopt);
    };
    EXPECT_TRUE(firedOnHeavy({W, W, H, H}));
    EXPECT_TRUE(p->t_trigger_event_state.empty());
    // Starts from an empty history, so only one weak attack lies below the two heavies, where two
    // are needed.
    EXPECT_FALSE(firedOnHeavy({W, H, H}));
    // A failed test leaves its entries in place, as the growing runs in the tests above rely on,
    // so the next sequence needs a clean start.
    p->clearTriggerEventState();
    // Two heavies in all, but a weak one stands between them, so the newest run of heavies is 1
    // long.
    EXPECT_FALSE(firedOnHeavy({W, W, H, W, H}));
}

// Totals go 200, 400, then 550, which passes 500 and fires. The total then returns to 0; the 50
// beyond the threshold is not carried over.
TEST_F(Dispatch, HurtValueAddsUpAndStartsAgainFromZero) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    auto p = givePackage(h, R"({"condition_type1":3,"condition_type_parm1":500,"trigger_event_type1":10})");
    EXPECT_FALSE(report(p, S::HURT, 200));
    EXPECT_FALSE(report(p, S::HURT, 200));
    EXPECT_EQ(p->n_hurt_value, 400);
    EXPECT_FALSE(report(p, S::HURT)); // no number: the total stays
    EXPECT_EQ(p->n_hurt_value, 400);
    EXPECT_TRUE(report(p, S::HURT, 150));
    EXPECT_EQ(p->n_hurt_value, 0);
    // Other events never reach the condition, so the total does not move.
    EXPECT_FALSE(report(p, S::HIT, 900));
    EXPECT_EQ(p->n_hurt_value, 0);
}

// One condition tested on its own, with the battle state it reads. Most rows come in pairs, one
// just at the edge and one just past it.
struct ConditionCase {
    const char* name;
    std::string fields;
    double heroHp; // of 1000
    // A negative nature means that no monster is placed at all, which is different from a monster
    // of another nature.
    int element, kind, nature;
    // The number that arrives with the event, such as the damage dealt; empty when the event
    // carries none.
    std::optional<double> value;
    bool holds;
};

class Condition : public BuffFixture, public ::testing::WithParamInterface<ConditionCase> {};

// Calls the condition directly, without reporting a state first, so the rows give no trigger event
// and depend on no history.
TEST_P(Condition, HoldsAtItsEdge) {
    const auto& c = GetParam();
    // putHero takes the kind before the element, the reverse of their order in ConditionCase.
    auto h = putHero(1, 11, c.kind, c.element, 1000);
    // Index 0 belongs to slot 1.
    stage->slotHp[0] = c.heroHp;
    field(1);
    if (c.nature >= 0) putMonster(c.nature);
    auto p = givePackage(h, c.fields);
    EXPECT_EQ(buffs().isSkillConditionOk(*fx, *p, c.value), c.holds);
}

// Edges are inclusive: with 1000 maximum, 0.3 holds at 300 and not at 301. The parameter "A" is
// read from effect_value1, so 60 meets 60. The row with "C" uses 0 health on purpose: if an
// unreadable parameter were taken as 0, 0 would be at the edge and the condition would wrongly
// hold.
const ConditionCase kConditionCases[] = {
    {"LessPercentAt", R"({"condition_type1":5,"condition_type_parm1":0.3})", 300, 1, 1, 1, {}, true},
    {"LessPercentAbove", R"({"condition_type1":5,"condition_type_parm1":0.3})", 301, 1, 1, 1, {}, false},
    {"MorePercentAt", R"({"condition_type1":6,"condition_type_parm1":0.8})", 800, 1, 1, 1, {}, true},
    {"MorePercentBelow", R"({"condition_type1":6,"condition_type_parm1":0.8})", 799, 1, 1, 1, {}, false},
    {"LessValueAt", R"({"condition_type1":4,"condition_type_parm1":300})", 300, 1, 1, 1, {}, true},
    {"LessValueAbove", R"({"condition_type1":4,"condition_type_parm1":300})", 301, 1, 1, 1, {}, false},
    {"EnemyHurtAt", R"({"condition_type1":7,"condition_type_parm1":50})", 1000, 1, 1, 1, 50, true},
    {"EnemyHurtBelow", R"({"condition_type1":7,"condition_type_parm1":50})", 1000, 1, 1, 1, 49, false},
    {"EnemyHurtNoNumber", R"({"condition_type1":7,"condition_type_parm1":50})", 1000, 1, 1, 1, {}, false},
    {"ParmFromValue1", R"({"condition_type1":7,"condition_type_parm1":"A","effect_value1":60})", 1000, 1, 1, 1, 60,
     true},
    {"ParmNotANumber", R"({"condition_type1":4,"condition_type_parm1":"C"})", 0, 1, 1, 1, {}, false},
    {"HeroAttribute", R"({"condition_type1":11,"condition_type_parm1":2})", 1000, 2, 1, 1, {}, true},
    {"HeroAttributeOther", R"({"condition_type1":11,"condition_type_parm1":2})", 1000, 3, 1, 1, {}, false},
    {"HeroKind", R"({"condition_type1":13,"condition_type_parm1":4})", 1000, 1, 4, 1, {}, true},
    {"HeroKindOther", R"({"condition_type1":13,"condition_type_parm1":4})", 1000, 1, 3, 1, {}, false},
    {"MonsterNature", R"({"condition_type1":12,"condition_type_parm1":3})", 1000, 1, 1, 3, {}, true},
    {"MonsterNatureOther", R"({"condition_type1":12,"condition_type_parm1":3})", 1000, 1, 1, 4, {}, false},
    {"MonsterNatureNone", R"({"condition_type1":12,"condition_type_parm1":3})", 1000, 1, 1, -1, {}, false},
    {"Unconditional", R"({"condition_type1":8})", 1000, 1, 1, -1, {}, true},
    {"HpLossAlways", R"({"condition_type1":14})", 1000, 1, 1, 1, {}, true},
    {"NoCondition", R"({"condition_type1":0})", 1000, 1, 1, 1, {}, false},
    {"PoisonNone", R"({"condition_type1":2})", 1000, 1, 1, 1, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Condition, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The share is taken of the maximum including buffs. 389 of 1000 is 0.389, above 0.3; once the
// buff adds 300 to the maximum, 389 of 1300 is about 0.299 and the condition holds with the health
// unchanged.
TEST_F(Dispatch, PercentConditionsReadTheBattleMaximum) {
    auto h = putHero(1, 11, 1, 1, 1000);
    field(1);
    putMonster();
    auto p = givePackage(h, R"({"condition_type1":5,"condition_type_parm1":0.3})");
    stage->slotHp[0] = 389;
    EXPECT_FALSE(buffs().isSkillConditionOk(*fx, *p, std::nullopt));
    apply(pkg(R"({"effect_id":50,"effect_type":32,"effect_value1":300})"));
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *p, std::nullopt)); // 389 of 1300
    // Any poison, whatever its owner or side, holds BUF.
    auto buf = givePackage(h, R"({"condition_type1":2})");
    apply(pkg(R"({"effect_id":51,"effect_type":59,"trigger_type":1,"need_battle":1})", 1, 99));
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *buf, std::nullopt));
}

// With one shared draw, a chance of 0.3 cannot succeed while 0.6 fails. Separate draws would break
// that sooner or later, and 40 seconds give them room to do so.
TEST_F(Dispatch, ChancesWithinOneSecondShareTheDraw) {
    auto h = putHero(1, 11);
    field(1);
    putMonster();
    auto low = givePackage(h, R"({"condition_type1":1,"condition_type_parm1":0.3})");
    auto high = givePackage(h, R"({"condition_type1":1,"condition_type_parm1":0.6})");
    int bothOrHigh = 0;
    for (int second = 0; second < 40; ++second) {
        // The two checks fall at .1 and .9 of the same second, so the clock moves between them
        // without crossing into the next one.
        clock->set(1'767'225'600.0 + second + 0.1);
        const bool a = buffs().isSkillConditionOk(*fx, *low, std::nullopt);
        clock->advance(0.8);
        const bool b = buffs().isSkillConditionOk(*fx, *high, std::nullopt);
        // The reverse is allowed: a draw between the two chances lets the high one succeed alone.
        EXPECT_TRUE(!a || b) << "second " << second;
        bothOrHigh += b;
    }
    // Guards against an empty pass: the check above would also hold if neither chance ever
    // succeeded.
    EXPECT_GT(bothOrHigh, 0);
}

// The rows name no condition, so each refusal here comes from a gate. One hero carries all the
// packages, and each is tested separately.
TEST_F(Dispatch, GatesComeBeforeTheCondition) {
    auto h = putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    auto unlearnt = givePackage(h, R"({"effect_id":1})", 0);
    EXPECT_FALSE(buffs().isSkillConditionOk(*fx, *unlearnt, std::nullopt));

    auto twice = givePackage(h, R"({"effect_id":2,"available_count":2})");
    auto perMonster = givePackage(h, R"({"effect_id":3,"buff_cancel_type":1})");
    std::vector<bool> seen;
    // The condition check does not count uses, so the test raises both counters as a firing would.
    // With available_count 2, tries one and two pass at counts 0 and 1, and the third is refused
    // at 2.
    for (int i = 0; i < 3; ++i) {
        const bool ok = buffs().isSkillConditionOk(*fx, *twice, std::nullopt);
        seen.push_back(ok);
        if (ok) {
            ++twice->n_battle_use_count;
            ++twice->n_round_use_count;
        }
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *perMonster, std::nullopt));
    // Raises only the count for the current monster, which is the one resetRoundInfo puts back to
    // zero.
    ++perMonster->n_round_use_count;
    EXPECT_FALSE(buffs().isSkillConditionOk(*fx, *perMonster, std::nullopt));
    fx->resetRoundInfo(); // the monster died
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *perMonster, std::nullopt));
    // A new battle zeroes both counts and keeps the hurt totals and the histories.
    twice->n_hurt_value = 123;
    twice->t_trigger_event_state = {S::ATTACK_WEAK};
    // The battle count stood at 2, its limit, so the package can pass again below only because
    // init zeroed it.
    buffs().init(fx);
    EXPECT_EQ(twice->n_battle_use_count, 0);
    EXPECT_EQ(twice->n_hurt_value, 123);
    EXPECT_EQ(twice->t_trigger_event_state, std::deque<int>{S::ATTACK_WEAK});
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *twice, std::nullopt));

    auto kill = givePackage(h, R"({"effect_id":4,"effect_type":50})");
    // Effect type 50 is held back unless the battle is a normal one. The flag is set back before
    // the next gate, so that each gate is tested alone.
    stage->b_battle_normal = false;
    EXPECT_FALSE(buffs().isSkillConditionOk(*fx, *kill, std::nullopt));
    stage->b_battle_normal = true;
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *kill, std::nullopt));

    auto needsHim = givePackage(h, R"({"effect_id":5,"need_battle":1})");
    EXPECT_TRUE(buffs().isSkillConditionOk(*fx, *needsHim, std::nullopt));
    // The owner, hero 11, leaves the stage for hero 12, which is enough to refuse a package with
    // need_battle.
    field(2);
    EXPECT_FALSE(buffs().isSkillConditionOk(*fx, *needsHim, std::nullopt));
}

// Every selector against the hero on stage of each weapon kind and element, and the
// monster of each nature.
TEST_F(BuffFixture, SelectorsMatchKindElementAndNature) {
    // Weapon kind 1 sword, 2 spear, 3 fan, 4 bow: selector 4 sword, 5 spear, 6 fan, 7 bow.
    const std::map<int, int> kindSelector = {{1, 4}, {2, 5}, {3, 6}, {4, 7}};
    // Selector is element plus 7 here and nature plus 13 in the next map. The three ranges, 4-7,
    // 8-13 and 14-19, do not overlap.
    const std::map<int, int> elementSelector = {{1, 8}, {2, 9}, {3, 10}, {4, 11}, {5, 12}, {6, 13}};
    const std::map<int, int> natureSelector = {{1, 14}, {2, 15}, {3, 16}, {4, 17}, {5, 18}, {6, 19}};
    putHero(2, 12);
    // 168 battles of 16 selectors each. Nature 0 is a monster that is present but that no selector
    // matches.
    for (int kind = 1; kind <= 4; ++kind)
        for (int element = 1; element <= 6; ++element)
            for (int nature = 0; nature <= 6; ++nature) {
                auto h = putHero(1, 11, kind, element);
                field(1);
                auto m = putMonster(nature);
                for (int selector = 4; selector <= 19; ++selector) {
                    auto p = pkg(R"({"trigger_type":)" + std::to_string(selector) + "}");
                    const auto [targets, side] = buffs().getTargetObjArrayAndObjType(*fx, *p);
                    // 0 is nobody, 1 the hero side, 2 the monster side. For kind 2, element 3 and
                    // nature 5, selectors 5 and 10 give the hero, 18 gives the monster, and the
                    // other thirteen give nobody.
                    int expected = 0;
                    if (kindSelector.at(kind) == selector || elementSelector.at(element) == selector) expected = 1;
                    if (nature > 0 && natureSelector.at(nature) == selector) expected = 2;
                    ASSERT_EQ(side, expected) << "kind " << kind << " element " << element << " nature " << nature
                                              << " selector " << selector;
                    // Stops the test on a wrong size, so targets[0] below exists whenever it is
                    // read.
                    ASSERT_EQ(targets.size(), expected ? 1u : 0u);
                    if (expected == 1) {
                        EXPECT_EQ(targets[0].hero, h);
                    } else if (expected == 2) {
                        EXPECT_EQ(targets[0].monster, m);
                    }
                }
                skills.clear();
            }
}

// Slot 3 stays empty, so the team lists must skip it and keep slot order. The side is checked
// along with the heroes because an empty list can come with side 1 or side 0.
TEST_F(BuffFixture, TeamSelectors) {
    auto a = putHero(1, 11);
    auto b = putHero(2, 12);
    auto d = putHero(4, 14);
    field(2);
    putMonster();
    // The package belongs to hero 12. A hero passed as given takes the place of the one on stage
    // in the need_battle check.
    auto heroesOf = [&](const std::string& fields, const BaseGenerals* given = nullptr) {
        auto p = pkg(fields, 1, 12);
        const auto [targets, side] = buffs().getTargetObjArrayAndObjType(*fx, *p, given);
        std::vector<GeneralsPtr> out;
        for (const auto& t : targets)
            out.push_back(t.hero);
        return std::make_pair(out, side);
    };
    EXPECT_EQ(heroesOf(R"({"trigger_type":3})"), std::make_pair(std::vector<GeneralsPtr>{a, b, d}, 1));
    EXPECT_EQ(heroesOf(R"({"trigger_type":20})"), std::make_pair(std::vector<GeneralsPtr>{a, d}, 1));
    EXPECT_EQ(heroesOf(R"({"trigger_type":2})"), std::make_pair(std::vector<GeneralsPtr>{b}, 1));
    EXPECT_EQ(heroesOf(R"({"trigger_type":2,"need_battle":1})"), std::make_pair(std::vector<GeneralsPtr>{b}, 1));
    // Hero 12 is really on stage, but hero 11 is passed in, so the owner counts as absent. The
    // list is empty and the side still 1, as it is for the unknown selector 42.
    EXPECT_EQ(heroesOf(R"({"trigger_type":2,"need_battle":1})", a.get()),
              std::make_pair(std::vector<GeneralsPtr>{}, 1));
    EXPECT_EQ(heroesOf(R"({"trigger_type":42})"), std::make_pair(std::vector<GeneralsPtr>{}, 1));
    field(1);
    EXPECT_EQ(heroesOf(R"({"trigger_type":2,"need_battle":1})"), std::make_pair(std::vector<GeneralsPtr>{}, 1));
    // Only the hero on stage present: nobody else.
    fx->t_basegenerals = {a, nullptr, nullptr, nullptr};
    // Unlike the other empty results here, selector 20 with no teammates reports side 0.
    EXPECT_EQ(heroesOf(R"({"trigger_type":20})"), std::make_pair(std::vector<GeneralsPtr>{}, 0));
    // No hero on stage: the whole team is nobody.
    player->curGenerals = nullptr;
    EXPECT_EQ(heroesOf(R"({"trigger_type":3})"), std::make_pair(std::vector<GeneralsPtr>{}, 1));
}

// Both packages hold the same weak attack, and each call names one condition type. Clearing 9 must
// leave the count of condition 10 at 1 until its own call.
TEST_F(BuffFixture, ClearSkillTriggerStateEmptiesOneCondition) {
    auto h = putHero(1, 11);
    field(1);
    auto run = givePackage(h, R"({"condition_type1":9,"trigger_event_type1":2,"trigger_event_type_count1":3})");
    auto count = givePackage(h, R"({"condition_type1":10,"trigger_event_type1":2,"trigger_event_type_count1":3})");
    buffs().handleTriggerState(fx->t_basegenerals, S::ATTACK_WEAK);
    buffs().clearSkillTriggerState(fx->t_basegenerals, 9);
    EXPECT_TRUE(run->t_trigger_event_state.empty());
    EXPECT_EQ(count->t_trigger_event_counts.weak, 1);
    buffs().clearSkillTriggerState(fx->t_basegenerals, 10);
    EXPECT_EQ(count->t_trigger_event_counts.weak, 0);
}

} // namespace
} // namespace bufftest
