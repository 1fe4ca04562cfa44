// The revive word, "resurection": a paid revive within the account's open battle
// record (a campaign or activity record, or the open dragon record). The k-th
// paid revive of a record is priced by row min(k, 10) of "AllResure.json" in id
// order, the table's last row when it is shorter; the record keeps its count, so
// a new battle (a new record) starts again at the first row.
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"
#include "devserver/ErrorCodes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace devserver {
namespace {

constexpr int kCodeNoRecord = 5203;      // "记录不存在": no open record of the account has this id
constexpr int kCodeTooFewVouchers = 5218; // "怪物或者物品不对": fewer revive vouchers than the price
constexpr int kCodeTooFewIngots = 4001;   // "元宝不足，请充值"
constexpr const char* kVoucher = "9006";
constexpr std::int64_t kPricedRevives = 10;

// The price rows in id order.
std::vector<const Json*> priceRows(const Json& table) {
    std::vector<const Json*> rows;
    if (table.is_object())
        for (const auto& [key, row] : table.items())
            if (row.is_object()) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json* a, const Json* b) { return intOr(*a, "id", 0) < intOr(*b, "id", 0); });
    return rows;
}

Json* openRecordWithId(Json& player, std::int64_t id) {
    for (const char* member : {"openBattle", "openBailong"}) {
        auto it = player.find(member);
        if (it != player.end() && it->is_object() && !it->value("closed", false) && intOr(*it, "id", -1) == id)
            return &*it;
    }
    return nullptr;
}

Json resurrect(RequestContext& c) {
    Json& player = c.account->player;
    const auto battleId = intField(c.data, "battleId");
    const auto payment = intField(c.data, "resure");
    if (!payment || (*payment != 0 && *payment != 1)) return errorReply(kCodeMalformedRequest);
    Json* record = player.is_object() && battleId ? openRecordWithId(player, *battleId) : nullptr;
    if (!record) return errorReply(kCodeNoRecord);

    const std::vector<const Json*> rows = priceRows(resTable(c.server, "json/AllResure.json"));
    if (rows.empty()) return errorReply(kCodeHandlerFailed);
    const std::int64_t nth = std::min(addClamped(intOr(*record, "revives", 0), 1), kPricedRevives);
    const Json& row = *rows[static_cast<std::size_t>(std::min<std::int64_t>(nth, std::int64_t(rows.size())) - 1)];

    if (*payment == 0) {
        const std::int64_t price = std::max<std::int64_t>(0, intOr(row, "resure_num", 0));
        Json& props = objectMember(player, "props");
        const std::int64_t held = props.contains(kVoucher) ? intOr(props[kVoucher], "num", 0) : 0;
        if (held < price) return errorReply(kCodeTooFewVouchers);
        const std::int64_t left = subClamped(held, price);
        if (left > 0)
            props[kVoucher] = Json{{"num", left}};
        else
            props.erase(kVoucher);
    } else {
        const std::int64_t price = std::max<std::int64_t>(0, intOr(row, "money_num", 0));
        const std::int64_t money = intOr(player, "money", 0);
        if (money < price) return errorReply(kCodeTooFewIngots);
        player["money"] = subClamped(money, price);
    }
    (*record)["revives"] = addClamped(intOr(*record, "revives", 0), 1);
    return Json::object();
}

} // namespace

void registerReviveWords(DevServer& server) {
    server.registerWord("resurection", resurrect, true);
}

} // namespace devserver
