#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The outcome of one request. `finished` is false when no HTTP reply arrived
// (connection refused or reset, timeout, a reply over the size cap); then
// `error` says why. Any HTTP reply, whatever its status, has finished = true.
struct HttpResponse {
    bool finished = false;
    long status = 0;
    std::string body;
    std::string error;
};

// POST requests on the engine's one thread. Transfers make progress and
// complete only inside poll(), which the director calls once a frame; the
// completions run there, one at a time, in the order the transfers finished.
class HttpClient {
public:
    using Callback = std::function<void(HttpResponse response)>;
    // Answers a request in the process, from its URL and body, in place of a server.
    using Responder = std::function<HttpResponse(const std::string& url, const std::string& body)>;

    static constexpr std::size_t kMaxResponseBytes = std::size_t{8} * 1024 * 1024;
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    // The process-wide client the director polls.
    static HttpClient& getInstance();

    HttpClient();
    // Drops whatever is still in flight without calling back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST of `body` (sent as application/x-www-form-urlencoded) and
    // returns its id (never 0). The callback never runs inside post(), always
    // from poll(); a callback may itself post().
    std::uint64_t post(const std::string& url, std::string body, Callback callback);

    // Advances every transfer and runs the completions that are due. A poll()
    // from inside a completion returns at once.
    void poll();

    // Requests posted whose completion has neither run nor been cancelled.
    std::size_t pendingCount() const;

    // Ends every request without calling back (shutdown, logout).
    void cancelAll();

    // With a responder, requests posted afterwards go to it and not to the network:
    // its answer completes the request at the next poll(), as a transfer that
    // finished would. Fuzz targets and tests feed replies this way; null puts the
    // network back.
    void setResponder(Responder responder);

    // Applies to requests posted afterwards; the resolution is a millisecond.
    void setTimeoutSeconds(double seconds);
    double timeoutSeconds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
