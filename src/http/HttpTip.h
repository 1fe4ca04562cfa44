#pragma once
// The server's error codes as the player reads them, and the forced logout:
// the one way the game drops the player's data and goes back to the title.
#include <string>
#include <string_view>

#include "engine/Json.h"

struct HttpErrorCode {
    int code;
    std::string_view message;
    bool logout; // the code ends the session instead of showing a toast
};
// The entry of a code, or nullptr for a code the table does not list.
const HttpErrorCode* findHttpErrorCode(long long code);

// The message of a failed request, given the reply's `msg` (nullptr when it
// had none): nothing for none or null; a number, or a text of digits, shows its
// message (or logs out, for the two logout codes) or else its digits; any other
// text shows as it is.
void setHttpTip(const engine::Json* code);
void setHttpTip(const engine::Json& code);

// The forced logout: the message as a toast for 2 s, the player's data dropped
// at once, and a new title 2 s later, whatever scene is up by then.
void httpLogicGameError(const std::string& message);

inline constexpr std::string_view kHttpConnectFailedMessage = "连接服务器失败。";
inline constexpr float kForcedLogoutTitleDelay = 2.0f;
