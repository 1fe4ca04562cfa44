#pragma once
// The headless harness: the real client on the headless back end, with a fake
// wall clock, a temporary writable folder, recorded audio, an in-memory
// credential store and a local game server on loopback.
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/ScriptRunner.h"

namespace velmora::test {

struct TestGameOptions {
    bool startServer = true;
    bool boot = true;         // run the game's start-up
    double startTime = 1'767'225'600.0; // 2026-01-01 00:00:00 UTC
    int platform = 0;
    float fps = 60;
    // The progress string the local server gives a new account. Past every guide by default, so that
    // a registration in a test not about the tutorial lands on the home page (with the newest notice
    // over it, which the login fixture closes); a tutorial test asks for where its guide starts.
    std::string newPlayerGuide = "111111111";
};

class TestGame {
public:
    explicit TestGame(TestGameOptions options = {});
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Runs n frames; every frame moves the wall clock by the frame delta.
    void frames(int n = 1);
    // Runs frames until `seconds` of game time have passed.
    void runFor(double seconds);
    // Moves the wall clock without running frames.
    void advanceClock(double seconds) { clock_->advance(seconds); }
    // Runs frames until no request is in flight (at most `realSeconds` of real time). False on timeout.
    bool settleHttp(double realSeconds = 5.0);

    // Script commands, the same language as `velmora --script`. False with lastError() on failure.
    bool run(const std::string& script);
    bool tap(const std::string& name) { return run("tap " + name); }
    bool press(const std::string& name) { return run("press " + name); }
    bool release() { return run("release"); }
    bool drag(const std::string& name, float x, float y);
    bool type(const std::string& name, const std::string& text) { return run("type " + name + " " + text); }
    const std::string& lastError() const { return runner_->lastError(); }

    engine::Scene* runningScene() const;
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::RecordingAudioBackend& audio();
    engine::FakeClock& clock() { return *clock_; }
    devserver::DevServer& server() { return *server_; }
    std::vector<devserver::ReceivedRequest> requests() const;
    std::vector<std::string> requestWords() const;
    const std::string& writablePath() const { return writable_; }
    engine::ScriptRunner& runner() { return *runner_; }
    float frameDelta() const { return dt_; }

private:
    TestGameOptions options_;
    float dt_;
    std::shared_ptr<engine::HeadlessBackend> backend_;
    std::shared_ptr<engine::FakeClock> clock_;
    std::unique_ptr<devserver::DevServer> server_;
    std::unique_ptr<engine::ScriptRunner> runner_;
    std::string writable_;
    std::vector<std::pair<std::string, std::string>> savedEnv_;
};

} // namespace velmora::test
