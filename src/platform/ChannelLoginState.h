#pragma once
// The channel logins' flags that the HTTP client clears when a request cannot
// reach the server, so that the next title starts the channel login afresh.
// The channel bridges keep the rest of their state beside these.

// Mi: the SDK login succeeded; an SDK login is under way.
extern bool g_b_mi_login_ok;
extern bool g_b_mi_login_wait;
// UC: the SDK login succeeded.
extern bool g_n_uc_login_ok;
