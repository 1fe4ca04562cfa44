// The engine's HTTP client against a real dev server on loopback.
#include "HttpTestSupport.h"

#include "engine/UrlEncode.h"

#include <thread>

namespace httptest {
namespace {

using devserver::Fault;
using engine::HttpResponse;

class HttpClientTest : public ServerTest {};

TEST_F(HttpClientTest, FormBodyArrivesByteForByteAndDecodesBack) {
    std::string longText;
    for (int i = 0; i < 20000; ++i)
        longText += "中+&";
    const std::string texts[] = {"&",    "+",   "%",         "=",        "a=b&c=d", "1+1=2",
                                 "100%", "%41", "中文 text", "名字=值&", longText};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        server_->clearReceivedRequests();
        const Json data{{"text", text}, {"n", 7}};
        const std::string body = "data=" + engine::formEncode(data.dump());

        HttpResponse response = send(gameUrl("echo"), body);
        ASSERT_TRUE(response.finished) << response.error;
        EXPECT_EQ(response.status, 200);

        auto received = server_->receivedRequests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].rawBody, body);
        EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(received[0].data, data);
        EXPECT_EQ(Json::parse(response.body)["echo"], data);
    }
}

TEST_F(HttpClientTest, CompletionsRunOnTheCallingThreadInFinishOrder) {
    server_->registerWord(
        "slow",
        [](devserver::RequestContext&) {
            return Json{{"which", "slow"}};
        },
        false);
    server_->scriptFault("slow", Fault::delay(400));

    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    auto record = [&](std::string name) {
        return [&, name](HttpResponse response) {
            EXPECT_TRUE(response.finished) << response.error;
            order.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    };
    client_.post(gameUrl("slow"), formBody(Json::object()), record("slow"));
    client_.post(gameUrl("echo"), formBody(Json::object()), record("quick"));
    EXPECT_TRUE(order.empty()) << "a completion ran inside post()";

    ASSERT_TRUE(pollUntil(client_, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(client_.pendingCount(), 0u);
}

struct ServerMisbehaviour {
    const char* name;
    Fault fault;
    bool finished;
    long status;
    std::string body; // compared when not empty
};

TEST_F(HttpClientTest, ServerMisbehaviourReachesTheCallback) {
    const ServerMisbehaviour cases[] = {
        {"timeout", Fault::delay(20000), false, 0, ""},
        {"dropped connection", Fault::drop(), false, 0, ""},
        {"HTTP 500", Fault::http500("boom"), true, 500, "boom"},
        {"not JSON", Fault::notJson("<html>busy</html>"), true, 200, "<html>busy</html>"},
        {"refused with a code", Fault::refuse(4012), true, 200, R"({"status":500,"msg":4012})"},
    };
    client_.setTimeoutSeconds(1.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->clearFaults();
        server_->scriptFault("echo", c.fault, 1);
        HttpResponse response = send(gameUrl("echo"), formBody(Json::object()));
        EXPECT_EQ(response.finished, c.finished) << response.error;
        EXPECT_EQ(response.status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(response.body, c.body);
        }
        if (!c.finished) {
            EXPECT_FALSE(response.error.empty());
        }
    }
}

TEST_F(HttpClientTest, UnreachableOrUnusableUrlsFailWithoutAReply) {
    const std::string urls[] = {
        apiUrl(closedPort(), "echo"),
        "ftp://127.0.0.1:" + std::to_string(ports_.game) + "/velmora/API/echo",
        "no url at all",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> result;
        client_.post(url, formBody(Json::object()), [&](HttpResponse r) { result = std::move(r); });
        EXPECT_FALSE(result.has_value()) << "the completion ran inside post()";
        ASSERT_TRUE(pollUntil(client_, [&] { return result.has_value(); }));
        EXPECT_FALSE(result->finished);
        EXPECT_EQ(result->status, 0);
        EXPECT_FALSE(result->error.empty());
    }
    EXPECT_TRUE(server_->receivedRequests().empty());
}

TEST_F(HttpClientTest, RepliesOverTheSizeCapAreCutOff) {
    const std::size_t cap = engine::HttpClient::kMaxResponseBytes;
    server_->scriptFault("atCap", Fault::notJson(std::string(cap, 'x')));
    server_->scriptFault("overCap", Fault::notJson(std::string(cap + 1, 'x')));

    HttpResponse atCap = send(gameUrl("atCap"), formBody(Json::object()));
    EXPECT_TRUE(atCap.finished) << atCap.error;
    EXPECT_EQ(atCap.body.size(), cap);

    HttpResponse overCap = send(gameUrl("overCap"), formBody(Json::object()));
    EXPECT_FALSE(overCap.finished);
    EXPECT_TRUE(overCap.body.empty());
    EXPECT_NE(overCap.error.find("larger"), std::string::npos) << overCap.error;
}

TEST_F(HttpClientTest, HundredRequestsInFlightAllComplete) {
    constexpr int kCount = 100;
    std::vector<std::optional<HttpResponse>> results(kCount);
    for (int i = 0; i < kCount; ++i) {
        client_.post(gameUrl("echo"), formBody(Json{{"i", i}}),
                     [&results, i](HttpResponse response) { results[i] = std::move(response); });
    }
    EXPECT_EQ(client_.pendingCount(), static_cast<std::size_t>(kCount));
    int done = 0;
    ASSERT_TRUE(pollUntil(client_,
                          [&] {
                              done = 0;
                              for (const auto& r : results)
                                  done += r.has_value();
                              return done == kCount;
                          }))
        << done << " of " << kCount << " completed";

    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(results[i]->finished) << results[i]->error;
        EXPECT_EQ(Json::parse(results[i]->body)["echo"]["i"], i);
    }
    EXPECT_EQ(client_.pendingCount(), 0u);
    EXPECT_EQ(server_->receivedRequests().size(), static_cast<std::size_t>(kCount));
}

TEST_F(HttpClientTest, CallbackMayPostButNotPollAgain) {
    server_->registerWord(
        "slow", [](devserver::RequestContext&) { return Json::object(); }, false);
    server_->scriptFault("slow", Fault::delay(100));

    bool insideFirst = false;
    bool secondRanInsideFirst = false;
    bool secondDone = false;
    bool thirdDone = false;
    client_.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse) {
        insideFirst = true;
        client_.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse r) {
            EXPECT_TRUE(r.finished) << r.error;
            thirdDone = true;
        });
        // Long enough for the second request to finish; a nested poll must not deliver it here.
        const auto end = std::chrono::steady_clock::now() + 400ms;
        while (std::chrono::steady_clock::now() < end) {
            client_.poll();
            std::this_thread::sleep_for(1ms);
        }
        insideFirst = false;
    });
    client_.post(gameUrl("slow"), formBody(Json::object()), [&](HttpResponse) {
        secondRanInsideFirst = insideFirst;
        secondDone = true;
    });

    ASSERT_TRUE(pollUntil(client_, [&] { return secondDone && thirdDone; }));
    EXPECT_FALSE(secondRanInsideFirst);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    server_->scriptFault("echo", Fault::delay(200));
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        client_.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse) { ++calls; });
    client_.cancelAll();
    EXPECT_EQ(client_.pendingCount(), 0u);
    pollFor(client_, 500ms);
    EXPECT_EQ(calls, 0);

    // From inside a completion (a logout): the quick request cancels the slow
    // ones, and what it posts afterwards still goes through.
    server_->clearFaults();
    server_->registerWord(
        "slow", [](devserver::RequestContext&) { return Json::object(); }, false);
    server_->scriptFault("slow", Fault::delay(200));
    bool quickDone = false;
    std::optional<HttpResponse> afterCancel;
    client_.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse) {
        quickDone = true;
        client_.cancelAll();
        client_.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse r) { afterCancel = std::move(r); });
    });
    for (int i = 0; i < 3; ++i)
        client_.post(gameUrl("slow"), formBody(Json::object()), [&](HttpResponse) { ++calls; });
    ASSERT_TRUE(pollUntil(client_, [&] { return quickDone && afterCancel.has_value(); }));
    EXPECT_TRUE(afterCancel->finished) << afterCancel->error;
    pollFor(client_, 500ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferIsQuiet) {
    server_->scriptFault("echo", Fault::delay(200));
    int calls = 0;
    {
        engine::HttpClient local;
        for (int i = 0; i < 5; ++i)
            local.post(gameUrl("echo"), formBody(Json::object()), [&](HttpResponse) { ++calls; });
        pollFor(local, 50ms);
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace httptest
