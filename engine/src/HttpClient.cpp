/*
 * Sends HTTP POST requests through curl's multi interface without blocking. post() places a
 * transfer in active; poll() moves the network along, turns finished transfers into completions in
 * due, and runs their callbacks on the calling thread. Failed starts and responder answers go
 * straight to due, so a callback never runs inside post(). Transfers progress only while poll() is
 * called regularly, and since nothing here locks, calls must not overlap between threads.
 * cancelAll() drops both lists without calling back.
 */
#include "engine/HttpClient.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

constexpr long kMinTimeoutMs = 1;
constexpr long kMaxTimeoutMs = 24L * 3600L * 1000L;

// The static's initialiser runs once, so curl_global_init is called, and a failure reported, a
// single time; later calls return the stored result.
bool initCurlOnce() {
    static const bool ok = [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) reportError(std::string("curl_global_init failed: ") + curl_easy_strerror(rc));
        return rc == CURLE_OK;
    }();
    return ok;
}

} // namespace

struct HttpClient::Impl {
    // Curl holds raw pointers into this object, so it sits behind a unique_ptr: moving that into
    // the map leaves the address unchanged. It must outlive its easy handle's use of it.
    struct Transfer {
        std::string url;
        std::string requestBody; // curl reads the body from here while the transfer runs
        std::string responseBody;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        Callback callback;
    };

    struct Completion {
        Callback callback;
        HttpResponse response;
    };

    CURLM* multi = nullptr;
    // Shared by the transfers and not copied by curl, so it may be freed only once no easy handle
    // uses it.
    curl_slist* headers = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    // Finished transfers whose callbacks have not run yet, in finish order.
    std::deque<Completion> due;
    // An id is used up even by a post that fails to start.
    std::uint64_t nextId = 1;
    long timeoutMs = static_cast<long>(kDefaultTimeoutSeconds * 1000);
    bool polling = false;
    Responder responder;

    Impl() {
        // On failure multi stays null, and a post without a responder then ends in failSoon.
        if (!initCurlOnce()) return;
        multi = curl_multi_init();
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // Without this curl would hold back a large body waiting for "100 Continue".
        headers = curl_slist_append(headers, "Expect:");
    }

    // The order matters: easy handles leave the multi handle first, then it is closed, and the
    // header list they pointed to goes last.
    ~Impl() {
        cancelAll();
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The reply arrives in pieces, and the limit is tested before appending, so the stored body
    // never exceeds kMaxResponseBytes. The tooLarge flag lets responseOf tell this abort from
    // other errors.
    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (transfer->responseBody.size() + n > kMaxResponseBytes) {
            transfer->tooLarge = true;
            return 0; // anything but n makes curl abort the transfer
        }
        transfer->responseBody.append(data, n);
        return n;
    }

    void failSoon(std::unique_ptr<Transfer> transfer, std::string error) {
        debugLog("http: POST %s failed: %s", transfer->url.c_str(), error.c_str());
        HttpResponse response;
        response.error = std::move(error);
        due.push_back(Completion{std::move(transfer->callback), std::move(response)});
    }

    std::uint64_t post(const std::string& url, std::string body, Callback callback) {
        auto transfer = std::make_unique<Transfer>();
        const std::uint64_t id = nextId++;
        transfer->url = url;
        transfer->requestBody = std::move(body);
        transfer->callback = std::move(callback);

        // The responder runs at once in place of the network, but its completion waits in due for
        // the next poll(), or for a later turn of the current one when post() is called from a
        // callback.
        if (responder) {
            HttpResponse response = responder(transfer->url, transfer->requestBody);
            due.push_back(Completion{std::move(transfer->callback), std::move(response)});
            return id;
        }
        CURL* easy = multi ? curl_easy_init() : nullptr;
        if (!easy) {
            failSoon(std::move(transfer), "could not start a transfer");
            return id;
        }
        Transfer* t = transfer.get();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->requestBody.data());
        // The explicit length lets the body contain zero bytes, which would otherwise end it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        // Keeps curl from using signals, which could disturb other threads of the process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The game talks to its servers directly; a proxy from the environment would only get in the way.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t);

        CURLMcode rc = curl_multi_add_handle(multi, easy);
        if (rc != CURLM_OK) {
            // The handle points into the transfer, so it is cleaned up before the transfer is
            // given away.
            curl_easy_cleanup(easy);
            failSoon(std::move(transfer), std::string("could not start a transfer: ") + curl_multi_strerror(rc));
            return id;
        }
        active.emplace(easy, std::move(transfer));
        return id;
    }

    // finished means that the exchange completed, whatever the server said: a 404 has finished
    // set, status 404 and no error. Otherwise error holds the reason and body stays empty.
    static HttpResponse responseOf(CURL* easy, Transfer& transfer, CURLcode code) {
        HttpResponse response;
        if (code == CURLE_OK) {
            response.finished = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer.responseBody);
        } else if (transfer.tooLarge) {
            response.error = "reply larger than " + std::to_string(kMaxResponseBytes) + " bytes";
        } else {
            response.error = curl_easy_strerror(code);
            if (transfer.errorBuffer[0] != '\0') response.error += std::string(": ") + transfer.errorBuffer;
        }
        return response;
    }

    void collectFinished() {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // One perform can finish several transfers, so the messages are read until none is left.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result; // `message` dies with the handle's removal
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            active.erase(it);
            curl_multi_remove_handle(multi, easy);
            // The status is read from the easy handle, so this must come before curl_easy_cleanup.
            HttpResponse response = responseOf(easy, *transfer, code);
            curl_easy_cleanup(easy);
            if (!response.finished) debugLog("http: POST %s failed: %s", transfer->url.c_str(), response.error.c_str());
            due.push_back(Completion{std::move(transfer->callback), std::move(response)});
        }
    }

    void poll() {
        // A callback that calls poll() returns here, so callbacks are not nested through it.
        if (polling) return;
        if (active.empty() && due.empty()) return;
        polling = true;
        // Clears the flag even if a callback throws; otherwise every later poll would return at
        // once.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{polling};

        if (!active.empty()) collectFinished();
        // A callback may post (new transfers wait for the next poll) or cancel
        // everything (which empties `due`), so take one completion at a time.
        while (!due.empty()) {
            Completion completion = std::move(due.front());
            due.pop_front();
            if (completion.callback) completion.callback(std::move(completion.response));
        }
    }

    // Each handle is detached and cleaned up before clear() frees the transfer it points into.
    void cancelAll() {
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        active.clear();
        due.clear();
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

std::uint64_t HttpClient::post(const std::string& url, std::string body, Callback callback) {
    return impl_->post(url, std::move(body), std::move(callback));
}

void HttpClient::poll() {
    impl_->poll();
}

// Includes completions whose callbacks have not started; a callback that asks no longer finds
// itself counted.
std::size_t HttpClient::pendingCount() const {
    return impl_->active.size() + impl_->due.size();
}

void HttpClient::cancelAll() {
    impl_->cancelAll();
}

void HttpClient::setResponder(Responder responder) {
    impl_->responder = std::move(responder);
}

// Rounds to whole milliseconds and clamps to between 1 ms and 24 hours: 0.0004 s rounds to 0 and
// becomes 1 ms. Curl reads 0 as no time limit, which the lower bound rules out. Transfers already
// posted keep their old limit.
void HttpClient::setTimeoutSeconds(double seconds) {
    double ms = std::round(seconds * 1000.0);
    if (!(ms >= kMinTimeoutMs)) ms = kMinTimeoutMs; // NaN lands here too
    // Clamped while still a double, because casting a value out of range for long is undefined.
    if (ms > kMaxTimeoutMs) ms = kMaxTimeoutMs;
    impl_->timeoutMs = static_cast<long>(ms);
}

double HttpClient::timeoutSeconds() const {
    return static_cast<double>(impl_->timeoutMs) / 1000.0;
}

} // namespace engine
