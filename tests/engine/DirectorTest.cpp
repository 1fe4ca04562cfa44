/*
 * Checks when the director changes scenes and what becomes of the work running on them. A replace,
 * push or pop takes effect only at the end of a frame, so tests ask for the change, step one frame
 * and then look at the running scene. A scene that is pushed under keeps its actions and timers
 * paused, while a replaced one loses them. Scenes that write their entries and exits to a shared
 * list show the order of events.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Action.h"

using namespace engine;

namespace {
// The list must be set before the scene runs, because onEnter writes through it; logging() below
// sees to that.
struct LoggingScene : Scene {
    std::shared_ptr<std::vector<std::string>> log; // shared: the scene may outlive the test body
    void onEnter() override {
        Scene::onEnter();
        log->push_back(getName() + ":enter");
    }
    void onExit() override {
        log->push_back(getName() + ":exit");
        Scene::onExit();
    }
};
std::shared_ptr<LoggingScene> logging(const std::string& name, const std::shared_ptr<std::vector<std::string>>& log) {
    auto s = std::make_shared<LoggingScene>();
    s->setName(name);
    s->log = log;
    return s;
}
} // namespace

using DirectorTest = EngineTest;

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheEndOfTheFrame) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto a = logging("a", log), b = logging("b", log);
    director().replaceScene(a);
    EXPECT_EQ(director().getRunningScene(), scene.get()); // not yet
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a.get());
    director().replaceScene(b);
    EXPECT_EQ(director().getRunningScene(), a.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), b.get());
    // The old scene leaves before the new one enters. The fixture's first scene is a plain one and
    // writes nothing.
    EXPECT_EQ(*log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter"}));
}

TEST_F(DirectorTest, PushedUnderSceneKeepsStatePausedAndResumesOnPop) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto base = logging("base", log), top = logging("top", log);
    director().replaceScene(base);
    frames(1);
    auto mover = Node::create();
    base->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, {60, 0}));
    int ticks = 0;
    mover->schedule([&](float) { ++ticks; }, 0, "t");
    frames(30);
    director().pushScene(top);
    frames(1); // the frame that pushes still runs base's updates
    EXPECT_EQ(director().getRunningScene(), top.get());
    // Read after the pushing frame, since that frame still moves the node and counts a tick.
    float x = mover->getPositionX();
    int t = ticks;
    frames(60);
    EXPECT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(ticks, t);
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), base.get());
    // The 30 frames before the push, the pushing frame and these 29 make up the 60 of the
    // one-second move, so it went on from where it had stopped.
    frames(29);
    EXPECT_NEAR(mover->getPositionX(), 60, 1e-3);
    EXPECT_EQ(*log, (std::vector<std::string>{"base:enter", "base:exit", "top:enter", "top:exit", "base:enter"}));
}

TEST_F(DirectorTest, ReplacedSceneNeverFiresAgainEvenIfHeldElsewhere) {
    auto keep = Scene::create();
    director().replaceScene(keep);
    frames(1);
    int fired = 0;
    keep->schedule([&](float) { ++fired; }, 0, "t");
    keep->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++fired; }))));
    director().replaceScene(Scene::create());
    frames(1);
    // Taken after the frame that makes the change, as the old scene may still fire during that
    // frame.
    int at = fired;
    director().replaceScene(keep); // even coming back: its old work was cleaned up
    frames(10);
    EXPECT_EQ(fired, at);
}

TEST_F(DirectorTest, ReplacingAllScenesCleansUpEveryScenePushedBeneath) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto base = logging("base", log), top = logging("top", log), next = logging("next", log);
    director().replaceScene(base);
    frames(1);
    base->schedule([](float) {}, 1.0f, "t");
    director().pushScene(top);
    frames(1);
    // The depth counts only the scenes beneath the running one, so base under top gives 1.
    ASSERT_EQ(director().getSceneStackDepth(), 1u);
    // Shows that the timer survives being pushed under, which gives meaning to its absence after
    // replaceAllScenes.
    ASSERT_TRUE(director().getScheduler().isScheduled("t", base.get()));

    director().replaceAllScenes(next);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(director().getSceneStackDepth(), 0u);
    // The scene that was beneath is cleaned up (its work is gone), and a pop finds nothing to go back to.
    EXPECT_FALSE(director().getScheduler().isScheduled("t", base.get()));
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    // Base already left when top was pushed, so cleaning it up adds no second exit. Next enters
    // once, and the pop does not make it enter again.
    EXPECT_EQ(*log, (std::vector<std::string>{"base:enter", "base:exit", "top:enter", "top:exit", "next:enter"}));
}

TEST_F(DirectorTest, PopWithNothingBelowKeepsTheRunningScene) {
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), scene.get());
}

TEST_F(DirectorTest, PauseFreezesUpdatesButNotInput) {
    auto n = Node::create();
    n->setContentSize({720, 1280});
    n->setTouchEnabled(true);
    int touches = 0;
    n->setTouchHandler([&](Node*, TouchPhase p, const Touch&) {
        // The comparison adds 1 for Began and 0 for other phases, so one press and release counts
        // as 1.
        touches += p == TouchPhase::Began;
        return true;
    });
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    director().pause();
    backend->injectTouchBegan({10, 10});
    backend->injectTouchEnded({10, 10});
    frames(30);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(touches, 1);
    director().resume();
    frames(60);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(DirectorTest, FramePollersRunOnceAFrameAndMayRemoveThemselves) {
    int calls = 0;
    int id = 0;
    // The poller captures id by reference because its value is known only once addFramePoller has
    // returned. It then removes itself from inside its own third call.
    id = director().addFramePoller([&] {
        if (++calls == 3) director().removeFramePoller(id);
    });
    frames(10);
    EXPECT_EQ(calls, 3);
}

// A screen keeps its scene and the scene keeps the screen until the scene is cleaned up, as the game's
// screens do: a scene that was only waiting for its frame when the director was reset must go too.
TEST_F(DirectorTest, AResetCleansUpASceneThatWasNeverShown) {
    // Closes a ring of owners: scene to holder, holder to screen, screen back to scene. Only
    // cleanup() breaks it, by dropping the screen.
    struct Holder : Node {
        std::shared_ptr<void> screen;
        void cleanup() override {
            Node::cleanup();
            screen.reset();
        }
    };
    struct Screen {
        ScenePtr scene;
    };
    director().replaceScene(Scene::create());
    frames(1);
    // A weak pointer watches the scene without keeping it alive.
    std::weak_ptr<Scene> waiting;
    {
        auto scene = Scene::create();
        auto screen = std::make_shared<Screen>();
        screen->scene = scene;
        auto holder = std::make_shared<Holder>();
        holder->screen = screen;
        scene->addChild(holder);
        waiting = scene;
        director().replaceScene(scene);
    }
    ASSERT_FALSE(waiting.expired());
    // No frame has run since replaceScene, so the scene is still waiting. Merely dropping the
    // director's pointer would leave the ring holding itself; the scene goes only if the reset
    // also cleans it up.
    director().reset();
    EXPECT_TRUE(waiting.expired());
}
