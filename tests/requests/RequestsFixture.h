#pragma once
// The booted client against the local server, with the toast, a player whose
// login keys the server knows, and a scene history, as after a login.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SceneHooks.h"
#include "SceneSequence.h"
#include "TitleHooks.h"
#include "dialog/DialogTip.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

namespace requests_test {

using engine::Json;

class RequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The titles that forced logouts bring are not what these tests look at: their server list would
        // ask the directory again, and an unreachable one would log out once more.
        titleHooks().showUIServerList = [](engine::Node*) {};
        game = std::make_unique<velmora::test::TestGame>(options());
        g_dialogtip = DialogTip::create();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        keys = *game->server().createAccount("tester", "secret1");
        setLoginKeysSource([this] { return std::optional<LoginKeys>(LoginKeys{keys.userId, keys.token}); });
        g_scenesequence = SceneSequence::getInstance();
    }
    void TearDown() override {
        clearLoginData();
        setLoginKeysSource(nullptr);
        sceneManagerHooks() = {};
        isDebug = false;
        engine::setLogSink(nullptr);
        engine::HttpClient::getInstance().setTimeoutSeconds(engine::HttpClient::kDefaultTimeoutSeconds);
        game.reset();
        g_dialogtip.reset();
        resetTitleHooks();
    }
    virtual velmora::test::TestGameOptions options() { return {}; }

    // What a request's callback was given; called false when it never ran.
    struct Outcome {
        bool called = false;
        bool ok = false;
        Json reply;
    };
    std::shared_ptr<Outcome> send(int apiId, const Json& fields = nullptr, bool withLoginKeys = true,
                                  bool toDirectory = false) {
        auto outcome = std::make_shared<Outcome>();
        sendFinlaHttpJson(
            apiId, fields,
            [outcome](bool ok, const Json& reply) {
                outcome->called = true;
                outcome->ok = ok;
                outcome->reply = reply;
            },
            withLoginKeys, toDirectory);
        return outcome;
    }

    // Runs frames until nothing is in flight; the last frame run is the one that completed the last request.
    void waitForReplies(double realSeconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        auto& http = engine::HttpClient::getInstance();
        while (http.pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
    }

    std::vector<std::string> toasts() const { return DialogTip::shownTexts(); }

    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys keys;
};

} // namespace requests_test
