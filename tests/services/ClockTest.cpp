/*
 * Checks the engine's replaceable clock and its random numbers. Code reads time through
 * engine::clock(), which answers from the installed clock, or from the system time once null is
 * installed, and tear-down goes back to that. The random generator is shared state, so each random
 * test seeds it first and gets the same numbers on every run.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::installClock(nullptr); }
};

TEST_F(ClockTest, FakeClockMovesOnlyWhenTold) {
    engine::FakeClock fake;
    EXPECT_EQ(fake.wallSeconds(), 1'700'000'000);
    fake.advance(0.75);
    EXPECT_EQ(fake.wallSeconds(), 1'700'000'000); // whole seconds round down
    EXPECT_DOUBLE_EQ(fake.wallTime(), 1'700'000'000.75);
    fake.advance(0.25);
    EXPECT_EQ(fake.wallSeconds(), 1'700'000'001);
    fake.set(12.5);
    EXPECT_EQ(fake.wallSeconds(), 12);
    EXPECT_DOUBLE_EQ(fake.wallTime(), 12.5);
}

TEST_F(ClockTest, InstalledClockIsWhatTheEngineReads) {
    // Ownership is shared, so the test can go on moving the clock after the engine has it.
    auto fake = std::make_shared<engine::FakeClock>(100.0);
    engine::installClock(fake);
    EXPECT_EQ(engine::clock().wallSeconds(), 100);
    fake->advance(3600);
    EXPECT_EQ(engine::clock().wallSeconds(), 3700);

    engine::installClock(nullptr);
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read at slightly different moments and one value is cut to whole seconds,
    // so a small gap is allowed.
    EXPECT_NEAR(static_cast<double>(engine::clock().wallSeconds()), static_cast<double>(now), 2.0);
    EXPECT_NEAR(engine::clock().wallTime(), static_cast<double>(now), 2.0);
}

// Mixes both kinds of draw, so a repeated sequence shows that whole numbers and fractions follow
// the same seed.
std::vector<double> draws() {
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(engine::randomInt(1, 1000));
        out.push_back(engine::random01());
    }
    return out;
}

TEST_F(ClockTest, ReseedingRepeatsTheSequence) {
    engine::reseedRandom(42);
    auto first = draws();
    engine::reseedRandom(42);
    EXPECT_EQ(draws(), first);
    engine::reseedRandom(43);
    EXPECT_NE(draws(), first);

    // Seeding from the clock is seeding with its whole seconds.
    engine::installClock(std::make_shared<engine::FakeClock>(1'234'567.9));
    engine::reseedRandomFromClock();
    auto fromClock = draws();
    engine::reseedRandom(1'234'567);
    EXPECT_EQ(draws(), fromClock);
}

TEST_F(ClockTest, RandomIntCoversBothEndsAndNothingElse) {
    engine::reseedRandom(7);
    std::set<int> seen;
    // With five possible values, 2000 draws make a missed one practically impossible, so the set
    // shows the exact range.
    for (int i = 0; i < 2000; ++i)
        seen.insert(engine::randomInt(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    seen.clear();
    for (int i = 0; i < 2000; ++i)
        seen.insert(engine::randomInt(5, 3)); // bounds in either order
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));

    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(engine::randomInt(9, 9), 9);
    // The full range must not overflow (UBSan watches) and must reach both signs.
    bool negative = false, positive = false;
    // The width of this range, 2^32 - 1, does not fit an int, so it cannot be computed in that
    // type.
    for (int i = 0; i < 100; ++i) {
        int v = engine::randomInt(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(ClockTest, Random01StaysInTheHalfOpenUnitInterval) {
    engine::reseedRandom(1);
    // Both start at the far end, so the first draw replaces them.
    double lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        double v = engine::random01();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 100 of the 100000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
}

} // namespace
