#pragma once
// Shared by the suites of this folder: a running dev server on loopback, a
// client of its own, and bounded waits.
#include "devserver/DevServer.h"
#include "engine/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httptest {

using devserver::Json;
using namespace std::chrono_literals;

// Polls (with short sleeps) until `done` holds or `limit` has passed; true when it held.
bool pollUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// Polls for `span` whatever happens.
void pollFor(engine::HttpClient& client, std::chrono::milliseconds span);

std::string apiUrl(int port, const std::string& word);

// "data=" + the percent-encoded JSON text.
std::string formBody(const Json& data);

enum class AfterSending { KeepOpen, HalfClose };

// Connects to 127.0.0.1:port, writes `bytes` and returns what arrives until
// the server closes (or `limit` passes). A half-closed client is one that
// gave up: httplib writes no reply to it.
std::string rawExchange(int port, const std::string& bytes, AfterSending after,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// A loopback port nothing listens on.
int closedPort();

// A dev server on ephemeral ports with an "echo" word (no login keys) that
// answers {"echo": <request data>}, its log lines captured, and a client.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    devserver::DevServerOptions quietOptions();
    void startServer(devserver::DevServerOptions options);
    std::vector<std::string> logLines();

    std::string gameUrl(const std::string& word) const { return apiUrl(ports_.game, word); }
    std::string directoryUrl(const std::string& word) const { return apiUrl(ports_.directory, word); }

    // One request, waited for (bounded). A missing completion fails the test.
    engine::HttpResponse send(const std::string& url, std::string body);
    // The decoded JSON reply of a request; null when the reply is not JSON.
    Json sendJson(const std::string& url, const Json& data);

    std::unique_ptr<devserver::DevServer> server_;
    devserver::DevServer::Ports ports_;
    engine::HttpClient client_;

private:
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

} // namespace httptest
