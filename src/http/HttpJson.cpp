/*
 * Builds the form-encoded JSON body of a request, posts it and judges what comes back. Sending
 * stamps each request with the current session number, and handleHttpCompletion compares that
 * stamp before anything else, so ending the session silences whatever is still out. A completion
 * then goes one of two ways: a transport failure, which leads to the forced logout unless the
 * request's own handler takes it, or a decoded object for the callback. The API root, the login
 * key source and the session number are shared by all requests.
 */
#include "http/HttpJson.h"

#include <array>
#include <utility>

#include "BuildSettings.h"
#include "GameGlobal.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UrlEncode.h"
#include "http/HttpApi.h"
#include "http/HttpTip.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "util/ValueFunctions.h"

namespace {

// Empty means no game server has been chosen, which sendFinlaHttpJson treats as a transport
// failure.
std::optional<std::string> sHttpUrl;
std::function<std::optional<LoginKeys>()> g_loginKeysSource;
// Starts at 1 and only goes up, so a pending request left at the default session 0 never matches
// and is dropped.
std::uint64_t g_sessionNumber = 1;
std::uint64_t g_unsentRequests = 0;

constexpr std::array<std::string_view, 4> kSecretKeys = {"pwd", "token", "session", "sid"};

// Compact output. The replace handler swaps invalid UTF-8 for the replacement character; the
// library's default would throw from inside a send or a log line.
std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Bracket depth of JSON text outside strings; stops counting once past the limit.
bool nestsWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Counts first, then compares: with a limit of 256, the 256th open bracket passes and
            // the 257th returns false.
            if (++depth > limit) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The depth test above keeps a stray closing bracket from wrapping the unsigned count;
            // malformed text is left for the parser to refuse.
            --depth;
        }
    }
    return true;
}

int platformType() {
    return g_nativeplatform ? g_nativeplatform->getPlatformType() : BuildSettings::platform();
}

void transportFailure(const HttpPendingRequest& request, const std::string& why) {
    const std::string& word = request.word;
    engine::debugLog("http: %s failed: %s", word.c_str(), why.c_str());
    // A handler that answers true ends the matter here: the login flags below stay as they are and
    // no logout follows.
    if (request.onTransportFailure && request.onTransportFailure()) return;
    switch (platformType()) {
    case g_n_platform::KT_PLATFORM_MI:
        g_b_mi_login_wait = false;
        g_b_mi_login_ok = false;
        break;
    case g_n_platform::KT_PLATFORM_UC:
        g_n_uc_login_ok = false;
        break;
    default:
        break;
    }
    httpLogicGameError(std::string(kHttpConnectFailedMessage));
}

// Works on a copy. Null fields quietly become an empty object, while an array or a scalar is
// reported and then replaced by an empty object, so the request still goes out.
Json requestFields(const Json& fields, bool withLoginKeys) {
    Json body = fields.is_object() ? fields : Json::object();
    if (!fields.is_null() && !fields.is_object())
        engine::reportError("a request's fields must be an object, got " + std::string(fields.type_name()));
    if (withLoginKeys) {
        std::optional<LoginKeys> keys = getLoginKeys();
        if (keys) {
            // Written after the caller's fields are copied, so the player's own keys replace any
            // userId or token the caller supplied.
            body["userId"] = keys->userId;
            body["token"] = keys->token;
        } else {
            // No player record yet: whatever the caller put there is not a login key.
            body.erase("userId");
            body.erase("token");
        }
    }
    // Set last, so a `v` among the caller's fields cannot override the game's version.
    body["v"] = std::string(g_version);
    return body;
}

} // namespace

// The request word is appended directly to this text, so it has to end with a slash, as the two
// roots built in this file do.
void setHttpUrl(const std::string& url) {
    sHttpUrl = url;
}

void setIpAndPort(const std::string& address, int port) {
    sHttpUrl = "http://" + address + ":" + std::to_string(port) + "/velmora/API/";
}

std::optional<std::string> getHttpUrl() {
    return sHttpUrl;
}

void clearHttpUrl() {
    sHttpUrl.reset();
}

std::string getDirectoryUrl() {
    std::string server = BuildSettings::directoryServer();
    const std::size_t bracket = server.rfind(']');
    const std::size_t colon = server.rfind(':');
    // A colon counts as a port separator only after the last closing bracket. "host" gets :8888,
    // "host:9000" stays as it is, and a bracketed IPv6 address without a port gets :8888 although
    // it contains colons.
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (!hasPort) server += ":8888";
    return "http://" + server + "/velmora/API/";
}

void setLoginKeysSource(std::function<std::optional<LoginKeys>()> source) {
    g_loginKeysSource = std::move(source);
}

std::optional<LoginKeys> getLoginKeys() {
    // Asked anew for every request that wants login keys, so nothing here goes stale when the
    // player changes.
    return g_loginKeysSource ? g_loginKeysSource() : UserData::getInstance().getLoginKeys();
}

std::uint64_t currentSessionNumber() {
    return g_sessionNumber;
}
void endSession() {
    ++g_sessionNumber;
}

std::string httpRequestBody(const Json& fields, bool withLoginKeys) {
    return "data=" + engine::formEncode(dumpJson(requestFields(fields, withLoginKeys)));
}

// Recurses through arrays and objects and returns other values unchanged. A secret key hides its
// whole value, whatever its type: {"user":{"pwd":"x"}} becomes {"user":{"pwd":"***"}}. Key names
// must match exactly, including case.
Json maskHttpSecrets(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value)
            out.push_back(maskHttpSecrets(item));
        return out;
    }
    if (!value.is_object()) return value;
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool secret = false;
        for (std::string_view key : kSecretKeys)
            secret = secret || it.key() == key;
        out[it.key()] = secret ? Json("***") : maskHttpSecrets(it.value());
    }
    return out;
}

void sendHttpJson(int apiId, const Json& fields, HttpCallback callback) {
    sendFinlaHttpJson(apiId, fields, std::move(callback), true, false);
}

namespace {
HttpRequestInterceptor& requestInterceptor() {
    static HttpRequestInterceptor interceptor;
    return interceptor;
}
} // namespace

void setHttpRequestInterceptor(HttpRequestInterceptor interceptor) {
    requestInterceptor() = std::move(interceptor);
}

// An unknown id is only reported: neither the callback nor the failure handler runs. Otherwise
// exactly one of three paths takes the pending request: the interceptor, the scheduled failure or
// the post.
void sendFinlaHttpJson(int apiId, const Json& fields, HttpCallback callback, bool withLoginKeys, bool toDirectory,
                       HttpTransportFailure onTransportFailure) {
    const std::string word(getHttpApiWord(apiId));
    if (word.empty()) {
        engine::reportError("no request has the id " + std::to_string(apiId));
        return;
    }
    const Json body = requestFields(fields, withLoginKeys);
    if (isDebug) engine::logLine("http: " + word + " data=" + dumpJson(maskHttpSecrets(body)));

    HttpPendingRequest pending{word, g_sessionNumber, std::move(callback), std::move(onTransportFailure)};
    // Checked before the API root, so an intercepted request works with no server chosen.
    if (requestInterceptor()) {
        requestInterceptor()(std::move(pending), body);
        return;
    }
    std::optional<std::string> root = toDirectory ? std::optional<std::string>(getDirectoryUrl()) : sHttpUrl;
    if (!root) {
        // No game server chosen yet: nothing can be sent, and the player goes back
        // to the title, where a server is chosen. Like any other failure it
        // arrives after the call, never inside it.
        engine::reportError("\"" + word + "\" asked for before a game server was chosen");
        engine::Director::getInstance().getScheduler().schedule(
            [pending](float) {
                // finished is false, so this takes the transport failure path. When several such
                // requests wait, the first forced logout ends the session and the remaining ones
                // are dropped by the session check.
                handleHttpCompletion(pending, engine::HttpResponse{false, 0, "", "no API root"});
            },
            nullptr, 0.0f, 0, 0.0f, false, "http-unsent-" + std::to_string(++g_unsentRequests));
        return;
    }
    engine::HttpClient::getInstance().post(
        *root + word, "data=" + engine::formEncode(dumpJson(body)),
        [pending = std::move(pending)](engine::HttpResponse response) { handleHttpCompletion(pending, response); });
}

void handleHttpCompletion(const HttpPendingRequest& request, const engine::HttpResponse& response) {
    // Must come before the failure checks: a late error from an old session would otherwise force
    // a logout on the player who has logged in since.
    if (request.session != g_sessionNumber) {
        engine::debugLog("http: %s answered after its session ended; dropped", request.word.c_str());
        return;
    }
    if (!response.finished) return transportFailure(request, response.error);
    if (response.status != 200) return transportFailure(request, "HTTP status " + std::to_string(response.status));
    if (!nestsWithin(response.body, kMaxHttpReplyDepth))
        return transportFailure(request, "the reply nests deeper than " + std::to_string(kMaxHttpReplyDepth));
    std::optional<Json> reply = engine::parseJson(response.body);
    if (!reply || !reply->is_object()) return transportFailure(request, "the reply is not a JSON object");

    if (isDebug) {
        engine::logLine("http: " + request.word + " reply:");
        print_debug_table(maskHttpSecrets(*reply));
    }
    const Json* status = jsonMember(*reply, "status");
    // A reply without `status` counts as success. 200 and 200.0 both pass, but the text "200" does
    // not, since only numbers are compared.
    const bool ok = !status || (status->is_number() && status->get<double>() == 200.0);
    // The reply is a local of this function, so a callback that needs it later has to copy it.
    if (request.callback) request.callback(ok, *reply);
}
