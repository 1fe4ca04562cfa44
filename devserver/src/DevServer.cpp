/*
 * Runs two HTTP listeners that answer posted words with JSON from handlers registered for each
 * listener. A request is read whole, decoded, logged if enabled, and checked for a scripted fault;
 * unless the fault ends it, its handler then runs with one mutex held, so handlers run one at a
 * time. With a state file configured, an answer also wakes a saver thread that writes the
 * accounts. start() loads the state, binds both ports and then starts the threads; stop() wakes
 * waiting requests, ends the listeners and lets the saver finish last.
 */
#include "devserver/DevServer.h"

#include "StateFile.h"
#include "devserver/RequestBody.h"
#include "words/Words.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace devserver {

// answer() passes on a reply that already has a status, so a handler can return this to refuse a
// request.
Json errorReply(int code) {
    return Json{{"status", kFailureStatus}, {"msg", code}};
}

// Like the factories below, sets the kind and just the field that handle() reads for it. A refusal
// is sent as errorReply(code) with HTTP status 200.
Fault Fault::refuse(int code) {
    Fault f;
    f.kind = Kind::Refuse;
    f.code = code;
    return f;
}

// The request is answered normally once the wait is over.
Fault Fault::delay(int delayMs) {
    Fault f;
    f.kind = Kind::Delay;
    f.delayMs = delayMs;
    return f;
}

Fault Fault::http500(std::string body) {
    Fault f;
    f.kind = Kind::Http500;
    f.body = std::move(body);
    return f;
}

// The body goes out with status 200, so the failure shows only when the client parses it.
Fault Fault::notJson(std::string body) {
    Fault f;
    f.kind = Kind::NotJson;
    f.body = std::move(body);
    return f;
}

// The request waits for releaseHeld() or for stop(), then is answered normally.
Fault Fault::hold() {
    Fault f;
    f.kind = Kind::Hold;
    return f;
}

Fault Fault::drop() {
    Fault f;
    f.kind = Kind::Drop;
    return f;
}

namespace {

constexpr time_t kWriteTimeoutSeconds = 5;

// A thread for every connection being served, up to a cap, so that clients that
// hold a connection open without sending (until the read timeout drops them) do
// not keep the others waiting for one of a few workers. Threads that have served
// wait for the next connection; all are joined at shutdown.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t max) : max_(max) {}

    // A thread that has been notified still counts as idle until it gets the lock, so the queue is
    // compared with idle_ instead of testing idle_ for zero. With two idle threads, a second job
    // wakes one and a third starts a new thread. At the cap the job stays queued until a busy
    // thread comes back for it.
    void enqueue(std::function<void()> job) override {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > idle_ && threads_.size() < max_)
            threads_.emplace_back([this] { work(); });
        else
            wake_.notify_one();
    }

    void shutdown() override {
        {
            // The flag changes under the lock so that a thread about to sleep cannot miss it. The
            // lock must be gone before the joins, because work() needs it to finish.
            std::lock_guard<std::mutex> lock(mutex_);
            shutdown_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            // The queue is tested as well as the flag, so jobs still queued at shutdown are served
            // before the threads end.
            wake_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
            --idle_;
            if (jobs_.empty()) return; // shutting down, and nothing left to serve
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // Jobs run without the lock; otherwise connections would be served one at a time.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t max_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutdown_ = false;
};

// With needsLoginKeys set, answer() finds the account before calling the handler; without it the
// handler gets a null account.
struct Word {
    Handler handler;
    bool needsLoginKeys = false;
};

struct ScriptedFault {
    Fault fault;
    int remaining = kForever;
};

// Gives the address as digits, without a name lookup, so it can be compared with the text in the
// request. On failure it returns an empty string and leaves port alone, so the caller's -1 matches
// no real port.
std::string numericHost(const sockaddr_storage& address, socklen_t length, int& port) {
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    port = std::atoi(service);
    return host;
}

// httplib gives a handler no way to hang up, so find the request's socket
// among the process's descriptors by its two ends and shut it down; the
// reply httplib then writes goes nowhere.
bool shutDownConnectionOf(const httplib::Request& request) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    // Reading the directory opens a descriptor that is itself listed, so it is skipped.
    const int ownFd = dirfd(dir);
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Names that are not wholly numeric, such as "." and "..", are skipped.
        if (end == entry->d_name || *end != '\0' || fd == ownFd) continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // Plain files fail this call and listening sockets fail the next one, so only connected
        // sockets are compared.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        int localPort = -1;
        int peerPort = -1;
        const std::string localHost = numericHost(local, localLength, localPort);
        const std::string peerHost = numericHost(peer, peerLength, peerPort);
        // Both ends must match, in this order: connections to one listener share its local port,
        // and a client in the same process owns a socket with the two ends swapped. The match is
        // shut down but not closed, because httplib still owns the descriptor.
        if (localPort != request.local_port || peerPort != request.remote_port || localHost != request.local_addr ||
            peerHost != request.remote_addr)
            continue;
        ::shutdown(static_cast<int>(fd), SHUT_RDWR);
        found = true;
        break;
    }
    closedir(dir);
    return found;
}

// Invalid UTF-8 in a string is replaced; with the default handling dump() would throw. Error
// replies also go out as 200, with the failure told by the JSON.
void sendJson(httplib::Response& response, const Json& reply) {
    response.status = 200;
    response.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

} // namespace

struct DevServer::Impl {
    DevServer& owner;
    DevServerOptions options;
    ServerClock clock;
    // Atomic instead of guarded by `mutex`, so a handler, which runs with that lock held, can read
    // it through the owner.
    std::atomic<int> bailongEvery{3};

    httplib::Server gameHttp;
    httplib::Server directoryHttp;
    // Filled in by the socket callback in setUp(). start() needs the raw descriptors to raise the
    // backlog and to clean up after a failed bind.
    int gameListenFd = -1;
    int directoryListenFd = -1;
    std::thread gameThread;
    std::thread directoryThread;
    Ports ports; // written before the listener threads start, read-only afterwards
    // `started` stays true for good, while `running` tells stop() whether there is anything to
    // end.
    bool started = false;
    bool running = false;

    // One lock for everything the handlers share.
    mutable std::mutex mutex;
    // Shared by delayed and held requests for all words, so it is signalled with notify_all and
    // each waiter checks its own condition.
    std::condition_variable stopSignal;
    bool stopping = false;
    std::map<std::string, int> releases; // word -> held requests it may answer
    std::map<std::string, int> holding;  // word -> requests waiting in a hold
    // Indexed by the Listener value, so one word can have a different handler on each listener.
    std::map<std::string, Word> words[2];
    // Keyed by the word alone: a fault hits the next request for that word on either listener.
    std::map<std::string, std::deque<ScriptedFault>> faults;
    std::deque<ReceivedRequest> received;
    // Must stay equal to the sum of costOf() over `received`.
    std::size_t receivedBytes = 0;
    AccountStore accounts;

    // Saving: a request marks the accounts changed; the saver thread takes a copy
    // under the lock and writes it outside, so no request waits for the file.
    // Copies are numbered, and an older one is never written over a newer one.
    std::thread saver;
    std::condition_variable saveSignal;
    std::uint64_t changes = 0;      // under `mutex`
    std::uint64_t changesTaken = 0; // under `mutex`: the last change a copy has
    std::mutex fileMutex;           // the state file, lastSaved*: taken after `mutex`, never before
    std::uint64_t lastSavedChange = 0;
    bool saverEnds = false; // under `mutex`: set once no request can change anything
    std::string lastSavedState;

    // Once a loop has ended, is_running() is false again, so without these flags waitForLoops()
    // could wait forever.
    std::atomic<bool> gameLoopEnded{false};
    std::atomic<bool> directoryLoopEnded{false};

    Impl(DevServer& server, DevServerOptions opts) : owner(server), options(std::move(opts)) {
        bailongEvery.store(options.bailongEvery < 0 ? 0 : options.bailongEvery);
    }

    // httplib's stop() reaches only a loop that has begun, so wait until each
    // listener thread is inside its loop (or already out of it).
    void waitForLoops() const {
        while (!(gameHttp.is_running() || gameLoopEnded) || !(directoryHttp.is_running() || directoryLoopEnded))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    void log(const std::string& line) const {
        if (options.log)
            options.log(line);
        else
            std::fprintf(stderr, "devserver: %s\n", line.c_str());
    }

    void setUp(httplib::Server& http, Listener listener, int& listenFd) {
        // httplib runs this as it creates the socket, in place of its default options. Reusing the
        // address lets a restarted server bind a port whose old connections have not fully
        // expired. listenFd is captured by reference, so it must live as long as the server.
        http.set_socket_options([&listenFd](int fd) {
            int yes = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listenFd = fd;
        });
        http.set_payload_max_length(kMaxPayloadBytes);
        // One request per connection: an idle kept-alive connection would hold
        // one of httplib's few worker threads, and stop() would wait it out.
        http.set_keep_alive_max_count(1);
        // Zero or a negative setting becomes one second.
        http.set_read_timeout(std::max(1, options.readTimeoutSeconds), 0);
        http.set_write_timeout(kWriteTimeoutSeconds, 0);
        // httplib takes ownership of the queue and deletes it when its loop ends.
        http.new_task_queue = [] { return new ConnectionThreads(kMaxConnectionThreads); };
        // The reading handler form: httplib would otherwise parse a form body
        // itself and refuse one over 8 KiB.
        http.Post(R"(/velmora/API/([^/]*))",
                  [this, listener](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
                      std::string body;
                      // The body arrives in pieces; returning true asks for the next one.
                      const bool complete = reader([&body](const char* data, std::size_t length) {
                          body.append(data, length);
                          return true;
                      });
                      if (!complete) {
                          // httplib has set 413 for a body over the cap; anything else is a broken request.
                          if (response.status < 400) response.status = 400;
                          return;
                      }
                      handle(listener, request, body, response);
                  });
    }

    // Port 0 lets the system choose, and the returned number is the one chosen. A fixed port is
    // returned as given, and a failed bind throws.
    int bind(httplib::Server& http, int port, const char* what) {
        const int bound =
            port == 0 ? http.bind_to_any_port(options.host) : (http.bind_to_port(options.host, port) ? port : -1);
        if (bound <= 0)
            throw std::runtime_error(std::string("cannot listen for the ") + what + " on " + options.host + ":" +
                                     std::to_string(port));
        return bound;
    }

    // A body's share of the log's budget: the text and its decoded copy.
    static std::size_t costOf(const ReceivedRequest& entry) { return 2 * entry.rawBody.size(); }

    // Caller holds `mutex`. The newest request goes to the back, and the oldest are dropped until
    // the log is within both caps.
    void record(Listener listener, const std::string& word, const httplib::Request& request, const std::string& body,
                const std::optional<Json>& data) {
        if (!options.recordRequests) return;
        ReceivedRequest entry;
        entry.listener = listener;
        entry.word = word;
        entry.bodyBytes = body.size();
        entry.contentType = request.get_header_value("Content-Type");
        // A body that would exceed the whole budget by itself is logged without its text or data,
        // though bodyBytes keeps its size. The byte cap therefore never drops the entry just
        // added.
        if (2 * body.size() <= kMaxRecordedBytes) {
            entry.rawBody = body;
            if (data) entry.data = *data;
        }
        // Counted before the move below, which takes the text that costOf() measures.
        receivedBytes += costOf(entry);
        received.push_back(std::move(entry));
        while (received.size() > kMaxRecordedRequests || receivedBytes > kMaxRecordedBytes) {
            receivedBytes -= costOf(received.front());
            received.pop_front();
        }
    }

    // Caller holds `mutex`. The fault is copied out before the pop, since `next` refers to the
    // queue's front.
    std::optional<Fault> takeFault(const std::string& word) {
        auto it = faults.find(word);
        if (it == faults.end() || it->second.empty()) return std::nullopt;
        ScriptedFault& next = it->second.front();
        Fault fault = next.fault;
        // A count of 2 drops to 1 and stays, then reaches 0 and is removed. A kForever fault is
        // never counted down, so those queued behind it wait until clearFaults().
        if (next.remaining != kForever && --next.remaining <= 0) it->second.pop_front();
        return fault;
    }

    void handle(Listener listener, const httplib::Request& request, const std::string& body,
                httplib::Response& response) {
        // matches[0] is the whole path; matches[1] is the segment after API, which may be empty.
        const std::string word = request.matches[1];
        const std::optional<Json> data = decodeRequestBody(body);
        std::optional<Fault> fault;
        {
            // Logging and taking the fault share one lock, so faults are used up in the order of
            // the log. A body that did not decode is logged and takes a fault too.
            std::lock_guard<std::mutex> lock(mutex);
            record(listener, word, request, body, data);
            fault = takeFault(word);
        }
        if (fault) {
            switch (fault->kind) {
            case Fault::Kind::Delay: {
                // Waiting releases the mutex, so other requests go on, and stop() cuts the wait
                // short. This lock must end with the case, because answer() locks the same mutex
                // again.
                std::unique_lock<std::mutex> lock(mutex);
                stopSignal.wait_for(lock, std::chrono::milliseconds(fault->delayMs), [this] { return stopping; });
                break; // then answer as usual
            }
            case Fault::Kind::Hold: {
                std::unique_lock<std::mutex> lock(mutex);
                // Counted before the wait starts, so heldCount() includes this request as soon as
                // it can be released.
                ++holding[word];
                // One release frees one request: with two waiting and one release, the first to
                // wake takes the count from 1 to 0 and the other sleeps on.
                stopSignal.wait(lock, [&] { return stopping || releases[word] > 0; });
                --holding[word];
                // When stop() ends the wait there may be no release to use up, and the count must
                // not go below zero.
                if (releases[word] > 0) --releases[word];
                break;
            }
            case Fault::Kind::Refuse:
                sendJson(response, errorReply(fault->code));
                return;
            case Fault::Kind::Http500:
                response.status = 500;
                response.set_content(fault->body, "text/plain");
                return;
            case Fault::Kind::NotJson:
                response.status = 200;
                response.set_content(fault->body, "text/html");
                return;
            case Fault::Kind::Drop:
                // If the socket cannot be found, the client gets a 500, so the request still
                // fails.
                if (!shutDownConnectionOf(request)) {
                    log("could not find the connection of a request to drop");
                    response.status = 500;
                }
                return;
            }
        }
        // Reached without a fault, and also after a delay or a hold.
        sendJson(response, answer(listener, word, data));
    }

    // Checks run in a fixed order: unknown word, malformed body, then login keys. The mutex is
    // held throughout, so a handler must not call DevServer methods that lock it, such as
    // createAccount(); it works on the accounts in its context.
    Json answer(Listener listener, const std::string& word, const std::optional<Json>& data) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto& served = words[static_cast<int>(listener)];
        auto it = served.find(word);
        if (it == served.end()) return errorReply(kCodeUnknownWord);
        if (!data) return errorReply(kCodeMalformedRequest);
        Account* account = nullptr;
        if (it->second.needsLoginKeys) {
            account = accounts.checkLoginKeys(*data);
            if (!account) return errorReply(kCodeBadLoginKeys);
        }
        RequestContext context{word, *data, account, accounts, clock.now(), owner};
        Json reply;
        // An exception becomes an error reply for this request alone.
        try {
            reply = it->second.handler(context);
        } catch (const std::exception& e) {
            log("the answer to \"" + word + "\" failed: " + e.what());
            reply = errorReply(kCodeHandlerFailed);
        } catch (...) {
            log("the answer to \"" + word + "\" failed");
            reply = errorReply(kCodeHandlerFailed);
        }
        // Runs after a failed handler too, since it may have changed accounts before it threw.
        stateChanged();
        if (!reply.is_object()) return errorReply(kCodeHandlerFailed);
        if (reply.contains("status")) return reply;
        // A reply such as {"coins": 5} gains a success status beside its own fields, so handlers
        // need not add one.
        Json withStatus{{"status", kSuccessStatus}};
        for (auto& [key, value] : reply.items())
            withStatus[key] = std::move(value);
        return withStatus;
    }

    // Caller holds `mutex`. A handler may have changed the accounts: the saver writes them soon.
    void stateChanged() {
        if (options.stateFile.empty()) return;
        // The count goes up for every handled request, even one that changed nothing; saveNow()
        // compares texts to avoid a needless write.
        ++changes;
        saveSignal.notify_one();
    }

    // Caller holds `mutex` (through `lock`), which is released while the file is written.
    void saveNow(std::unique_lock<std::mutex>& lock) {
        // The number and the copy are taken under the same lock, so the copy holds exactly the
        // changes up to that number.
        const std::uint64_t change = changes;
        changesTaken = change;
        Json copy = accounts.toJson();
        lock.unlock();
        std::string text = copy.dump(2, ' ', false, Json::error_handler_t::replace);
        {
            std::lock_guard<std::mutex> file(fileMutex);
            bool saved = true;
            // If the saver copies change 5 and flushState() copies and writes change 6 first, the
            // saver arrives with 5, which is not above 6, and skips its write.
            if (change > lastSavedChange && text != lastSavedState) {
                std::string error;
                // A failed write leaves both lastSaved fields alone, so a later flushState() tries
                // again even without a new change. lastSavedState is kept without the final
                // newline.
                saved = writeFileAtomically(options.stateFile, text + "\n", error);
                if (saved)
                    lastSavedState = std::move(text);
                else
                    log("could not save " + options.stateFile + ": " + error);
            }
            // A copy equal to the file still counts as written: an older copy must not follow it.
            if (saved && change > lastSavedChange) lastSavedChange = change;
        }
        // The file lock is already released here, which keeps the lock order, and the caller gets
        // its lock back as it gave it.
        lock.lock();
    }

    void saveLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Compares counters instead of relying on the signal, so a change made during a write
            // is not missed. Changes 6, 7 and 8 arriving meanwhile are covered by one copy
            // numbered 8.
            saveSignal.wait(lock, [this] { return changes != changesTaken || saverEnds; });
            // Tested before saverEnds, so pending changes are written before the thread returns.
            if (changes != changesTaken)
                saveNow(lock);
            else if (saverEnds)
                return;
        }
    }

    // Caller holds `mutex`. Apart from a successful load, each way out leaves the accounts as they
    // were.
    void loadState() {
        if (options.stateFile.empty()) return;
        std::string text;
        std::string error;
        if (!readFile(options.stateFile, text, error)) {
            if (!error.empty()) log("could not read " + options.stateFile + ": " + error + "; starting empty");
            return;
        }
        std::optional<Json> state = parseJson(text);
        std::string why = state ? std::string() : "not JSON";
        if (state && accounts.fromJson(*state, why)) {
            std::lock_guard<std::mutex> file(fileMutex);
            // Serialised again with the same settings as in saveNow(), since the two texts are
            // compared; the layout of the file itself does not matter.
            lastSavedState = accounts.toJson().dump(2, ' ', false, Json::error_handler_t::replace);
            log("loaded " + std::to_string(accounts.size()) + " accounts from " + options.stateFile);
            return;
        }
        std::string setAside;
        // A malformed file is moved away so that the next save does not overwrite it.
        if (!moveAside(options.stateFile, setAside, error)) {
            log("state file " + options.stateFile + " is malformed (" + why +
                ") and could not be moved aside: " + error + "; starting empty");
            return;
        }
        log("state file " + options.stateFile + " is malformed (" + why + "); moved it to " + setAside +
            " and starting empty");
    }
};

// No socket is opened here. The routes and socket callbacks must be in place before start() binds.
DevServer::DevServer(DevServerOptions options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
    impl_->setUp(impl_->gameHttp, Listener::Game, impl_->gameListenFd);
    impl_->setUp(impl_->directoryHttp, Listener::Directory, impl_->directoryListenFd);
    registerDefaultWords(*this);
}

// Destroying a joinable std::thread ends the process, so the threads are joined here if stop() was
// not called earlier.
DevServer::~DevServer() {
    stop();
}

DevServer::Ports DevServer::start() {
    Impl& d = *impl_;
    if (d.started) throw std::runtime_error("the dev server starts only once");
    // Set before anything can fail, so a start that threw cannot be tried again on the same
    // object.
    d.started = true;
    // A client that hangs up before its reply is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    {
        // Loaded before the ports open, so the first request already sees the saved accounts.
        std::lock_guard<std::mutex> lock(d.mutex);
        d.loadState();
    }
    d.ports.game = d.bind(d.gameHttp, d.options.gamePort, "game server");
    // The game socket is bound by now, but no loop has begun that would close it on ending, so a
    // failed second bind closes it by descriptor.
    try {
        d.ports.directory = d.bind(d.directoryHttp, d.options.directoryPort, "directory");
    } catch (...) {
        ::close(d.gameListenFd);
        throw;
    }
    // httplib listens with a backlog of 5, which drops connections when a
    // hundred arrive at once; listening again only raises the backlog.
    ::listen(d.gameListenFd, SOMAXCONN);
    ::listen(d.directoryListenFd, SOMAXCONN);

    if (!d.options.stateFile.empty()) d.saver = std::thread([&d] { d.saveLoop(); });
    d.gameThread = std::thread([&d] {
        d.gameHttp.listen_after_bind();
        d.gameLoopEnded = true;
    });
    d.directoryThread = std::thread([&d] {
        d.directoryHttp.listen_after_bind();
        d.directoryLoopEnded = true;
    });
    // Must be set before the stop() below, which returns at once when nothing is running.
    d.running = true;
    d.waitForLoops();
    if (d.gameLoopEnded || d.directoryLoopEnded) {
        stop();
        throw std::runtime_error("the dev server's listeners ended at once");
    }
    return d.ports;
}

// Does nothing before a start or on a second call. It must not be called from a handler: it locks
// the mutex the handler runs under and joins the thread serving it.
void DevServer::stop() {
    Impl& d = *impl_;
    if (!d.running) return;
    d.running = false;
    {
        // Set under the lock so that a request about to wait cannot miss it. Waiting requests must
        // wake before the joins below, because a listener's loop ends only after its connection
        // threads have.
        std::lock_guard<std::mutex> lock(d.mutex);
        d.stopping = true;
    }
    d.stopSignal.notify_all();
    d.waitForLoops();
    d.gameHttp.stop();
    d.directoryHttp.stop();
    if (d.gameThread.joinable()) d.gameThread.join();
    if (d.directoryThread.joinable()) d.directoryThread.join();
    // Requests have ended; the saver writes what they changed, then ends.
    if (d.saver.joinable()) {
        {
            // Set only after both listeners are joined, so no request can add a change once the
            // saver has been told to end.
            std::lock_guard<std::mutex> lock(d.mutex);
            d.saverEnds = true;
        }
        d.saveSignal.notify_all();
        d.saver.join();
    }
}

DevServer::Ports DevServer::ports() const {
    return impl_->ports;
}

int DevServer::bailongEvery() const { return impl_->bailongEvery.load(); }

void DevServer::setBailongEvery(int n) { impl_->bailongEvery.store(n < 0 ? 0 : n); }

const DevServerOptions& DevServer::options() const {
    return impl_->options;
}

// A wildcard host can be listened on but is no use as a destination, so clients are given the
// loopback address instead.
std::string DevServer::advertisedHost() const {
    const std::string& host = impl_->options.host;
    if (host.empty() || host == "0.0.0.0" || host == "::" || host == "*") return "127.0.0.1";
    return host;
}

// Registering a word again replaces its handler on that listener and leaves the other listener
// alone.
void DevServer::registerWord(const std::string& word, Handler handler, bool needsLoginKeys, Listener listener) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->words[static_cast<int>(listener)][word] = Word{std::move(handler), needsLoginKeys};
}

// Returns nothing when the name is taken or no id is free.
std::optional<LoginKeys> DevServer::createAccount(const std::string& name, const std::string& password) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    Account* account = impl_->accounts.create(name, password);
    if (!account) return std::nullopt;
    // Copied now, because saveNow() releases the lock and another thread may then change the
    // account.
    LoginKeys keys{account->userId, account->token};
    // Test helpers save at once, so that a test finds the account in the file when it returns.
    impl_->stateChanged();
    if (!impl_->options.stateFile.empty()) impl_->saveNow(lock);
    return keys;
}

// Takes a fresh copy and returns once it is written or found already covered, waiting for a write
// in progress. Failures are only logged, and before the first change nothing is written.
void DevServer::flushState() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    if (!impl_->options.stateFile.empty()) impl_->saveNow(lock);
}

// Returns false, without calling `change`, if the id is unknown. `change` runs with the mutex
// held, so it must not call methods that lock it.
bool DevServer::updateAccount(std::int64_t userId, const std::function<void(Account& account)>& change) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    Account* account = impl_->accounts.findById(userId);
    if (!account) return false;
    change(*account);
    impl_->stateChanged();
    if (!impl_->options.stateFile.empty()) impl_->saveNow(lock);
    return true;
}

// Faults for a word queue up: a refusal for 2 times followed by a drop for 1 refuses two requests
// and drops the third. A negative count lasts until clearFaults(), and 0 adds nothing.
void DevServer::scriptFault(const std::string& word, Fault fault, int times) {
    if (times == 0) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults[word].push_back(ScriptedFault{std::move(fault), times < 0 ? kForever : times});
}

// Requests already delayed or held have their own copy of the fault and keep waiting.
void DevServer::clearFaults() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults.clear();
}

void DevServer::releaseHeld(const std::string& word) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Releases are counted, so one made before the request arrives lets the next hold pass at
        // once.
        ++impl_->releases[word];
    }
    impl_->stopSignal.notify_all();
}

int DevServer::heldCount(const std::string& word) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Looked up with find(), so asking about a word that was never held adds no entry.
    auto it = impl_->holding.find(word);
    return it == impl_->holding.end() ? 0 : it->second;
}

// Returns copies made under the lock, so later requests do not affect the result.
std::vector<ReceivedRequest> DevServer::receivedRequests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return {impl_->received.begin(), impl_->received.end()};
}

void DevServer::clearReceivedRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->received.clear();
    // Reset along with the log; a leftover total would make record() drop new entries too early.
    impl_->receivedBytes = 0;
}

ServerClock& DevServer::clock() {
    return impl_->clock;
}

} // namespace devserver
