/*
 * Defines the storage for the channel login state and the one function that returns it to its
 * starting values. Each value is written twice, in its definition and in the reset, so the two
 * have to change together.
 */
#include "platform/ChannelLoginState.h"

bool g_b_mi_callback_login = false;
// -1 means no result yet; the polls take 0 as success.
int g_n_mi_code_code = -1;
std::string g_s_mi_code_uid = "0";
std::string g_s_mi_code_session_id;
bool g_b_mi_login_ok = false;
bool g_b_mi_login_wait = true;

bool g_b_uc_callback_init = false;
int g_n_uc_code_init = -1;
bool g_b_uc_callback_login = false;
int g_n_uc_code_login = -1;
std::string g_s_uc_sid;
bool g_n_uc_login_ok = false;
bool g_b_uc_callback_exit = false;
bool g_b_uc_callback_logout = false;

void resetChannelLoginState() {
    g_b_mi_callback_login = false;
    g_n_mi_code_code = -1;
    g_s_mi_code_uid = "0";
    g_s_mi_code_session_id.clear();
    g_b_mi_login_ok = false;
    g_b_mi_login_wait = true;
    g_b_uc_callback_init = false;
    g_n_uc_code_init = -1;
    g_b_uc_callback_login = false;
    g_n_uc_code_login = -1;
    g_s_uc_sid.clear();
    g_n_uc_login_ok = false;
    g_b_uc_callback_exit = false;
    g_b_uc_callback_logout = false;
}
