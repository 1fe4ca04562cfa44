// The player data words the client sends on its own: the month's sign-in
// calendar at login ("doSignIn") and the daily refresh of the free draws
// ("resetFreeGachaInfo"). Both read the account's state and the server clock,
// whose days turn as serverDay says.
//
// State kept in the account's player object:
//   "signIn": {"month": YYYYMM, "countId": days claimed this month, "lastDay": the day of the last claim}
//   "gacha":  {"day": the day the count is for, "gold_count": free gold draws used that day,
//              "gold_next": when the next free gold draw is due, "money_next": the same for the premium draw}
// (days are serverDay numbers; moments are server seconds). A word that grants a
// draw or a claim moves these; these two only read them and start a new day or month.
//
// "setGuide" {completeType 0..8}: the tutorial reports a finished guide; that character of the
// account's nine-character "guide" progress string becomes "1" (a shorter string is padded with "0").
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

constexpr int kFreeGoldDrawsADay = 5;

struct CivilDate {
    std::int64_t year;
    int month; // 1..12
    int day;   // 1..31
};

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian).
CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

int daysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t intOf(const Json& object, const char* key, std::int64_t fallback) {
    return intField(object, key).value_or(fallback);
}

// The calendar's days, one row a day of the month (res/server/SignInTable.json holds 31).
Json signInDays(const std::string& resDir, int days) {
    std::ifstream in(resDir + "/server/SignInTable.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json table = Json::parse(text.str(), nullptr, false);
    if (!table.is_array() || table.size() < std::size_t(days))
        throw std::runtime_error("server/SignInTable.json does not hold a row for every day of the month");
    Json out = Json::array();
    for (int d = 0; d < days; ++d) {
        const Json& row = table[std::size_t(d)];
        out.push_back(Json{{"id", row.value("id", 0)},
                           {"num", row.value("num", 0)},
                           {"type", row.value("type", "gold")},
                           {"count_id", d + 1}});
    }
    return out;
}

Json doSignIn(RequestContext& c) {
    const std::int64_t today = serverDay(c.now);
    const CivilDate date = civilFromDays(today);
    const std::int64_t monthKey = date.year * 100 + date.month;
    Json& s = objectMember(c.account->player, "signIn");
    if (intOf(s, "month", 0) != monthKey) s = Json{{"month", monthKey}, {"countId", 0}, {"lastDay", -1}};
    const int days = daysInMonth(date.year, date.month);
    const std::int64_t count = std::clamp<std::int64_t>(intOf(s, "countId", 0), 0, days);
    const bool claimable = intOf(s, "lastDay", -1) != today && count < days;
    return Json{{"bFirst", claimable},
                {"countId", count},
                {"month", date.month},
                {"signin_table", signInDays(c.server.options().resDir, days)}};
}

Json resetFreeGachaInfo(RequestContext& c) {
    const std::int64_t today = serverDay(c.now);
    Json& g = objectMember(c.account->player, "gacha");
    if (intOf(g, "day", today - 1) != today) {
        g["day"] = today;
        g["gold_count"] = 0;
    }
    const auto dueIn = [&](const char* key) {
        return std::max<std::int64_t>(0, subClamped(intOf(g, key, 0), c.now));
    };
    return Json{{"gachaInfo",
                 {{"gole_one",
                   {{"startTime", dueIn("gold_next")},
                    {"count", intOf(g, "gold_count", 0)},
                    {"total_times", kFreeGoldDrawsADay}}},
                  {"money_one", {{"startTime", dueIn("money_next")}}}}}};
}

// The refusal of a completion type that names no guide.
constexpr int kBadGuideCode = 1001;
constexpr std::size_t kGuideCount = 9;

Json setGuide(RequestContext& c) {
    const auto type = intField(c.data, "completeType");
    if (!type || *type < 0 || *type >= std::int64_t(kGuideCount)) return errorReply(kBadGuideCode);
    Json& guide = c.account->player["guide"];
    std::string progress = guide.is_string() ? guide.get<std::string>() : std::string();
    if (progress.size() < kGuideCount) progress.resize(kGuideCount, '0');
    progress[std::size_t(*type)] = '1';
    guide = progress;
    return Json::object();
}

} // namespace

void registerPlayerDataWords(DevServer& server) {
    server.registerWord("doSignIn", doSignIn, true);
    server.registerWord("resetFreeGachaInfo", resetFreeGachaInfo, true);
    server.registerWord("setGuide", setGuide, true);
}

} // namespace devserver
