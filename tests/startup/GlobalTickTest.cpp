#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "GameMain.h"
#include "engine/Director.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "support/TestGame.h"

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

namespace {

using Calls = std::vector<std::string>;

struct UserData : ManagerUserData {
    explicit UserData(Calls& c) : calls(c) {}
    void updateUserData() override { calls.push_back("userdata"); }
    Calls& calls;
};
struct Guide : ManagerGuide {
    explicit Guide(Calls& c) : calls(c) {}
    void updateGuide() override { calls.push_back("guide"); }
    Calls& calls;
};
struct HeartBeat : ManagerHeartBeat {
    explicit HeartBeat(Calls& c) : calls(c) {}
    void update() override { calls.push_back("heartbeat"); }
    Calls& calls;
};
struct Task : ManagerTask {
    explicit Task(Calls& c) : calls(c) {}
    void update() override { calls.push_back("task"); }
    Calls& calls;
};

// The managers a login would make, each writing its name when the tick calls it.
class GlobalTick : public ::testing::Test {
protected:
    void installManagers() {
        g_manageruserdata = std::make_unique<UserData>(calls);
        g_managerguide = std::make_unique<Guide>(calls);
        g_managerheartbeat = std::make_unique<HeartBeat>(calls);
        g_managertask = std::make_unique<Task>(calls);
    }
    void TearDown() override { dropManagers(); }
    void dropManagers() {
        g_manageruserdata.reset();
        g_managerguide.reset();
        g_managerheartbeat.reset();
        g_managertask.reset();
        g_load_update_pause = false;
    }
    // Builds the expected list for several frames: {"guide", "task"} taken twice gives guide,
    // task, guide, task, and zero times gives an empty list.
    static Calls repeated(const Calls& one, int times) {
        Calls out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), one.begin(), one.end());
        return out;
    }
    Calls calls;
};

TEST_F(GlobalTick, CallsTheManagersOnceAFrameInItsOrderWhateverTheFrameRate) {
    const Calls frame = {"userdata", "guide", "heartbeat", "task"};
    for (float fps : {15.0f, 60.0f, 240.0f}) {
        SCOPED_TRACE(fps);
        TestGame game(TestGameOptions{.startServer = false, .fps = fps});
        installManagers();
        // Empties the list so that the comparison covers the five frames below and nothing from
        // the pass before.
        calls.clear();
        game.frames(5);
        // Five frames must give 20 entries at 15, 60 and 240 frames a second alike: the tick
        // counts frames, not elapsed time.
        EXPECT_EQ(calls, repeated(frame, 5));
        dropManagers();
    }
}

TEST_F(GlobalTick, DoesNothingWhileTheBattleLoadingScreenHoldsThePauseFlag) {
    TestGame game(TestGameOptions{.startServer = false});
    installManagers();
    g_load_update_pause = true;
    game.frames(10);
    EXPECT_TRUE(calls.empty());

    g_load_update_pause = false;
    // One frame after the flag falls gives one round of calls, so the ten held frames are not made
    // up for.
    game.frames(1);
    EXPECT_EQ(calls, (Calls{"userdata", "guide", "heartbeat", "task"}));
}

TEST_F(GlobalTick, EachManagerIsCalledOnlyWhileItsGlobalIsSet) {
    TestGame game(TestGameOptions{.startServer = false});
    installManagers();
    // A logout drops the player data and the heartbeat; the tutorial and the tasks stay.
    g_manageruserdata.reset();
    g_managerheartbeat.reset();
    game.frames(2);
    EXPECT_EQ(calls, repeated({"guide", "task"}, 2));
}

TEST_F(GlobalTick, BeforeLoginRunsWithoutManagersAndMakesNone) {
    TestGame game;
    ASSERT_TRUE(engine::Director::getInstance().getScheduler().isScheduled("schduleGlobal", nullptr));
    game.runFor(5.0); // past the title's cover, prompt and all
    EXPECT_EQ(g_manageruserdata, nullptr);
    EXPECT_EQ(g_managerguide, nullptr);
    EXPECT_EQ(g_managerheartbeat, nullptr);
    EXPECT_EQ(g_managertask, nullptr);
    EXPECT_TRUE(game.requestWords().empty()); // no heartbeat, nothing else
}

} // namespace
