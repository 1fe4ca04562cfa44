#pragma once
// The game's one way to talk to its servers: a POST whose body is
// "data=" + the request's JSON object (form-encoded), a JSON object back, and
// one callback per request. Nothing is queued, retried or cancelled; every
// completion runs on the engine's thread from the director's poll.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/HttpClient.h"
#include "engine/Json.h"

// ok is false when the reply carries a `status` other than 200; the reply is
// the decoded object either way. Not called at all for a transport failure.
using HttpCallback = std::function<void(bool ok, const engine::Json& reply)>;
// Takes a transport failure over from the forced logout: answers true when it
// has dealt with the failure, false to let the forced logout run after all.
using HttpTransportFailure = std::function<bool()>;

// A request with the login keys. fields may be null (no fields of its own).
void sendHttpJson(int apiId, const engine::Json& fields = nullptr, HttpCallback callback = nullptr);
// The general form: withLoginKeys adds `userId` and `token` of the player
// record; toDirectory sends to the directory server instead of the game server.
// The caller's fields are copied, never changed.
void sendFinlaHttpJson(int apiId, const engine::Json& fields, HttpCallback callback, bool withLoginKeys,
                       bool toDirectory, HttpTransportFailure onTransportFailure = nullptr);

// The API root of the chosen game server, kept across logouts.
void setHttpUrl(const std::string& url);
void setIpAndPort(const std::string& address, int port);
std::optional<std::string> getHttpUrl();
// No API root, as at the start of a run (start-up calls it).
void clearHttpUrl();
// "http://" + the directory server setting (port 8888 when it names none) + "/velmora/API/".
std::string getDirectoryUrl();

// Where the login keys come from: the player record (UserData), unless a source
// has been set (tests set their own); setting none puts the record back. When
// the source has none, a request with login keys goes without them.
struct LoginKeys {
    long long userId = 0;
    std::string token;
};
void setLoginKeysSource(std::function<std::optional<LoginKeys>()> source);
std::optional<LoginKeys> getLoginKeys();

// Every request carries the session current when it was sent; a logout ends
// the session, and a completion from an ended session is dropped unseen.
std::uint64_t currentSessionNumber();
void endSession();

// The body a request would send: "data=" + the form-encoded JSON text of a
// copy of fields with the login keys (when asked) and `v`.
std::string httpRequestBody(const engine::Json& fields, bool withLoginKeys);
// A copy in which the values of `pwd`, `token`, `session` and `sid`, at any
// depth, are masked, for the debug log.
engine::Json maskHttpSecrets(const engine::Json& value);

// What a sent request waits with.
struct HttpPendingRequest {
    std::string word;
    std::uint64_t session = 0;
    HttpCallback callback;
    HttpTransportFailure onTransportFailure = nullptr;
};
// The completion of one request: drops it when its session has ended, turns a
// failed transfer, an HTTP status other than 200 or a text that is not a JSON
// object into the forced logout, else calls back with (ok, reply).
void handleHttpCompletion(const HttpPendingRequest& request, const engine::HttpResponse& response);

// For fuzz targets and tests that answer requests themselves: while set, every request is handed here (with
// the body it would send) instead of going out; its completion is whatever handleHttpCompletion is given.
using HttpRequestInterceptor = std::function<void(HttpPendingRequest request, const engine::Json& body)>;
void setHttpRequestInterceptor(HttpRequestInterceptor interceptor);

// Replies nested deeper than this are refused before parsing: copying or
// printing such a tree recurses once per level.
inline constexpr std::size_t kMaxHttpReplyDepth = 256;
