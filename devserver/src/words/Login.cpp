// The words that get a player in, and the heartbeat that keeps a session fresh.
//
// Accounts of the account login are named by the player ("register", "login").
// Channel accounts are named by the channel's account id: "mi_<uid>" for the
// Mi channel (made at its first "miLogin": the SDK has vouched for the player)
// and "uc_<account id>" for UC (made by the UC form of "register"). The names
// hold a "_", which the account login's names may not, so the two never meet.
// Every login issues a new token: a session elsewhere then gets 4004.
#include <random>
#include <string>

#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"
#include "devserver/Sha256.h"

namespace devserver {
namespace {

// Codes of the client's message table.
constexpr int kCodeNoSuchUser = 4006;    // "此用户名不存在"
constexpr int kCodeWrongPassword = 4007; // "密码错误，请重新输入"
constexpr int kCodeBadNameFormat = 4009; // "用户名或密码格式不对,由4~8位英文或者数字组成"
constexpr int kCodeNoSuchNick = 4010;    // "此昵称不存在": an empty nickname
constexpr int kCodeNameTaken = 4011;     // "此用户名已存在"
constexpr int kCodeNickTaken = 4013;     // "此昵称已存在"

constexpr std::size_t kMinNameLength = 4;
constexpr std::size_t kMaxNameLength = 8;
constexpr std::int64_t kFirstUcAccountId = 100000;

std::optional<std::string> textField(const Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool wellFormed(const std::string& text) {
    if (text.size() < kMinNameLength || text.size() > kMaxNameLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool nickTaken(AccountStore& accounts, const std::string& nick) {
    for (Account* a : accounts.all()) {
        auto it = a->player.find("nick");
        if (a->player.is_object() && it != a->player.end() && it->is_string() && it->get<std::string>() == nick)
            return true;
    }
    return false;
}

bool isUcForm(const Json& data) {
    return intField(data, "ucflag").value_or(0) == 1;
}

std::string ucAccountName(std::int64_t accountId) {
    return "uc_" + std::to_string(accountId);
}

// A channel account has a password nobody knows: it logs in through its channel only.
std::string unusablePassword() {
    std::random_device device;
    return sha256Hex(std::to_string(device()) + std::to_string(device()));
}

Json logIn(RequestContext& c, Account& account) {
    AccountStore::issueToken(account);
    ensureStartingState(c.server, account, c.now, freeNickname(c.accounts));
    return loginReply(c.server, account, c.now);
}

Json registerWord(RequestContext& c) {
    const std::optional<std::string> name = textField(c.data, "name");
    if (isUcForm(c.data)) {
        const std::optional<std::int64_t> accountId = intField(c.data, "userId");
        const std::optional<std::string> nick = textField(c.data, "nick");
        if (!accountId || !name || *name != ucAccountName(*accountId) || !nick || nick->size() > kMaxNickBytes)
            return errorReply(kCodeMalformedRequest);
        if (nick->empty()) return errorReply(kCodeNoSuchNick);
        if (nickTaken(c.accounts, *nick)) return errorReply(kCodeNickTaken);
        Account* account = c.accounts.create(*name, unusablePassword());
        if (!account) return errorReply(kCodeNameTaken);
        ensureStartingState(c.server, *account, c.now, *nick);
        return Json::object();
    }
    const std::optional<std::string> pwd = textField(c.data, "pwd");
    if (!name || !pwd) return errorReply(kCodeMalformedRequest);
    if (!wellFormed(*name) || !wellFormed(*pwd)) return errorReply(kCodeBadNameFormat);
    Account* account = c.accounts.create(*name, *pwd);
    if (!account) return errorReply(kCodeNameTaken);
    ensureStartingState(c.server, *account, c.now, freeNickname(c.accounts));
    return Json::object();
}

Json loginWord(RequestContext& c) {
    const std::optional<std::string> name = textField(c.data, "name");
    if (isUcForm(c.data)) {
        const std::optional<std::int64_t> accountId = intField(c.data, "userId");
        if (!accountId) return errorReply(kCodeMalformedRequest);
        Account* account = c.accounts.findByName(ucAccountName(*accountId));
        if (!account) return errorReply(kCodeNoSuchUser);
        return logIn(c, *account);
    }
    const std::optional<std::string> pwd = textField(c.data, "pwd");
    if (!name || !pwd) return errorReply(kCodeMalformedRequest);
    Account* account = c.accounts.findByName(*name);
    if (!account || name->find('_') != std::string::npos) return errorReply(kCodeNoSuchUser);
    if (!AccountStore::passwordMatches(*account, *pwd)) return errorReply(kCodeWrongPassword);
    return logIn(c, *account);
}

Json miLoginWord(RequestContext& c) {
    const std::optional<std::int64_t> uid = intField(c.data, "miUid");
    const std::optional<std::string> session = textField(c.data, "session");
    if (!uid || *uid <= 0 || !session || session->empty()) return errorReply(kCodeMalformedRequest);
    const std::string name = "mi_" + std::to_string(*uid);
    Account* account = c.accounts.findByName(name);
    if (!account) account = c.accounts.create(name, unusablePassword());
    if (!account) return errorReply(kCodeHandlerFailed);
    return logIn(c, *account);
}

// The UC SDK's session id stands for one UC account; here the account id is drawn from it.
Json ucEntryWord(RequestContext& c) {
    const std::optional<std::string> sid = textField(c.data, "sid");
    if (!sid || sid->empty()) return errorReply(kCodeMalformedRequest);
    const auto digest = sha256(*sid);
    std::int64_t accountId = 0;
    for (int i = 0; i < 4; ++i)
        accountId = accountId * 256 + digest[static_cast<std::size_t>(i)];
    accountId = kFirstUcAccountId + accountId % 900000;
    const std::string name = ucAccountName(accountId);
    Account* account = c.accounts.findByName(name);
    std::string nick;
    if (account) {
        auto it = account->player.find("nick");
        nick = account->player.is_object() && it != account->player.end() && it->is_string() ? it->get<std::string>()
                                                                                             : name;
    } else {
        nick = freeNickname(c.accounts);
    }
    return Json{{"isRegistered", account != nullptr}, {"accountId", accountId}, {"name", name}, {"nick", nick}};
}

} // namespace

void registerLoginWords(DevServer& server) {
    server.registerWord("register", registerWord, false);
    server.registerWord("login", loginWord, false);
    server.registerWord("miLogin", miLoginWord, false);
    server.registerWord("ucEntry", ucEntryWord, false);
    server.registerWord(
        "genNick",
        [](RequestContext& c) {
            return Json{{"nick", freeNickname(c.accounts)}};
        },
        false);
    server.registerWord(
        "heartbeat", [](RequestContext& c) { return heartbeatReply(c.server, *c.account, c.now); }, true);
}

} // namespace devserver
