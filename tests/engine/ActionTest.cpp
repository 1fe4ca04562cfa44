/*
 * Steps nodes by chosen time deltas and checks that actions end on the right frame, carry leftover
 * time over, and follow their node when it is paused, removed or destroyed. Callbacks inside the
 * actions write to local flags and counters, which each test reads after stepping the director
 * with frames().
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Action.h"

using namespace engine;

using ActionTest = EngineTest;

TEST_F(ActionTest, DurationsAreExactInAccumulatedDelta) {
    struct Case {
        float duration;
        float dt;
        int framesToFinish;
    };
    // The frame count is the duration divided by the step, rounded up: 0.25 s at 1/30 s is 7.5
    // steps, so the action ends on the 8th. Float steps need not add up to exactly the duration,
    // so an action that compared the raw sum could end a frame late.
    const Case cases[] = {{1.0f, 1 / 60.f, 60}, {0.5f, 1 / 60.f, 30}, {0.25f, 1 / 30.f, 8}, {2.0f, 0.1f, 20}};
    for (const auto& c : cases) {
        auto n = Node::create();
        scene->addChild(n);
        bool done = false;
        n->runAction(Sequence::create(MoveBy::create(c.duration, {100, 0}), CallFunc::create([&] { done = true; })));
        // Stops one frame short to show that the action is not early; the single frame after it
        // shows that it is not late.
        frames(c.framesToFinish - 1, c.dt);
        EXPECT_FALSE(done) << c.duration << " at " << c.dt;
        EXPECT_LT(n->getPositionX(), 100);
        frames(1, c.dt);
        EXPECT_TRUE(done) << c.duration << " at " << c.dt;
        EXPECT_FLOAT_EQ(n->getPositionX(), 100);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ZeroDurationActionRunsAfterTheStartingHandlerReturns) {
    auto n = Node::create();
    n->setContentSize({100, 100});
    n->setTouchEnabled(true);
    scene->addChild(n);
    std::vector<std::string> log;
    n->setTouchHandler([&](Node* self, TouchPhase p, const Touch&) {
        if (p == TouchPhase::Ended) {
            // Starting the action must not run its callback inside runAction. The log order proves
            // it: "handler returns" comes first, and "call" follows without needing a second
            // frame.
            self->runAction(CallFunc::create([&] { log.push_back("call"); }));
            log.push_back("handler returns");
        }
        return true;
    });
    backend->injectTouchBegan({50, 50});
    backend->injectTouchEnded({50, 50});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"handler returns", "call"}));
}

TEST_F(ActionTest, SequenceSpawnRepeatAndEasesReachTheirEnds) {
    auto n = Node::create();
    scene->addChild(n);
    // The spawn lasts as long as its longest child, 1 s, and the move and the turn take 0.5 s
    // each, so the whole sequence is 2 s or 120 frames. The checks fall after 30, 60 and 120
    // frames.
    n->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.5f, 2.0f, 3.0f), FadeTo::create(1.0f, 0)),
                                  EaseAction::create(MoveTo::create(0.5f, {10, 20}), Ease::BackOut),
                                  RotateBy::create(0.5f, 90), Hide::create()));
    frames(30);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3.0f);
    EXPECT_GT(n->getOpacity(), 0); // the fade lasts the whole spawn
    frames(30);
    EXPECT_EQ(n->getOpacity(), 0);
    frames(60);
    EXPECT_EQ(n->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    for (Ease e : {Ease::SineIn, Ease::SineOut, Ease::SineInOut, Ease::BackIn, Ease::BackOut, Ease::BackInOut,
                   Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut, Ease::ExponentialIn, Ease::ExponentialOut,
                   Ease::ExponentialInOut}) {
        // Each curve must start at 0 and end at 1, or an eased action would begin or finish away
        // from its set values. In between it may leave that range.
        EXPECT_FLOAT_EQ(applyEase(e, 0), 0);
        EXPECT_FLOAT_EQ(applyEase(e, 1), 1);
    }
    EXPECT_GT(applyEase(Ease::BackOut, 0.8f), 1.0f); // overshoots before settling
}

TEST_F(ActionTest, RepeatAndRepeatForeverCarryLeftoverTime) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    // The first 0.25 s passes the cycle ends at 0.1 and 0.2 and leaves 0.05 over. The second frame
    // brings the total to 0.5, past the third end at 0.3, and there the repeat stops for good.
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    frames(1, 0.25f); // one long frame crosses two cycles
    EXPECT_EQ(calls, 2);
    frames(1, 0.25f);
    EXPECT_EQ(calls, 3);
    frames(10, 0.25f);
    EXPECT_EQ(calls, 3);

    int ticks = 0;
    auto m = Node::create();
    scene->addChild(m);
    m->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++ticks; }))));
    // 180 frames are 3 s, or six cycles of 0.5 s. The sixth ends on the last frame, so time lost
    // between cycles would show as a count of 5.
    frames(180);
    EXPECT_EQ(ticks, 6);
}

TEST_F(ActionTest, ActionsPauseWithTheirNodeAndStopWhenRemoved) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    n->pause();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->resume();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);

    bool fired = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { fired = true; })));
    // Cleanup drops the action altogether. Had it only been paused, adding the node back would let
    // the 0.1 s delay run out well within the 30 frames.
    n->removeFromParent(); // with cleanup
    scene->addChild(n);
    frames(30);
    EXPECT_FALSE(fired);
}

TEST_F(ActionTest, RemoveSelfMayDropTheLastReferenceMidStep) {
    bool after = false;
    {
        // The inner scope gives up the test's own pointer, which leaves the scene as the node's
        // owner when RemoveSelf runs.
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    }
    frames(2); // the node dies inside its own action; nothing after RemoveSelf runs on it
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto n = Node::create();
    scene->addChild(n);
    auto a = MoveBy::create(1, {10, 0});
    a->setTag(3);
    n->runAction(a);
    n->runAction(FadeOut::create(1));
    EXPECT_EQ(n->getActionByTag(3), a.get());
    // Stopped before any frame has run, so x stays at 0, while the untagged fade carries on to its
    // end.
    n->stopActionByTag(3);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getOpacity(), 0);
}
