/*
 * Checks the test harness itself: a new game has a running scene, clock and frame count advance
 * together, client HTTP reaches the game's own local server, and two games write to different
 * folders.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"
#include "support/TestGame.h"

using velmora::test::TestGame;

TEST(TestGameHarness, BootsTheClientHeadlessWithAFakeClockAndAServer) {
    TestGame game;
    ASSERT_NE(game.runningScene(), nullptr);
    double t0 = engine::clock().wallTime();
    game.runFor(1.0);
    EXPECT_NEAR(engine::clock().wallTime() - t0, 1.0, 1e-3); // wall clock follows game time
    // One second of game time is exactly 60 frames, so the step is a fixed 1/60 s.
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), 60u);

    // The client's HTTP reaches the local server through the director's per-frame poll.
    bool done = false;
    std::string url = "http://127.0.0.1:" + std::to_string(game.server().ports().directory) + "/velmora/API/getServerList";
    engine::HttpClient::getInstance().post(url, "data=" + engine::formEncode("{\"v\":\"x\"}"),
                                           [&](engine::HttpResponse r) { done = r.finished && r.status == 200; });
    // The callback writes to done by reference, so the request is settled while done is still in
    // scope.
    EXPECT_TRUE(game.settleHttp());
    EXPECT_TRUE(done);
    EXPECT_EQ(game.requestWords(), (std::vector<std::string>{"getServerList"}));
}

TEST(TestGameHarness, EachGameStartsWithItsOwnWritableFolder) {
    std::string first;
    {
        TestGame a;
        first = a.writablePath();
        EXPECT_EQ(std::getenv("VELMORA_DATA_DIR"), first);
    }
    TestGame b;
    EXPECT_NE(b.writablePath(), first);
}
