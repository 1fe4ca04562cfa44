// The claim words: a daily task's reward, an achievement's reward and the next
// link of its chain, a mail read or its attachments taken, a redeem code. Each
// checks that what is claimed belongs to the account, is due and has not been
// claimed, grants the reward into the account's state and answers as the
// client expects; a refusal carries the code of the client's message table.
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace devserver {
namespace {

// Daily tasks.
constexpr int kCodeTaskNotFinished = 9003;  // "每日任务错误 "
constexpr int kCodeTaskClaimed = 9004;      // "该任务已经领取"
constexpr int kCodeNoSuchTask = 9005;       // "该任务不存在"
constexpr int kCodeMealOutOfWindow = 9006;  // "该任务不在时间范围内"
constexpr std::int64_t kMealKind = 1;
// Achievements.
constexpr int kCodeNoSuchAchievement = 11000;   // "次成就不存在"
constexpr int kCodeAchievementClaimed = 11002;  // "此成就奖励已领取"
constexpr int kCodeAchievementUnfinished = 11003; // "此成就尚未完成"
constexpr int kCodeAchievementNotOpen = 11004;  // "此成就尚未开始"
// Mails.
constexpr int kCodeNoSuchMail = 6002;      // "邮件不存在"
constexpr int kCodeMailClaimed = 6330;     // "奖励已领取"
constexpr int kCodeMailWithoutAnnex = 6331; // "邮件类型错误"
// Redeem codes.
constexpr int kCodeBadRedeemCode = 9000;   // "兑换码错误或者已使用"
constexpr int kCodeNoRedeemCode = 9001;    // "兑换码字段不存在"
constexpr int kCodeRedeemKindUsed = 9002;  // "您已经使用过该类型的兑换码"

// Achievement kinds whose goal is a state of the account rather than a count.
constexpr std::int64_t kAchLevel = 1, kAchHeroCount = 2, kAchRisingStar = 4, kAchNormal = 5, kAchElite = 6;

// Gives callers something they can loop over whatever the value's type: a non-array yields one
// shared empty array. The result refers to the argument itself, so a temporary passed in must
// outlive the use of the result.
const Json& arrayOr(const Json& value) {
    static const Json empty = Json::array();
    return value.is_array() ? value : empty;
}

// A missing key is created by operator[] as null and then becomes an array; a value of another
// type is replaced too, so the caller can push at once.
Json& arrayMember(Json& object, const char* key) {
    Json& member = object[key];
    if (!member.is_array()) member = Json::array();
    return member;
}

// Compares by JSON equality, so the number 5 does not match the string "5". A list that is missing
// or not an array counts as empty.
bool listHas(const Json& list, const Json& value) {
    const Json& items = arrayOr(list);
    return std::find(items.begin(), items.end(), value) != items.end();
}

// --- daily tasks ---

Json getDailyAward(RequestContext& c) {
    const std::optional<std::int64_t> taskId = intField(c.data, "taskId");
    Json& player = c.account->player;
    const Json* row = nullptr;
    // Only the rows that dailyTaskRows gives for this player are searched, so a task outside them
    // is refused as nonexistent, as is a request without a usable taskId.
    if (taskId)
        for (const Json* r : dailyTaskRows(c.server, player))
            if (numOr(*r, "id", 0) == *taskId) row = r;
    if (!row) return errorReply(kCodeNoSuchTask);
    if (taskClaimedToday(player, *taskId, c.now)) return errorReply(kCodeTaskClaimed);
    // A meal task is due by the clock alone and its progress is not read. Other tasks compare
    // today's progress with the row's sum, which counts as 1 when absent.
    if (numOr(*row, "type", 0) == kMealKind) {
        if (!insideMealWindow(row->value("window", Json()), c.now)) return errorReply(kCodeMealOutOfWindow);
    } else if (taskProgress(player, *taskId, c.now) < numOr(*row, "sum", 1)) {
        return errorReply(kCodeTaskNotFinished);
    }
    const Json reward = row->value("reward", Json::object());
    // No refusal comes after this point, so the reward and the claim mark below are applied
    // together.
    grantReward(c.server, player, numOr(reward, "gold", 0), numOr(reward, "money", 0), numOr(reward, "exp", 0),
                numOr(reward, "stamina", 0), reward.value("prop", Json::array()));
    markTaskClaimed(player, *taskId, c.now);
    return Json::object();
}

// --- achievements ---

// The table's rows of the kind, in table order: a kind's chain.
std::vector<const Json*> chainOf(const Json& table, std::int64_t kind) {
    // Rows with an id of 0 or less are left out, since 0 stands for "no next link" in the reply.
    // The pointers lead into the table itself, which lets the caller find a row by its address.
    std::vector<const Json*> rows;
    for (const Json& row : arrayOr(table))
        if (numOr(row, "type", 0) == kind && numOr(row, "id", 0) > 0) rows.push_back(&row);
    return rows;
}

// The progress argument counts only for the kinds that reach the default branch; the four named
// kinds are judged from the account as it is now. A row without conditions_1 has a target of 1.
bool achievementFinished(const Json& row, const Json& player, std::int64_t progress) {
    const std::int64_t target = numOr(row, "conditions_1", 1);
    switch (numOr(row, "type", 0)) {
    case kAchLevel:
        return numOr(player, "level", 1) >= target;
    case kAchHeroCount: {
        // The heros object is keyed by hero id, so its size is the number of heroes owned; an
        // account without one owns 0.
        auto heros = player.find("heros");
        const std::int64_t owned = heros != player.end() && heros->is_object() ? std::int64_t(heros->size()) : 0;
        return owned >= target;
    }
    case kAchNormal:
        return numOr(player, "top_battle", 0) >= target;
    case kAchElite:
        return numOr(player, "top_extra", 0) >= target;
    default:
        return progress >= target;
    }
}

Json getAchievementAward(RequestContext& c) {
    const std::optional<std::int64_t> id = intField(c.data, "id");
    const Json& table = resTable(c.server, "json/achievement_info.json");
    const Json* row = nullptr;
    if (id)
        for (const Json& r : arrayOr(table))
            if (numOr(r, "id", 0) == *id) row = &r;
    if (!row) return errorReply(kCodeNoSuchAchievement);
    Json& player = c.account->player;
    // This test has to come before the one for open entries: a claim erases the open entry, so in
    // the other order a claimed achievement would be answered as not yet open.
    if (listHas(player.value("achievementsClaimed", Json()), *id)) return errorReply(kCodeAchievementClaimed);
    Json& open = objectMember(player, "achievements");
    const std::string key = std::to_string(*id);
    if (!open.contains(key)) return errorReply(kCodeAchievementNotOpen);
    // Read before the entry is erased below, because the next link of a star-up chain starts from
    // this count.
    const std::int64_t progress = numOr(open, key.c_str(), 0);
    if (!achievementFinished(*row, player, progress)) return errorReply(kCodeAchievementUnfinished);

    Json goods = Json::array();
    // A row offers up to three goods; a pair whose id or number is not positive is skipped.
    for (int k = 1; k <= 3; ++k) {
        const std::int64_t good = numOr(*row, ("prop_id_" + std::to_string(k)).c_str(), 0);
        const std::int64_t num = numOr(*row, ("prop_num_" + std::to_string(k)).c_str(), 0);
        if (good > 0 && num > 0) goods.push_back(Json{{"id", good}, {"num", num}});
    }
    grantReward(c.server, player, numOr(*row, "gold", 0), numOr(*row, "money", 0), numOr(*row, "exp", 0), 0, goods);
    // The id moves from the open entries to the claimed list, so a second request for it stops at
    // the claimed test.
    open.erase(key);
    arrayMember(player, "achievementsClaimed").push_back(*id);

    // The next link of the chain opens; the star-up count carries over to it, the other kinds start afresh.
    const std::int64_t kind = numOr(*row, "type", 0);
    const std::vector<const Json*> chain = chainOf(table, kind);
    std::int64_t nextId = 0;
    // Rows are matched by address, which works because chain and row both point into the same
    // table. In a chain of ids 11, 12, 13, claiming 12 gives 13, and claiming 13 leaves nextId at
    // 0.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i] == row) nextId = numOr(*chain[i + 1], "id", 0);
    // A star-up count of 7 opens the next link at 7. For the kinds judged from the account, the
    // stored 0 has no effect on whether the link is finished.
    const std::int64_t nextProgress = nextId != 0 && kind == kAchRisingStar ? progress : 0;
    if (nextId != 0) open[std::to_string(nextId)] = nextProgress;
    return Json{{"achievement_id", nextId}, {"completeNum", nextProgress}};
}

// --- mails ---

Json* mailOf(Json& player, const Json& data) {
    // The pointer returned leads into the account's own mails array, so what a caller writes
    // through it is stored; it holds only until that array changes size.
    const std::optional<std::int64_t> id = intField(data, "emailId");
    if (!id) return nullptr;
    for (Json& mail : arrayMember(player, "mails"))
        if (mail.is_object() && numOr(mail, "id", 0) == *id) return &mail;
    return nullptr;
}

// Marks a mail as read. A claimed mail is answered here as nonexistent, while doEmailAnnex has a
// separate code for it.
Json doCommonEmail(RequestContext& c) {
    Json* mail = mailOf(c.account->player, c.data);
    if (!mail || mail->value("claimed", false)) return errorReply(kCodeNoSuchMail);
    (*mail)["status"] = 1;
    return Json::object();
}

Json doEmailAnnex(RequestContext& c) {
    Json* mail = mailOf(c.account->player, c.data);
    if (!mail) return errorReply(kCodeNoSuchMail);
    if (mail->value("claimed", false)) return errorReply(kCodeMailClaimed);
    const Json goods = mail->value("prop", Json::array());
    const std::int64_t gold = numOr(*mail, "gold", 0);
    const std::int64_t money = numOr(*mail, "money", 0);
    // With no gold, no money and no goods there is nothing to claim, and the refusal leaves the
    // mail's status as it was.
    if (gold <= 0 && money <= 0 && arrayOr(goods).empty()) return errorReply(kCodeMailWithoutAnnex);
    (*mail)["status"] = 1;
    (*mail)["claimed"] = true;
    // The mail pointer leads into the player that the grant changes, so both marks are written
    // first and the pointer is not used afterwards.
    grantReward(c.server, c.account->player, gold, money, 0, 0, goods);
    return Json::object();
}

// --- redeem codes ---

Json redeemACode(RequestContext& c) {
    auto field = c.data.find("redeem_code");
    if (field == c.data.end() || !field->is_string()) return errorReply(kCodeNoRedeemCode);
    // A reference into the request's own data, not a copy; the comparison with the table below is
    // exact, including case.
    const std::string& code = field->get_ref<const std::string&>();
    const Json* entry = nullptr;
    for (const Json& e : arrayOr(resTable(c.server, "server/RedeemCodes.json")))
        if (e.is_object() && e.value("code", std::string()) == code) entry = &e;
    Json& player = c.account->player;
    // Holds two lists, codes and kinds. A code works once per account, and so does a kind: after
    // one code of a kind, a different code of the same kind gets 9002.
    Json& redeemed = objectMember(player, "redeemed");
    if (!entry || listHas(redeemed.value("codes", Json()), code)) return errorReply(kCodeBadRedeemCode);
    const std::string kind = entry->value("kind", std::string());
    if (listHas(redeemed.value("kinds", Json()), kind)) return errorReply(kCodeRedeemKindUsed);

    const Json award = entry->value("award", Json::object());
    Json props = Json::array();
    // Kept in a named variable because arrayOr returns a reference to its argument; a temporary
    // would be gone before the loop ran.
    const Json awarded = award.value("props", Json());
    for (const Json& good : arrayOr(awarded))
        if (numOr(good, "id", 0) > 0 && numOr(good, "num", 0) > 0)
            props.push_back(Json{{"id", numOr(good, "id", 0)}, {"num", numOr(good, "num", 0)}});
    // The floor at 0 keeps a negative amount in the table from taking currency away.
    const std::int64_t gold = std::max<std::int64_t>(0, numOr(award, "gold", 0));
    const std::int64_t money = std::max<std::int64_t>(0, numOr(award, "money", 0));
    grantReward(c.server, player, gold, money, 0, 0, props);
    arrayMember(redeemed, "codes").push_back(code);
    arrayMember(redeemed, "kinds").push_back(kind);
    // The reply shows the filtered goods and floored amounts that were granted, not the raw table
    // entry. The goods are moved only now that the grant has used them.
    return Json{{"award", {{"props", std::move(props)}, {"gold", gold}, {"money", money}}}};
}

} // namespace

// All five handlers use c.account without testing it, so these words depend on a request that has
// an account.
void registerClaimWords(DevServer& server) {
    server.registerWord("getDailyAward", getDailyAward, true);
    server.registerWord("getAchievementAward", getAchievementAward, true);
    server.registerWord("doCommonEmail", doCommonEmail, true);
    server.registerWord("doEmailAnnex", doEmailAnnex, true);
    server.registerWord("redeemACode", redeemACode, true);
}

} // namespace devserver
