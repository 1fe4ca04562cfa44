#include "platform/ChannelLoginState.h"

bool g_b_mi_login_ok = false;
bool g_b_mi_login_wait = true;
bool g_n_uc_login_ok = false;
