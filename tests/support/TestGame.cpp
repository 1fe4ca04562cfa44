/*
 * Runs the whole game headless inside a test, with its own data directory, clock, random seed,
 * credential store and, if asked, a local server. The constructor replaces these process-wide
 * services before the game boots, and the destructor puts the environment back and removes the
 * directory. Game time moves only when a frame is played, through frames() or the script runner's
 * stepper. Because the services are shared by the process, two of these must not be alive at once.
 */
#include "support/TestGame.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "GameMain.h"
#include "engine/AudioEngine.h"
#include "engine/CredentialStore.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

namespace velmora::test {
namespace {
std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer ending
    // in a null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return (fs::temp_directory_path() / "velmora-test").string();
    return buf.data();
}
} // namespace

TestGame::TestGame(TestGameOptions options) : options_(options), dt_(1.0f / options.fps) {
    auto saveEnv = [this](const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The one-character marker stands for a variable that was not set, which an empty string
        // could not, as that is a valid value.
        savedEnv_.emplace_back(name, old ? old : std::string("\x01"));
        setenv(name, value.c_str(), 1);
    };

    writable_ = makeTempDir() + "/";
    saveEnv("VELMORA_DATA_DIR", writable_);
    // The path is set before the reload, so the settings are read from the new directory and not
    // from an earlier one.
    engine::FileUtils::getInstance().setWritablePathForTests(writable_);
    engine::UserDefault::getInstance().reloadForTests();

    clock_ = std::make_shared<engine::FakeClock>(options.startTime);
    engine::installClock(clock_);
    // A fixed seed gives each test the same random sequence.
    engine::reseedRandom(5489u);

    engine::AudioEngine::getInstance().setBackend(nullptr); // a fresh recording back end
    engine::installCredentialStore(std::make_unique<engine::MemoryCredentialStore>());

    if (options.startServer) {
        devserver::DevServerOptions serverOptions;
        serverOptions.newPlayerGuide = options.newPlayerGuide;
        server_ = std::make_unique<devserver::DevServer>(serverOptions);
        // The ports are known only once the server is running, so the variables that point the
        // game at it are set afterwards and before the boot.
        auto ports = server_->start();
        saveEnv("VELMORA_GAME_SERVER", "127.0.0.1:" + std::to_string(ports.game));
        saveEnv("VELMORA_DIRECTORY_SERVER", "127.0.0.1:" + std::to_string(ports.directory));
    }
    saveEnv("VELMORA_PLATFORM", std::to_string(options.platform));

    auto& director = engine::Director::getInstance();
    director.reset();
    backend_ = std::make_shared<engine::HeadlessBackend>();
    director.setBackend(backend_);

    runner_ = std::make_unique<engine::ScriptRunner>(director, dt_);
    runner_->setFrameStepper([this](float dt) {
        // The clock moves before the main loop, so code run in the frame already sees the new
        // time. Returning false tells the runner that the game wants to quit.
        clock_->advance(dt);
        engine::Director::getInstance().mainLoop(dt);
        return !engine::Director::getInstance().shouldQuit();
    });
    if (options.boot) {
        startGame();
        prepareGameScript(*runner_);
    }
}

TestGame::~TestGame() {
    // Requests are cancelled and the scenes dropped while the server is still up, and the server
    // stops before the clock is uninstalled.
    engine::HttpClient::getInstance().cancelAll();
    engine::Director::getInstance().reset();
    runner_.reset();
    if (server_) server_->stop();
    engine::installClock(nullptr);
    engine::installCredentialStore(nullptr);
    engine::AudioEngine::getInstance().setBackend(nullptr);
    // Undone last to first, so a name saved twice would end with its oldest value.
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
        if (it->second == "\x01")
            unsetenv(it->first.c_str());
        else
            setenv(it->first.c_str(), it->second.c_str(), 1);
    }
    engine::FileUtils::getInstance().setWritablePathForTests("");
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which matters in a
    // destructor.
    fs::remove_all(writable_, ec);
}

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i) {
        clock_->advance(dt_);
        engine::Director::getInstance().mainLoop(dt_);
    }
}

// Plays whole frames until the time is covered, so it rounds up: at 60 frames a second, 0.5 s
// takes 30 frames and 0.51 s takes 31.
void TestGame::runFor(double seconds) {
    double t = 0;
    while (t + 1e-9 < seconds) {
        frames(1);
        t += dt_;
    }
}

bool TestGame::settleHttp(double realSeconds) {
    // The limit is in real time, because the game's clock advances only by frames and says nothing
    // about how long the network takes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    auto& http = engine::HttpClient::getInstance();
    while (http.pendingCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The short sleep gives the transfers real time to progress; each pass also moves game
        // time on by one frame, so timers in the game run while waiting.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        frames(1);
    }
    frames(1); // let the completions' own follow-ups (scene changes) take effect
    return true;
}

bool TestGame::run(const std::string& script) { return runner_->runText(script, "test"); }

bool TestGame::drag(const std::string& name, float x, float y) {
    // std::to_string writes six decimals, so 12.5 reaches the script as 12.500000.
    return run("drag " + name + " " + std::to_string(x) + " " + std::to_string(y));
}

engine::Scene* TestGame::runningScene() const { return engine::Director::getInstance().getRunningScene(); }

engine::RecordingAudioBackend& TestGame::audio() { return *engine::AudioEngine::getInstance().recordingBackend(); }

std::vector<devserver::ReceivedRequest> TestGame::requests() const {
    return server_ ? server_->receivedRequests() : std::vector<devserver::ReceivedRequest>{};
}

std::vector<std::string> TestGame::requestWords() const {
    std::vector<std::string> out;
    for (auto& r : requests()) out.push_back(r.word);
    return out;
}

} // namespace velmora::test
