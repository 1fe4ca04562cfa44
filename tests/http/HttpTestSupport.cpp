#include "HttpTestSupport.h"

#include "engine/UrlEncode.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace httptest {

bool pollUntil(engine::HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.poll();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void pollFor(engine::HttpClient& client, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

std::string apiUrl(int port, const std::string& word) {
    return "http://127.0.0.1:" + std::to_string(port) + "/velmora/API/" + word;
}

std::string formBody(const Json& data) {
    return "data=" + engine::formEncode(data.dump());
}

namespace {
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}
} // namespace

std::string rawExchange(int port, const std::string& bytes, AfterSending after, std::chrono::milliseconds limit) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    // The server may answer and hang up before it has read everything; a
    // failed write is then part of the exchange, not an error of the test.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    if (after == AfterSending::HalfClose) ::shutdown(fd, SHUT_WR);
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply;
}

int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

devserver::DevServerOptions ServerTest::quietOptions() {
    devserver::DevServerOptions options;
    options.log = [this](std::string_view line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines_.emplace_back(line);
    };
    return options;
}

void ServerTest::startServer(devserver::DevServerOptions options) {
    server_ = std::make_unique<devserver::DevServer>(std::move(options));
    server_->registerWord(
        "echo",
        [](devserver::RequestContext& context) {
            return Json{{"echo", context.data}};
        },
        false);
    ports_ = server_->start();
}

void ServerTest::SetUp() {
    startServer(quietOptions());
}

void ServerTest::TearDown() {
    client_.cancelAll();
    if (server_) server_->stop();
}

std::vector<std::string> ServerTest::logLines() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return logLines_;
}

engine::HttpResponse ServerTest::send(const std::string& url, std::string body) {
    std::optional<engine::HttpResponse> result;
    client_.post(url, std::move(body), [&result](engine::HttpResponse response) { result = std::move(response); });
    if (!pollUntil(client_, [&] { return result.has_value(); })) {
        ADD_FAILURE() << "no completion for " << url;
        client_.cancelAll();
        return {};
    }
    return *result;
}

Json ServerTest::sendJson(const std::string& url, const Json& data) {
    engine::HttpResponse response = send(url, formBody(data));
    if (!response.finished || response.status != 200) return nullptr;
    Json reply = Json::parse(response.body, nullptr, false);
    return reply.is_discarded() ? Json(nullptr) : reply;
}

} // namespace httptest
