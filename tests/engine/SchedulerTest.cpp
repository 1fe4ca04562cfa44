/*
 * Drives the director's scheduler one frame at a time and counts callbacks in locals that the
 * lambdas capture by reference. The expected numbers rest on a default frame of 1/60 second, so
 * one second of unscaled time is 60 frames. Timers are told apart by a target and a key, and
 * per-frame updates by a target and a priority. The tests change the director's time scale, a
 * node's pause state, the running scene or the schedule itself, then run more frames and compare
 * the counts.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace engine;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, IntervalShorterThanAFrameFiresOncePerFrame) {
    int fired = 0;
    director().getScheduler().schedule([&](float) { ++fired; }, nullptr, 0.001f, false, "tick");
    frames(10);
    // Each frame covers many intervals of a millisecond, yet gives one firing.
    EXPECT_EQ(fired, 10);
    // A long frame (a hitch) is no reason to fire a burst.
    frames(1, 0.5f);
    // Half a second holds 500 such intervals; the count still rises by just one.
    EXPECT_EQ(fired, 11);
}

TEST_F(SchedulerTest, IntervalsAndDelaysCountScaledFrameTime) {
    struct Case {
        float interval;
        // Firings after the first, so 0 means a single one.
        int repeat;
        float delay;
        int framesRun;
        int expected;
    };
    // Most rows come in pairs around a boundary: 59 frames are 59/60 second and too few for an
    // interval of 1, the 60th completes it. A delay of 0.25 is 15 frames, so 14 give nothing. With
    // two repeats the count stops at 3, although 600 frames would hold twenty half-second
    // intervals.
    const Case cases[] = {
        {1.0f, Scheduler::kRepeatForever, 0, 59, 0},
        {1.0f, Scheduler::kRepeatForever, 0, 60, 1},
        {1.0f, Scheduler::kRepeatForever, 0, 180, 3}, // the remainder is kept: no drift over seconds
        {0.5f, 2, 0, 600, 3},                         // one firing plus two repeats
        {0.0f, 0, 0.25f, 14, 0},                      // once, after a delay of 15 frames
        {0.0f, 0, 0.25f, 15, 1},
        {1.0f, 0, 0.25f, 600, 1},
    };
    for (const auto& c : cases) {
        // Each row needs an empty scheduler: a forever timer of the row before would still hold a
        // reference to that row's dead counter. The backend is set again after the reset.
        director().reset();
        director().setBackend(backend);
        int fired = 0;
        director().getScheduler().schedule([&](float) { ++fired; }, nullptr, c.interval, c.repeat, c.delay, false, "k");
        frames(c.framesRun);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay
                                     << " frames " << c.framesRun;
    }
}

TEST_F(SchedulerTest, TimeScaleSlowsAndStopsTimers) {
    int fired = 0;
    director().getScheduler().schedule([&](float) { ++fired; }, nullptr, 1.0f, false, "k");
    director().setTimeScale(0.5f);
    // At half speed a second of timer time takes 120 frames, so 119 leave it one frame short.
    frames(119);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    director().setTimeScale(0);
    // Ten seconds of frames add no scaled time at all, so the timer makes no progress.
    frames(600);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, AnUnscaledTimerCountsFrameTimeWhateverTheTimeScale) {
    int scaled = 0, unscaled = 0;
    auto& s = director().getScheduler();
    s.schedule([&](float) { ++scaled; }, nullptr, 0, 0, 2.0f, false, "scaled");
    // The last two flags are separate: this timer does not ignore pause, but it does ignore the
    // time scale.
    s.schedule([&](float) { ++unscaled; }, nullptr, 0, 0, 2.0f, false, "unscaled", {}, false, true);
    director().setTimeScale(0);
    frames(119);
    EXPECT_EQ(unscaled, 0);
    frames(1);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    // Faster play does not bring it sooner either.
    director().setTimeScale(4);
    // The key is free to use again because the one-shot has fired. A scaled timer would need only
    // 15 frames at speed 4; this one must still take 60.
    s.schedule([&](float) { ++unscaled; }, nullptr, 0, 0, 1.0f, false, "unscaled", {}, false, true);
    frames(59);
    EXPECT_EQ(unscaled, 1);
    frames(1);
    EXPECT_EQ(unscaled, 2);
}

TEST_F(SchedulerTest, NodeBoundSchedulesPauseWithTheNodeUnlessTheyIgnorePause) {
    auto n = Node::create();
    scene->addChild(n);
    int normal = 0, ignoring = 0;
    n->schedule([&](float) { ++normal; }, 0, "a");
    director().getScheduler().schedule([&](float) { ++ignoring; }, n.get(), 0, Scheduler::kRepeatForever, 0, false,
                                       "b", n, /*ignorePause=*/true);
    frames(3);
    n->pause();
    frames(3);
    // Three frames before the pause count for both timers, the three during it only for the one
    // ignoring pause: 3 against 6.
    EXPECT_EQ(normal, 3);
    EXPECT_EQ(ignoring, 6);
    n->resume();
    frames(1);
    EXPECT_EQ(normal, 4);
    director().setTimeScale(0); // even the pause-ignoring kind stops at time scale 0
    frames(2);
    EXPECT_EQ(ignoring, 7);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleDuringTheFrame) {
    auto& s = director().getScheduler();
    std::vector<std::string> log;
    // Changes the schedule while the scheduler is walking it: the running entry, one still to come
    // and a new one.
    s.schedule([&](float) {
        log.push_back("a");
        s.unschedule("b", nullptr);                                             // removes a later entry
        s.schedule([&](float) { log.push_back("c"); }, nullptr, 0, false, "c"); // starts next frame
        s.unschedule("a", nullptr);                                             // removes itself
    }, nullptr, 0, false, "a");
    s.schedule([&](float) { log.push_back("b"); }, nullptr, 0, false, "b");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The new timer runs in both frames, and neither removed entry comes back.
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndDieWithTheirNode) {
    std::vector<int> order;
    auto& s = director().getScheduler();
    // Only the addresses matter, as three distinct targets for the updates.
    static int tokA, tokB, tokC;
    s.scheduleUpdate(&tokA, 5, [&](float) { order.push_back(5); });
    s.scheduleUpdate(&tokB, -1, [&](float) { order.push_back(-1); });
    s.scheduleUpdate(&tokC, 0, [&](float) { order.push_back(0); });
    frames(1);
    // The lowest priority runs first, whatever the order of registration.
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5}));

    int count = 0;
    {
        struct Counter : Node {
            int* c = nullptr;
            void update(float) override { ++*c; }
        };
        auto n = std::make_shared<Counter>();
        // Must be set before the first frame, as update() writes through the pointer without a
        // test.
        n->c = &count;
        scene->addChild(n);
        n->scheduleUpdate();
        frames(2);
        n->removeFromParent(); // cleanup: the update is gone with the node
    }
    frames(2);
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, GlobalScheduleSurvivesSceneChanges) {
    int fired = 0;
    director().getScheduler().schedule([&](float) { ++fired; }, nullptr, 0, false, "global");
    // The timer has no target node, so neither replacing the scene nor pushing another may end it:
    // two frames after each make 4.
    director().replaceScene(Scene::create());
    frames(2);
    director().pushScene(Scene::create());
    frames(2);
    EXPECT_EQ(fired, 4);
}
