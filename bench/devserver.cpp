// The local server under load: a burst of 200 concurrent heartbeats from twenty
// accounts on a state file (wall time of the whole burst, and its slowest
// answer), and one request answered beside fifty connections that sent headers
// and no body (its delay). Prints figures; nothing here asserts them.
#include "devserver/DevServer.h"
#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using devserver::Json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Runs the development server inside the benchmark process and loads it over loopback HTTP with
// the engine's own client. Server starts it on a state file in a temporary directory and keeps the
// port that url() needs. Both benchmarks post requests and then call poll() until the callbacks
// have reported, keeping their own clock beside the framework's. The callbacks write to locals of
// the current iteration by reference, so an iteration must not end before the last one has run.
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The JSON is encoded because a raw & or = in its text would be read as form syntax.
std::string form(const Json& data) {
    return "data=" + engine::formEncode(data.dump());
}

struct Server {
    fs::path dir;
    std::unique_ptr<devserver::DevServer> server;
    int port = 0;

    explicit Server(int readTimeoutSeconds = 5) {
        // The process id in the name keeps two runs at the same time from sharing a state file.
        dir = fs::temp_directory_path() / ("velmora-bench-devserver-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        devserver::DevServerOptions options;
        options.log = [](std::string_view) {};
        options.stateFile = (dir / "state.json").string();
        options.readTimeoutSeconds = readTimeoutSeconds;
        server = std::make_unique<devserver::DevServer>(options);
        port = server->start().game;
    }
    ~Server() {
        // Stopped first, so the server is not running when its state file's directory is removed.
        server->stop();
        fs::remove_all(dir);
    }
    std::string url(const std::string& word) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/velmora/API/" + word;
    }
};

void BM_BurstOf200ConcurrentRequests(benchmark::State& state) {
    Server s;
    std::vector<Json> keys;
    // Accounts are made by direct calls, outside the timing; with i % 20 below, each sends 10 of
    // the 200 heartbeats.
    for (int a = 0; a < 20; ++a) {
        auto k = s.server->createAccount("bench" + std::to_string(a), "pw1234");
        keys.push_back(Json{{"userId", k->userId}, {"token", k->token}});
    }
    engine::HttpClient client;
    double burstMs = 0, slowestMs = 0;
    int answered = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int done = 0;
        std::vector<double> took(200, 0);
        for (int i = 0; i < 200; ++i)
            client.post(s.url("heartbeat"), form(keys[size_t(i % 20)]), [&, i](engine::HttpResponse r) {
                // Measured from the start of the burst, not from this request's own post, so
                // waiting behind others counts. i is captured by value because the loop changes
                // it.
                took[size_t(i)] = msSince(t0);
                // Failures count as done too, or the wait below would not end; only a finished
                // reply with status 200 counts as answered, so 1,000 of them over 5 bursts report
                // 200.
                done += 1;
                answered += r.finished && r.status == 200;
            });
        while (done < 200) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        burstMs += msSince(t0);
        slowestMs = std::max(slowestMs, *std::max_element(took.begin(), took.end()));
    }
    state.counters["burst_ms"] = burstMs / double(state.iterations());
    state.counters["slowest_ms"] = slowestMs;
    state.counters["answered"] = double(answered) / double(state.iterations());
}
BENCHMARK(BM_BurstOf200ConcurrentRequests)->Iterations(5)->Unit(benchmark::kMillisecond);

// A connection that sends a request's headers and then nothing.
int idleConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The header promises 100 body bytes that are never sent, which leaves the request
        // incomplete.
        const std::string headers = "POST /velmora/API/genNick HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n";
        (void)!::send(fd, headers.data(), headers.size(), MSG_NOSIGNAL);
    }
    return fd;
}

void BM_RequestBeside50IdleConnections(benchmark::State& state) {
    // Far longer than the default 5 s, to keep the idle connections from timing out during a
    // measurement.
    Server s(/*readTimeoutSeconds=*/60);
    engine::HttpClient client;
    double delayMs = 0, worstMs = 0;
    for (auto _ : state) {
        std::vector<int> idle;
        for (int i = 0; i < 50; ++i)
            idle.push_back(idleConnection(s.port));
        const auto t0 = Clock::now();
        bool done = false;
        client.post(s.url("genNick"), form(Json::object()), [&](engine::HttpResponse) { done = true; });
        while (!done) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Counted from when the fifty connections are open, whereas the framework's own time also
        // includes opening and closing them.
        const double ms = msSince(t0);
        delayMs += ms;
        worstMs = std::max(worstMs, ms);
        for (int fd : idle)
            ::close(fd);
    }
    state.counters["delay_ms"] = delayMs / double(state.iterations());
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_RequestBeside50IdleConnections)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
