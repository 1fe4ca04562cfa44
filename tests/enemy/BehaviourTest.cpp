#include <cstdint>
#include <map>

#include "base/BaseSkillPackage.h"
#include "enemy/EnemyTestSupport.h"
#include "engine/Clock.h"
#include "game/SkillTriggerState.h"

namespace {
using namespace enemytest;
namespace E = g_enum_n_skill_effect_type;

// --- the draw: weights in hundredths, a fixed run of draws -> the sequences chosen ---

struct DrawCase {
    const char* name;
    std::vector<int> weights;
    std::vector<int> draws;
    std::vector<int> chosen; // -1: no sequence
};

class WeightedChoice : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedChoice, DrawsChooseTheSequenceWhoseRunningSumFirstReachesThem) {
    const auto& c = GetParam();
    std::vector<int> got;
    for (int ran : c.draws) {
        auto i = Enemy::chooseActionSeq(c.weights, ran);
        got.push_back(i ? int(*i) : -1);
    }
    EXPECT_EQ(got, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, WeightedChoice,
                         ::testing::Values(
                             // A draw equal to a running sum takes the lower sequence; 0 takes the first.
                             DrawCase{"halves", {50, 50}, {0, 1, 50, 51, 99}, {0, 0, 0, 1, 1}},
                             DrawCase{"sample", {45, 35, 20}, {0, 44, 45, 46, 80, 81, 99}, {0, 0, 0, 1, 1, 2, 2}},
                             // The first sequence takes a draw of 0 even with no weight at all.
                             DrawCase{"zeroFirst", {0, 100}, {0, 1, 99}, {0, 1, 1}},
                             // Shares that sum short of the draw leave it without a sequence.
                             DrawCase{"short", {30, 30}, {60, 61, 99}, {1, -1, -1}},
                             DrawCase{"none", {}, {0, 50}, {-1, -1}},
                             DrawCase{"quarters", {25, 25, 25, 25}, {25, 26, 50, 75, 76}, {0, 1, 1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares read from a table become whole hundredths, so a draw that equals a
// running sum of shares still takes the lower sequence: in binary 0.7 + 0.2 is
// 0.8999999999999999, which a draw of 0.9 would pass by.
TEST(WeightedChoiceTable, SharesAreComparedInWholeHundredths) {
    auto table = MonsterAiTable::decode(engine::Json::parse(R"({"7": [
        {"weight": 0.7, "actionSeq": ["attack_01"]},
        {"weight": 0.2, "actionSeq": ["attack_02"]},
        {"weight": 0.1, "actionSeq": ["attack_03"]}]})"));
    const MonsterAiEntry* e = table.find("7");
    ASSERT_TRUE(e && e->usable());
    std::vector<int> weights;
    for (const auto& s : e->sequences)
        weights.push_back(s.weight);
    EXPECT_EQ(weights, (std::vector<int>{70, 20, 10}));
    EXPECT_EQ(e->weightSum(), 100);
    EXPECT_EQ(Enemy::chooseActionSeq(weights, 90), size_t(1));
}

// Draws come from the generator reseeded with the wall clock's second: within a
// second they repeat; over many seconds each sequence takes its share.
TEST(WeightedChoiceClock, DrawsRepeatWithinASecondAndFollowTheSharesAcrossSeconds) {
    auto clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(clock);
    const std::vector<int> weights = {45, 35, 20};
    std::map<size_t, int> counts;
    const int seconds = 4000;
    for (int s = 0; s < seconds; ++s) {
        clock->set(1'767'225'600.0 + s);
        const int first = Enemy::drawHundredths();
        clock->advance(0.9);
        EXPECT_EQ(Enemy::drawHundredths(), first) << "second " << s;
        auto i = Enemy::chooseActionSeq(weights, first);
        ASSERT_TRUE(i);
        ++counts[*i];
    }
    engine::installClock(nullptr);
    EXPECT_NEAR(counts[0] / double(seconds), 0.45, 0.03);
    EXPECT_NEAR(counts[1] / double(seconds), 0.35, 0.03);
    EXPECT_NEAR(counts[2] / double(seconds), 0.20, 0.03);
}

// --- the behaviour on stage, for both animation kinds ---

// Three sequences told apart by the sounds of their hits.
const std::vector<std::pair<double, std::vector<std::string>>> kSequences = {
    {0.4, {"attack_01", "attack_02"}},
    {0.3, {"attack_03"}},
    {0.3, {"attack_02", "attack_01", "attack_03"}},
};

class Behaviour : public EnemyBattle, public ::testing::WithParamInterface<long long> {
protected:
    void SetUp() override {
        EnemyBattle::SetUp();
        setSequences(GetParam(), kSequences);
        sound_config_array.entries[std::to_string(GetParam())] = {
            {"attack_01", "a1"}, {"attack_02", "a2"}, {"attack_03", "a3"}};
    }

    // A wall-clock second, from `from` on, whose draw chooses the sequence at `index`.
    double secondChoosing(size_t index, double from) {
        std::vector<int> w = {40, 30, 30};
        auto probe = std::make_shared<engine::FakeClock>(from);
        engine::installClock(probe);
        double found = from;
        for (int s = 0;; ++s) {
            probe->set(from + s);
            if (Enemy::chooseActionSeq(w, Enemy::drawHundredths()) == index) {
                found = from + s;
                break;
            }
        }
        engine::installClock(d ? d->clock : nullptr);
        return found;
    }

    // The battle on a wall clock frozen at `second`, so every draw repeats.
    void startFrozenAt(double second) {
        testsupport::BattleDriverOptions o;
        o.startTime = second;
        start({GetParam()}, o);
        d->clock->set(second);
        frozen_ = second;
    }
    void framesFrozen(int n) {
        for (int i = 0; i < n; ++i) {
            d->frame();
            d->clock->set(frozen_);
        }
    }
    void runFrozen(double seconds) { framesFrozen(int(seconds * 60 + 0.5)); }

    double frozen_ = 0;
};

TEST_P(Behaviour, PlaysTheDrawnSequenceInOrderThenDrawsAgain) {
    const double s = secondChoosing(2, 1'767'225'600.0);
    startFrozenAt(s);
    runFrozen(1.5);
    ASSERT_TRUE(g_battleFlags.g_enemy_play_other_action);
    runFrozen(10);
    const auto played = soundsPlayed();
    ASSERT_GE(played.size(), 4u);
    // A fresh draw after the last action of the sequence; within the second it is the same one.
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 4),
              (std::vector<std::string>{"a2", "a1", "a3", "a2"}));
}

TEST_P(Behaviour, ASequenceOfOneActionRepeatsItWithAFreshDrawEachTime) {
    const double s = secondChoosing(1, 1'767'225'600.0);
    startFrozenAt(s);
    runFrozen(1.5);
    runFrozen(8);
    const auto played = soundsPlayed();
    ASSERT_GE(played.size(), 3u);
    for (const auto& p : played)
        EXPECT_EQ(p, "a3");
    // Each draw happens at the end of an action, with the position past the sequence's end.
    EXPECT_EQ(enemy().curActionSeq_array, (std::vector<std::string>{"attack_03"}));
}

TEST_P(Behaviour, PositionOneRestartsTheSequenceWithoutANewDraw) {
    const double s = secondChoosing(2, 1'767'225'600.0);
    startFrozenAt(s);
    runFrozen(1.5);
    ASSERT_TRUE(d->runUntil([] { return !soundsPlayed().empty(); }, 5));
    ASSERT_EQ(soundsPlayed(), (std::vector<std::string>{"a2"}));
    // A second whose draw would choose the one-action sequence: no draw may happen.
    frozen_ = secondChoosing(1, s + 1);
    enemy().actionId = 1;
    ASSERT_TRUE(d->runUntil([] { return soundsPlayed().size() >= 2; }, 5));
    EXPECT_EQ(soundsPlayed()[1], "a2");
}

TEST_P(Behaviour, NeverStepsWhileStunnedAndResumesAtTheNextIdleLoopEnd) {
    setSequences(GetParam(), {{1.0, {"loading_01", "attack_01"}}});
    start({GetParam()});
    engage();
    auto& skills = d->skills();
    skills.bufferValues[E::ENEMY_VERTIGO] = 1;
    d->frame();
    EXPECT_EQ(enemy().getEnemyState(), enemyState::VERTIGO);
    const int hitsBefore = skills.countCalls("setSkillTriggerState", g_enum_n_skill_trigger_state::HIT);
    const auto soundsBefore = soundsPlayed().size();
    d->runFor(6);
    EXPECT_EQ(enemy().getEnemyState(), enemyState::VERTIGO);
    EXPECT_EQ(enemy().enemyCurrentAction, "loading_01");
    EXPECT_EQ(skills.countCalls("setSkillTriggerState", g_enum_n_skill_trigger_state::HIT), hitsBefore);
    EXPECT_EQ(soundsPlayed().size(), soundsBefore);

    skills.bufferValues.erase(E::ENEMY_VERTIGO);
    d->frame();
    EXPECT_TRUE(enemy().nextState);
    EXPECT_EQ(enemy().getEnemyState(), enemyState::VERTIGO);
    // The idle loop (0.8 s) ends and the behaviour goes on with the next action.
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() != enemyState::VERTIGO; }, 1.0));
    EXPECT_FALSE(enemy().nextState);
    EXPECT_TRUE(g_battleFlags.g_enemy_play_other_action);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Behaviour, ::testing::Values(1001LL /* armature */, 1002LL /* skeleton */),
                         [](const auto& info) { return info.param == 1001 ? "pavo" : "ossel"; });

// --- behaviour that cannot be played ---

struct BrokenCase {
    const char* name;
    const char* entry; // JSON of the monster's entry; nullptr: none at all
    const char* logLine;
};

class BrokenBehaviour : public EnemyBattle, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBehaviour, TheMonsterStandsIdleAndTheBattleGoesOn) {
    const auto& c = GetParam();
    ai_array.entries.erase("1002");
    if (c.entry) {
        engine::Json t = engine::Json::object();
        t["1002"] = engine::Json::parse(c.entry);
        ai_array.entries["1002"] = MonsterAiTable::decode(t).entries.begin()->second;
    }
    start({1002, 1003});
    hero().blowDamage = 100;
    engage();
    d->runFor(4);
    EXPECT_TRUE(logged(c.logLine)) << c.logLine;
    EXPECT_EQ(enemy().getEnemyState(), enemyState::IDEL);
    EXPECT_EQ(enemy().enemyCurrentAction, "loading_01");
    EXPECT_EQ(d->skills().countCalls("setSkillTriggerState", g_enum_n_skill_trigger_state::HIT), 0);
    // It still takes blows, dies and gives way to the next monster.
    hero().attackEvery = 0.6;
    ASSERT_TRUE(d->runUntil([&] { return d->logged("engage 1003"); }, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBehaviour,
    ::testing::Values(BrokenCase{"noEntry", nullptr, "monster 1002 has no behaviour entry"},
                      BrokenCase{"badWeight", R"([{"weight": "half", "actionSeq": ["attack_01"]}])",
                                 "the behaviour entry of monster 1002 does not parse"},
                      BrokenCase{"attackWithoutNumber", R"([{"weight": 1, "actionSeq": ["attack_00"]}])",
                                 "the behaviour entry of monster 1002 does not parse"},
                      BrokenCase{"unknownAnimation", R"([{"weight": 1, "actionSeq": ["roar_01"]}])",
                                 "monster 1002 has no animation \"roar_01\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
