#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/AnimateBar.h"

namespace {

class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        outer = engine::ui::LoadingBar::create();
        inner = engine::ui::LoadingBar::create();
        bar.init(outer, inner, 100);
        bar.setMaxHp(100);
    }
    // Frames of 1/60 s, as the battle scene runs the bar.
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            bar.update(1.0 / 60);
    }

    engine::ui::LoadingBarPtr outer, inner;
    AnimateBar bar;
};

TEST_F(Bar, TheOuterBarDropsAtOnceAndTheInnerFollowsInOneSecond) {
    bar.playDamage(30);
    EXPECT_FLOAT_EQ(outer->getPercent(), 70);
    EXPECT_FLOAT_EQ(inner->getPercent(), 100);
    run(0.25);
    EXPECT_NEAR(inner->getPercent(), 92.5, 0.01);
    run(0.25);
    EXPECT_NEAR(inner->getPercent(), 85, 0.01);
    // A second hit half-way: the new drain starts from the level the first had reached.
    bar.playDamage(20);
    EXPECT_FLOAT_EQ(outer->getPercent(), 50);
    EXPECT_NEAR(bar.damage, 35, 1e-6);
    run(0.5);
    EXPECT_NEAR(inner->getPercent(), 67.5, 0.01);
    run(0.5);
    EXPECT_NEAR(inner->getPercent(), 50, 0.01);
    EXPECT_FALSE(bar.isAnimate);
    EXPECT_DOUBLE_EQ(bar.hp, 50);
    run(1);
    EXPECT_NEAR(inner->getPercent(), 50, 0.01);
}

TEST_F(Bar, SettingTheLevelDuringADrainShowsItAtOnceAndTheDrainEndsWithoutMovingIt) {
    bar.playDamage(40);
    run(0.3);
    bar.setHp(80);
    EXPECT_FLOAT_EQ(outer->getPercent(), 80);
    EXPECT_FLOAT_EQ(inner->getPercent(), 80);
    run(1);
    EXPECT_FLOAT_EQ(outer->getPercent(), 80);
    EXPECT_FLOAT_EQ(inner->getPercent(), 80);
    EXPECT_FALSE(bar.isAnimate);
}

TEST_F(Bar, MoreDamageThanHpLeavesBothBarsAtZero) {
    bar.playDamage(250);
    EXPECT_FLOAT_EQ(outer->getPercent(), 0);
    // The drain runs at the whole damage per second and stops at 0.
    run(0.2);
    EXPECT_NEAR(inner->getPercent(), 50, 0.01);
    run(0.9);
    EXPECT_FLOAT_EQ(inner->getPercent(), 0);
}

TEST_F(Bar, AZeroMaximumIsRefusedAndTheBarStaysUsable) {
    std::vector<std::string> logs;
    engine::setLogSink([&](std::string_view l) { logs.emplace_back(l); });
    AnimateBar b;
    b.init(outer, inner, 0);
    engine::setLogSink(nullptr);
    EXPECT_DOUBLE_EQ(b.maxHp, 1);
    bool reported = false;
    for (const auto& l : logs)
        reported = reported || l.find("must not be 0") != std::string::npos;
    EXPECT_TRUE(reported);
    // A maximum set to 0 later (a fallen side) shows 0, never a value that is not a number.
    b.setMaxHp(0);
    b.playDamage(5);
    b.update(0.5);
    EXPECT_FLOAT_EQ(outer->getPercent(), 0);
    EXPECT_FLOAT_EQ(inner->getPercent(), 0);
}

} // namespace
