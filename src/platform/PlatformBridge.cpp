/*
 * Links the channel SDKs to the game's login flow. The callbacks only store a result and raise a
 * flag; updatePlatform, called repeatedly, picks the poll for the build's channel, which lowers
 * the flag and acts on the result by refreshing the server list, showing a message or asking for a
 * login. The remaining functions serve UC: one exchanges the session id for an account through the
 * HTTP API, the others report the chosen zone and role to the SDK.
 */
#include "platform/PlatformBridge.h"

#include "GameGlobal.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Log.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "ui/Login.h"
#include "ui/SelectServer.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

// Without a platform object the build counts as the default one, so updatePlatform and
// loadPlatformLogin do nothing.
int platformType() {
    return g_nativeplatform ? g_nativeplatform->getPlatformType() : g_n_platform::KT_PLATFORM_DEFAULT;
}

void toast(std::string_view text) {
    if (g_dialogtip) g_dialogtip->setShow(std::string(text));
}

} // namespace

void setMiLoginCallBack(int code, const std::string& uid, const std::string& sessionId) {
    g_n_mi_code_code = code;
    g_s_mi_code_uid = uid;
    g_s_mi_code_session_id = sessionId;
    // Raised after the values are stored, since the poll reads them once it sees the flag. A
    // second result before the next poll overwrites the first.
    g_b_mi_callback_login = true;
}

void setUCInitCallBack(int code) {
    g_n_uc_code_init = code;
    g_b_uc_callback_init = true;
}

void setUCLoginCallBack(int code, const std::string& sid) {
    // After a successful login further results are dropped, so a late failure cannot overwrite the
    // session id. Logout clears this flag, and results are accepted again.
    if (g_n_uc_login_ok) return;
    g_n_uc_code_login = code;
    g_s_uc_sid = sid;
    if (code == 0) g_n_uc_login_ok = true;
    g_b_uc_callback_login = true;
}

void setUCExitCallBack() {
    g_b_uc_callback_exit = true;
}

void setUCLogoutCallBack() {
    g_b_uc_callback_logout = true;
}

void updatePlatform() {
    switch (platformType()) {
    case g_n_platform::KT_PLATFORM_UC:
        updatePlatfromUC();
        break;
    case g_n_platform::KT_PLATFORM_MI:
        updatePlatfromMI();
        break;
    default:
        break;
    }
}

void updatePlatfromMI() {
    if (!g_b_mi_callback_login) return;
    // Lowered before the result is handled, so one callback is acted on once.
    g_b_mi_callback_login = false;
    switch (g_n_mi_code_code) {
    case 0:
        g_b_mi_login_ok = true;
        flushUIServerList();
        break;
    case kMiLoginCancelled:
        g_b_mi_login_wait = false;
        break;
    case kMiLoginInProgress:
        // The wait flag stays as it is, because the earlier login is still running; cancellation
        // and other failures clear it.
        toast(" 登录操作正在进行中 。");
        break;
    default:
        g_b_mi_login_wait = false;
        setHttpTip(Json("小米登陆失败：" + std::to_string(g_n_mi_code_code)));
        break;
    }
}

void updatePlatfromUC() {
    if (g_b_uc_callback_init) {
        g_b_uc_callback_init = false;
        // Login is requested only after start-up reports 0.
        if (g_n_uc_code_init == 0 && g_nativeplatform) g_nativeplatform->setUCLogin();
    }
    if (g_b_uc_callback_login) {
        g_b_uc_callback_login = false;
        if (g_n_uc_code_login == 0 || g_n_uc_login_ok)
            flushUIServerList();
        else if (g_n_uc_code_login != kUcLoginCancelled)
            toast(kConnectFailedMessage);
    }
    if (g_b_uc_callback_exit) g_b_uc_callback_exit = false;
    if (g_b_uc_callback_logout) {
        g_b_uc_callback_logout = false;
        // Without this, setUCLoginCallBack would ignore the next login.
        g_n_uc_login_ok = false;
        g_s_uc_sid.clear();
        httpLogicGameError(std::string(kConnectFailedMessage));
    }
}

void loadPlatformLogin() {
    if (platformType() == g_n_platform::KT_PLATFORM_UC) handlePlatformLogin();
}

std::string ucRoleReportText(const Json& roleId, const std::string& roleName, long long roleLevel) {
    const Json report{{"roleId", roleId},
                      {"roleName", roleName},
                      {"roleLevel", roleLevel},
                      {"zoneId", s_select_zone_id},
                      {"zoneName", s_select_zone_name}};
    // Invalid UTF-8 in a name is replaced; the default handler would throw. The indent of -1 keeps
    // the text on one line.
    return report.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void setHttpUCEntry(const engine::ui::WidgetPtr& enterBox, const engine::ui::WidgetPtr& enterButton) {
    // The reply may arrive after the screen is gone, so the callback holds the widgets weakly and
    // locks them when it runs.
    std::weak_ptr<engine::ui::Widget> weakBox = enterBox;
    std::weak_ptr<engine::ui::Widget> weakButton = enterButton;
    sendFinlaHttpJson(
        g_enum_http_api_id::UCENTRY, Json{{"sid", g_s_uc_sid}},
        [weakBox, weakButton](bool ok, const Json& reply) {
            if (!ok) {
                if (auto box = weakBox.lock()) box->setVisible(true);
                toast(kConnectFailedMessage);
                return;
            }
            const long long accountId = initJsonField<long long>(reply, "accountId", 0);
            const std::string name = initJsonField(reply, "name", "");
            const std::string nick = initJsonField(reply, "nick", "");
            // A reply that does not say counts as registered.
            if (!initJsonField<bool>(reply, "isRegistered", true))
                setUCRegister(accountId, name, nick, weakBox.lock());
            else
                setUCLogin(accountId, name, nick, weakBox.lock());
            if (auto button = weakButton.lock()) resetButtonTouchTime(button.get());
        },
        false, false);
}

void handlePlatformLogin() {
    if (!g_nativeplatform) return;
    const UserData& player = UserData::getInstance();
    const Json& id = player.getUserId();
    // Calling dump on a string would keep its quotes, so text is taken directly; a number 17
    // becomes "17". The report below gets the id with its JSON type unchanged.
    const std::string idText = id.is_string() ? id.get<std::string>() : id.dump();
    g_nativeplatform->setUCNotifyZone(s_select_zone_name, idText, player.getUserName());
    g_nativeplatform->setUCSubmitExtendData(ucRoleReportText(id, player.getUserName(), player.getUserLevel()));
}
