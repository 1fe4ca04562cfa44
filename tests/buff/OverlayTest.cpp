// Refresh and stacking of a package fired again while its buff is active, and the ticks.
#include <functional>

#include "BuffTestSupport.h"

namespace bufftest {
namespace {

struct OverlayCase {
    const char* name;
    int overlayType;
    int overlayMax;
    int stacks;    // after three firings, one second apart
    double value1; // value 1 of the first buff then (base 10)
    double age;    // its elapsed time
    int ticks;     // its ticks paid
    int buffCount;
};

class Overlay : public BuffFixture, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(Overlay, ThreeFiringsOneSecondApart) {
    const auto& c = GetParam();
    putHero(1, 11);
    field(1);
    putMonster();
    auto p = pkg(R"({"effect_id":3,"effect_type":58,"effect_value1":10,"continue_time":8,"buff_interval_time":0.25,
                     "overlay_type":)" +
                 std::to_string(c.overlayType) + R"(,"overlay_max":)" + std::to_string(c.overlayMax) + "}");
    apply(p);
    frames(60);
    apply(p);
    frames(60);
    apply(p);
    frames(30); // half a second after the last firing
    ASSERT_EQ(countBuffs(), c.buffCount);
    auto b = buffs().allBuffers().front();
    EXPECT_EQ(b->baseSkillPackage->n_overlay_count, c.stacks);
    EXPECT_DOUBLE_EQ(b->baseSkillPackage->getEffectTypeValue1(), c.value1);
    EXPECT_NEAR(b->n_start_time, c.age, 1e-5);
    EXPECT_EQ(b->baseSkillPackage->n_buf_continue_count, c.ticks);
}

// A refresh restarts the time and the ticks (the first again in the next frame): half a
// second with a quarter-second interval pays 2. A buff left running for 2.5 s has paid 10.
const OverlayCase kOverlayCases[] = {
    {"FlushTime", 1, 0, 0, 10, 0.5, 2, 1},
    {"FlushTimeIgnoresMaximum", 1, 2, 0, 10, 0.5, 2, 1},
    {"NoOverlayRefreshes", 100, 2, 0, 10, 0.5, 2, 1},
    {"StackWithoutMaximumStaysSingle", 2, 0, 0, 10, 0.5, 2, 1},
    {"StacksToMaximum", 2, 2, 2, 30, 0.5, 2, 1},
    {"StacksBelowMaximum", 2, 5, 2, 30, 0.5, 2, 1},
    // Another type starts a buff each time; the first runs on, its ticks paid kept.
    {"UnknownTypeStartsMore", 7, 2, 0, 10, 2.5, 10, 3},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Overlay, ::testing::ValuesIn(kOverlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffFixture, StackedThreeTimesAtSecondRefreshAndStays) {
    putHero(1, 11);
    field(1);
    auto p = pkg(R"({"effect_id":3,"effect_value1":10,"overlay_type":2,"overlay_max":2})");
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        apply(p);
        seen.push_back(buffOf(3)->baseSkillPackage->getEffectTypeValue1());
        frames(1);
    }
    EXPECT_EQ(seen, (std::vector<double>{10, 20, 30, 30}));
    // The hero's own record never stacks.
    EXPECT_EQ(p->n_overlay_count, 0);
}

TEST_F(BuffFixture, RefreshOrStackLeavesShieldAsItWas) {
    putHero(1, 11);
    field(1);
    auto shield = pkg(R"({"effect_id":4,"effect_type":55,"effect_value1":100,"overlay_type":2,"overlay_max":3})");
    apply(shield);
    EXPECT_EQ(buffs().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, 70), 0);
    apply(shield);
    auto b = buffOf(4);
    EXPECT_EQ(b->baseSkillPackage->n_overlay_count, 1);
    EXPECT_EQ(b->baseSkillPackage->n_invincible_value, 30);
}

struct TickCase {
    const char* name;
    float fps;
    std::string fields;
    std::vector<int> tickFrames; // frames after the start (1-based) in which a tick is paid
    int endFrame;                // the frame in which the buff has gone
};

class Ticks : public BuffFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(Ticks, PaidInTheFramesPastEachInterval) {
    const auto& c = GetParam();
    putHero(1, 11);
    field(1);
    putMonster();
    apply(pkg(c.fields));
    std::vector<int> paid;
    int ended = 0;
    for (int f = 1; f <= int(c.fps) * 5 && !ended; ++f) {
        const size_t before = callsOf("setEnemyHurt").size();
        fx->update(1.0f / c.fps);
        if (callsOf("setEnemyHurt").size() > before) paid.push_back(f);
        if (countBuffs() == 0) ended = f;
    }
    EXPECT_EQ(paid, c.tickFrames);
    EXPECT_EQ(ended, c.endFrame);
}

const TickCase kTickCases[] = {
    {"PoisonAt60", 60, R"({"effect_type":58,"continue_time":3,"buff_interval_time":1})", {1, 61, 121}, 181},
    {"IntervalZeroIsOneSecond",
     60,
     R"({"effect_type":58,"continue_time":3,"buff_interval_time":0})",
     {1, 61, 121},
     181},
    {"PoisonAt30", 30, R"({"effect_type":59,"continue_time":3,"buff_interval_time":1})", {1, 31, 61}, 91},
    {"HalfSecondInterval", 60, R"({"effect_type":58,"continue_time":1.5,"buff_interval_time":0.5})", {1, 31, 61}, 91},
    {"IntervalFromValue2",
     60,
     R"({"effect_type":58,"continue_time":2,"buff_interval_time":"B","effect_value2":0.5})",
     {1, 31, 61, 91},
     121},
};

INSTANTIATE_TEST_SUITE_P(Buffs, Ticks, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffFixture, TickValuesByEffectType) {
    putHero(1, 11);
    field(1);
    putMonster(2, 5000);
    enemy->setMaxHp(4000); // what the monster came on with
    enemy->comeOnOver = false;
    for (const char* row : {R"({"effect_id":1,"effect_type":58,"effect_value1":12})",
                            R"({"effect_id":2,"effect_type":59,"effect_value1":0.01})",
                            R"({"effect_id":3,"effect_type":60,"effect_value1":0.02})",
                            R"({"effect_id":4,"effect_type":31,"effect_value1":0.1,"trigger_type":3})",
                            R"({"effect_id":5,"effect_type":30,"effect_value1":25})"})
        apply(pkg(row));
    frames(1);
    const auto hurts = callsOf("setEnemyHurt");
    ASSERT_EQ(hurts.size(), 3u);
    const int flag = int(SkillEffects::HurtMode::Flag);
    EXPECT_EQ(hurts[0].type, flag);
    EXPECT_DOUBLE_EQ(hurts[0].value, 12);
    EXPECT_DOUBLE_EQ(hurts[1].value, 40);  // of the monster's full HP now
    EXPECT_DOUBLE_EQ(hurts[2].value, 100); // of the monster record's HP
    const auto heals = callsOf("addBufferHpAdd");
    ASSERT_EQ(heals.size(), 2u);
    EXPECT_EQ(heals[0].type, 0);
    EXPECT_DOUBLE_EQ(heals[0].value, 0.1);
    EXPECT_EQ(heals[1].type, 1);
    EXPECT_DOUBLE_EQ(heals[1].value, 25);
}

TEST_F(BuffFixture, OwedTicksComeOneAFrameWhenTheOwnerReturns) {
    putHero(1, 11);
    putHero(2, 12);
    field(1);
    putMonster();
    apply(
        pkg(R"({"effect_type":58,"need_battle":1,"continue_time":10,"buff_interval_time":1,"trigger_type":1})", 1, 11));
    frames(1);
    ASSERT_EQ(callsOf("setEnemyHurt").size(), 1u);
    field(2);
    frames(240); // 4 s off stage: the buff ages, pays nothing
    EXPECT_EQ(callsOf("setEnemyHurt").size(), 1u);
    field(1);
    std::vector<size_t> seen;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        seen.push_back(callsOf("setEnemyHurt").size());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{2, 3, 4, 5, 5}));
}

// Effect 60 acts only while the monster is engaged: not before the battle's first
// engagement and not between an entrance and its engagement.
TEST_F(BuffFixture, MaxHpTickSpentUnlessEngaged) {
    putHero(1, 11);
    field(1);
    putMonster(1, 1000);
    apply(pkg(R"({"effect_type":60,"effect_value1":0.05,"continue_time":10,"buff_interval_time":1})"));
    struct Step {
        std::optional<bool> comeOnOver;
        size_t hurts;
    };
    const Step steps[] = {{std::nullopt, 0}, {true, 0}, {false, 1}, {true, 1}, {false, 2}};
    for (const auto& s : steps) {
        enemy->comeOnOver = s.comeOnOver;
        frames(60);
        EXPECT_EQ(callsOf("setEnemyHurt").size(), s.hurts);
    }
    EXPECT_EQ(buffOf(1)->baseSkillPackage->n_buf_continue_count, 5);
}

TEST_F(BuffFixture, StoppedClockStopsAgingAndTicks) {
    putHero(1, 11);
    field(1);
    putMonster();
    apply(pkg(R"({"effect_type":58,"continue_time":2,"buff_interval_time":1})"));
    frames(1);
    fx->pauseSkillTime();
    EXPECT_FALSE(fx->isSkillTimeRunning());
    frames(600);
    EXPECT_EQ(countBuffs(), 1);
    EXPECT_EQ(callsOf("setEnemyHurt").size(), 1u);
    fx->resetSkillTime();
    frames(119);
    EXPECT_EQ(countBuffs(), 1);
    frames(1);
    EXPECT_EQ(countBuffs(), 0);
}

// A heal tick's TREAT may start, refresh or replace buffs while the tick walk runs.
class TreatStartsBuffs : public SkillEffects {
public:
    std::function<void()> onHeal;
    void addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& t, double v, int k) override {
        SkillEffects::addBufferHpAdd(t, v, k);
        if (onHeal) onHeal();
    }
};

TEST_F(BuffFixture, BuffsMadeOrMovedInATickWalkWaitForTheNextFrame) {
    auto treat = std::make_shared<TreatStartsBuffs>();
    treat->b_record = true;
    treat->t_basegenerals.assign(4, nullptr);
    fx = treat;
    player->skilleffects = fx;
    putHero(1, 11);
    fx->initVariable(player, enemy, stage, fx->t_basegenerals);
    buffs().init(fx);
    field(1);
    putMonster();
    auto heal = pkg(R"({"effect_id":1,"effect_type":30,"effect_value1":5,"continue_time":9})");
    auto poison = pkg(R"({"effect_id":2,"effect_type":58,"effect_value1":1,"continue_time":9})");
    auto grouped = pkg(R"({"effect_id":3,"effect_type":58,"effect_value1":2,"continue_time":9,"buff_type":4})");
    auto winner = pkg(R"({"effect_id":4,"effect_type":58,"effect_value1":3,"continue_type":3,"buff_type":4})");
    apply(grouped);
    apply(heal);
    frames(1); // grouped pays, heal pays
    ASSERT_EQ(callsOf("setEnemyHurt").size(), 1u);
    treat->onHeal = [&] {
        apply(poison);
        apply(winner); // replaces the grouped buff and moves it to the per-monster list
        treat->onHeal = nullptr;
    };
    frames(60); // the next heal tick at 1 s
    EXPECT_EQ(countBuffs(), 3);
    EXPECT_EQ(buffOf(4)->n_list_type, L::ROUND);
    // Neither the new poison nor the moved buff paid in the frame of the heal.
    EXPECT_EQ(buffOf(2)->baseSkillPackage->n_buf_continue_count, 0);
    EXPECT_EQ(buffOf(4)->baseSkillPackage->n_buf_continue_count, 0);
    frames(1);
    EXPECT_EQ(buffOf(2)->baseSkillPackage->n_buf_continue_count, 1);
    EXPECT_EQ(buffOf(4)->baseSkillPackage->n_buf_continue_count, 1);
}

} // namespace
} // namespace bufftest
