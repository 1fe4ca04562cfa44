#pragma once
#include "devserver/AccountStore.h"
#include "devserver/ErrorCodes.h"
#include "devserver/Json.h"
#include "devserver/ServerClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct DevServerOptions {
    std::string host = "127.0.0.1";
    int gamePort = 0;      // 0: any free port
    int directoryPort = 0; // 0: any free port
    std::string stateFile; // empty: accounts live in memory only
    std::string resDir = VELMORA_DEVSERVER_RES;
    // The tutorial progress a new player starts with (nine "0"/"1"): all "1" starts past the tutorial.
    std::string newPlayerGuide = "000000000";
    // Where log lines go (called from the server's threads); stderr when empty.
    std::function<void(std::string_view line)> log;
    // Keep the latest requests for receivedRequests() (tests); the executable keeps none.
    bool recordRequests = true;
    // A connection that sends nothing for this long is dropped (a client that sent its
    // headers and never its body, say); it holds a thread of its own meanwhile, not
    // one the other clients wait for.
    int readTimeoutSeconds = 5;
    // The dragon-boss grant rule: every N-th won normal campaign battle of an account grants one (0: never).
    int bailongEvery = 3;
};

// The two listeners: the game server and the directory that lists it.
enum class Listener { Game, Directory };

class DevServer;

// What a word's handler sees. Handlers run one at a time under the server's
// lock, so they must not call back into the DevServer's locking methods.
struct RequestContext {
    const std::string& word;
    const Json& data; // the request's JSON object
    Account* account; // the sender, for words registered with login keys; else null
    AccountStore& accounts;
    std::int64_t now; // the server clock, seconds since the epoch
    const DevServer& server;
};

// Returns the reply's fields; `status` 200 is added unless the handler sets a
// status itself (errorReply).
using Handler = std::function<Json(RequestContext& context)>;

// {"status": 500, "msg": code}
Json errorReply(int code);

// A scripted misbehaviour for tests.
struct Fault {
    enum class Kind {
        Refuse,  // a JSON reply with a failure status and `msg` = code
        Delay,   // the normal answer, delayMs later
        Http500, // HTTP status 500 with `body`
        NotJson, // HTTP status 200 with `body`, which is not JSON
        Drop,    // the connection closed without a reply
        Hold,    // the normal answer, once releaseHeld has been called for the word
    };
    Kind kind = Kind::Refuse;
    int code = 0;
    int delayMs = 0;
    std::string body;

    static Fault refuse(int code);
    static Fault delay(int delayMs);
    static Fault http500(std::string body = "Internal Server Error");
    static Fault notJson(std::string body = "<html><body>busy</body></html>");
    static Fault drop();
    static Fault hold();
};

inline constexpr int kForever = -1;

struct ReceivedRequest {
    Listener listener = Listener::Game;
    std::string word;
    std::string rawBody; // empty when the body alone was over the log's budget
    std::string contentType;
    Json data; // the decoded `data` object; null when the body did not decode (or was not kept)
    std::size_t bodyBytes = 0; // the body's size as it arrived
};

struct LoginKeys {
    std::int64_t userId = 0;
    std::string token;
};

// The local game server: answers the client's request words at
// /velmora/API/<word> on the game port and "getServerList" on the directory
// port. Each word's answer lives in its own file under src/words/.
class DevServer {
public:
    struct Ports {
        int game = 0;
        int directory = 0;
    };

    static constexpr std::size_t kMaxPayloadBytes = std::size_t{16} * 1024 * 1024;
    static constexpr std::size_t kMaxRecordedRequests = 4096;
    // The request log keeps at most this many bytes of bodies (the oldest go first);
    // a request larger than that is logged without its body.
    static constexpr std::size_t kMaxRecordedBytes = std::size_t{32} * 1024 * 1024;
    // Connections served at the same time; more wait for a free thread.
    static constexpr std::size_t kMaxConnectionThreads = 512;

    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Loads the state file, binds both listeners and serves them on background
    // threads. Throws std::runtime_error when a port cannot be bound. Once per object.
    Ports start();
    void stop();

    Ports ports() const;
    const DevServerOptions& options() const;
    // The dragon-boss grant rule, changeable while the server runs (tests).
    int bailongEvery() const;
    void setBailongEvery(int n);
    // The host clients should dial: the bind host, or loopback for a wildcard bind.
    std::string advertisedHost() const;

    void registerWord(const std::string& word, Handler handler, bool needsLoginKeys,
                      Listener listener = Listener::Game);

    // Test helper until the login words exist: a new account with a live session.
    std::optional<LoginKeys> createAccount(const std::string& name, const std::string& password);
    // The state is saved in the background after the requests that change it; this
    // returns once everything changed so far is in the state file (tests, shutdown).
    void flushState();

    // Test helper: changes an account's state under the server's lock (false when no account has the id).
    bool updateAccount(std::int64_t userId, const std::function<void(Account& account)>& change);

    // The next `times` requests of `word` (all of them with kForever) misbehave.
    // Faults scripted for the same word queue up behind each other.
    void scriptFault(const std::string& word, Fault fault, int times = kForever);
    void clearFaults();
    // Lets one held request of the word be answered (now, or when it comes).
    void releaseHeld(const std::string& word);
    // Requests of the word waiting in a Hold fault.
    int heldCount(const std::string& word) const;

    // The latest requests (at most kMaxRecordedRequests and kMaxRecordedBytes of
    // bodies), oldest first; none unless options.recordRequests.
    std::vector<ReceivedRequest> receivedRequests() const;
    void clearReceivedRequests();

    ServerClock& clock();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
