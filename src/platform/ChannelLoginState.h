#pragma once
// What the channel SDKs' callbacks leave for the global tick: each callback only
// stores its values and raises a flag, and the tick's poll acts on the flags.
// The HTTP client clears the login flags when a request cannot reach the
// server, so that the next title starts the channel login afresh.
#include <string>

// --- Mi ---
extern bool g_b_mi_callback_login;  // a login result waits to be handled
extern int g_n_mi_code_code;        // the last result code
extern std::string g_s_mi_code_uid; // the Mi user id, as text
extern std::string g_s_mi_code_session_id;
extern bool g_b_mi_login_ok;   // the SDK login succeeded
extern bool g_b_mi_login_wait; // an SDK login is under way

// --- UC ---
extern bool g_b_uc_callback_init; // the SDK's start-up result waits
extern int g_n_uc_code_init;
extern bool g_b_uc_callback_login; // a login result waits
extern int g_n_uc_code_login;
extern std::string g_s_uc_sid;
extern bool g_n_uc_login_ok; // the SDK login succeeded
extern bool g_b_uc_callback_exit;
extern bool g_b_uc_callback_logout;

// Every flag and value as a fresh process has them (start-up calls it).
void resetChannelLoginState();
