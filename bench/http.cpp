// Round trips between the engine's HTTP client and the dev server on loopback,
// and what an idle poll costs the frame.
#include "devserver/DevServer.h"
#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using devserver::Json;

struct Loopback {
    std::unique_ptr<devserver::DevServer> server;
    std::string url;
    std::string body;

    Loopback() {
        devserver::DevServerOptions options;
        options.log = [](std::string_view) {};
        server = std::make_unique<devserver::DevServer>(options);
        server->registerWord(
            "echo",
            [](devserver::RequestContext& context) {
                return Json{{"echo", context.data}};
            },
            false);
        const auto ports = server->start();
        url = "http://127.0.0.1:" + std::to_string(ports.game) + "/velmora/API/echo";
        body =
            "data=" + engine::formEncode(Json{{"userId", 10001}, {"token", "0123456789abcdef"}, {"v", "0.1.1"}}.dump());
    }
};

Loopback& loopback() {
    static Loopback instance;
    return instance;
}

// Spins on poll() like a frame loop without the sleep, so the figure is the
// round trip itself. Returns false when a request did not come back in time.
bool drain(engine::HttpClient& client) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client.pendingCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.poll();
    }
    return true;
}

void runBatch(benchmark::State& state, int total, int inFlight) {
    Loopback& lb = loopback();
    engine::HttpClient client;
    int failures = 0;
    for (auto _ : state) {
        for (int done = 0; done < total; done += inFlight) {
            for (int i = 0; i < inFlight; ++i) {
                client.post(lb.url, lb.body, [&failures](engine::HttpResponse response) {
                    if (!response.finished || response.status != 200) ++failures;
                });
            }
            if (!drain(client)) {
                state.SkipWithError("requests did not complete");
                return;
            }
        }
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * total, benchmark::Counter::kIsRate);
}

void BM_SequentialRoundTrips(benchmark::State& state) {
    runBatch(state, 1000, 1);
}
BENCHMARK(BM_SequentialRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConcurrentRoundTrips(benchmark::State& state) {
    runBatch(state, 100, 100);
}
BENCHMARK(BM_ConcurrentRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame loop polls every frame whether or not anything is in flight.
void BM_IdlePoll(benchmark::State& state) {
    engine::HttpClient client;
    for (auto _ : state)
        client.poll();
}
BENCHMARK(BM_IdlePoll)->Unit(benchmark::kNanosecond);

// The same poll once the client has done real work (its connection cache and
// multi handle are warm), to show that idleness is detected after traffic too.
void BM_IdlePollAfterTraffic(benchmark::State& state) {
    Loopback& lb = loopback();
    engine::HttpClient client;
    client.post(lb.url, lb.body, [](engine::HttpResponse) {});
    if (!drain(client)) {
        state.SkipWithError("warm-up request did not complete");
        return;
    }
    for (auto _ : state)
        client.poll();
}
BENCHMARK(BM_IdlePollAfterTraffic)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
