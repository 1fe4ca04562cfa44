/*
 * Builds and changes an account's player state, a JSON object, and turns it into the login and
 * heartbeat replies. ensureStartingState fills the object for a new account; afterwards the words
 * count tasks, grant rewards and mark claims in it, while loginReply and heartbeatReply read it
 * through small section builders. Several of those builders also write: they reset counts when the
 * server's day has turned, and regenerate moves the stamina and skill point clocks. The values
 * come from JSON tables that resTable loads once and keeps, so row pointers and references into
 * them stay valid between calls. Times are in seconds and are passed in as now, so that one
 * request works with a single moment.
 */
#include "PlayerState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>

#include "WordHelpers.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

// Seconds for one point: an empty bar with a cap of 60 fills in 60 * 360 = 21600 seconds, six
// hours.
constexpr std::int64_t kStaminaPeriod = 360;
constexpr std::int64_t kSkillPointPeriod = 360;
constexpr std::int64_t kSkillPointMax = 10;
constexpr std::int64_t kDefaultStaminaCap = 60;
constexpr std::int64_t kFreeGoldDrawsADay = 5;
constexpr std::int64_t kStaminaBuysADay = 10;
constexpr std::int64_t kDefaultCashCowUses = 10;
// Added to a UTC moment to read it as server time, and subtracted in mealWindow to turn a server
// day's start back into a UTC moment. Both uses have to agree with the day that serverDay counts.
constexpr std::int64_t kChinaOffset = 8 * 3600;
constexpr const char* kNoGuideFinished = "000000000";

// The weapon kinds a new player's three heroes cover, one hero each.
constexpr std::array<const char*, 3> kStartingKinds = {"sword", "spear", "fan"};

// The tolerant readers here give the fallback for a value that is not an object or lacks the key,
// so callers can pass rows and state members without checking them first.
std::int64_t intOf(const Json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : wholeNumber(*it, fallback);
}

double numberOf(const Json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string textOf(const Json& object, const char* key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Whole values as integers, as the tables write them.
Json numberJson(double value) {
    // Below 9e15 a double still holds whole numbers exactly, and the cast cannot overflow.
    // Infinity fails the size test and NaN the equality, so both stay doubles.
    if (std::floor(value) == value && std::fabs(value) < 9e15) return static_cast<std::int64_t>(value);
    return value;
}

const Json& arrayOr(const Json& value) {
    // Static, because callers loop over the returned reference after this function has ended.
    static const Json empty = Json::array();
    return value.is_array() ? value : empty;
}

// "YYYY-MM-DD HH:MM:SS" of a moment, in the server's time zone (UTC+8).
std::string serverTimeText(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now + kChinaOffset);
    std::tm parts{};
    // The offset is already added, so the UTC conversion yields server time whatever time zone the
    // host is set to.
    gmtime_r(&t, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// The row of the player level table for the level (row n is level n); null when there is none.
const Json* levelRow(const DevServer& server, std::int64_t level) {
    const Json& table = resTable(server, "json/PlayerLevelUpTable.json");
    // Level 1 is index 0, and the last valid level equals the table's size. The null beyond it is
    // also what stops the level rise in grantReward.
    if (!table.is_array() || level < 1 || static_cast<std::size_t>(level) > table.size()) return nullptr;
    return &table[static_cast<std::size_t>(level - 1)];
}

std::int64_t staminaCap(const DevServer& server, std::int64_t level) {
    const Json* row = levelRow(server, level);
    return row ? intOf(*row, "stamina_limit", kDefaultStaminaCap) : kDefaultStaminaCap;
}

bool goodExists(const DevServer& server, std::int64_t id) {
    static constexpr std::array<const char*, 5> kTables = {"json/AllEquipments.json", "json/AllScrolls.json",
                                                           "json/AllFragments.json", "json/AllSouls.json",
                                                           "json/AllSupplys.json"};
    // The tables are objects keyed by the id as text. Callers check here before putting an id into
    // mails, props or equipment slots, so an id missing from the tables is dropped quietly.
    const std::string key = std::to_string(id);
    for (const char* table : kTables) {
        const Json& t = resTable(server, table);
        if (t.is_object() && t.contains(key)) return true;
    }
    return false;
}

// The rows of a hero in a per-hero list table, in file order.
std::vector<const Json*> heroRows(const Json& table, std::int64_t heroId) {
    // The pointers lead into the table itself, so the table must outlive the result; those from
    // resTable do.
    std::vector<const Json*> rows;
    for (const Json& row : arrayOr(table))
        if (intOf(row, "heroid", -1) == heroId) rows.push_back(&row);
    return rows;
}

} // namespace

Json heroRecord(const DevServer& server, std::int64_t heroId, std::int64_t star, std::int64_t level) {
    const std::vector<const Json*> grades = heroRows(resTable(server, "json/HeroGradeTable.json"), heroId);
    const std::vector<const Json*> growth = heroRows(resTable(server, "json/HeroGrowupTable.json"), heroId);
    const Json empty = Json::object();
    // File order matters in both tables: the hero's first grade row is taken as its starting
    // grade, and its growth row number n belongs to star n. A hero without rows gets zero stats
    // and the grade "white" instead of an error.
    const Json& grade = grades.empty() ? empty : *grades.front();
    const Json& grow = star >= 1 && static_cast<std::size_t>(star) <= growth.size()
                           ? *growth[static_cast<std::size_t>(star - 1)]
                           : empty;
    // A level below 1 gets the stats of level 1, though the record keeps the level it was given.
    const double steps = static_cast<double>(std::max<std::int64_t>(level, 1) - 1);
    auto stat = [](double base, double perLevel, double n) {
        // Rounds to two decimals: base 10 with 1.234 per level at level 4 is 10 + 1.234 * 3 =
        // 13.702, stored as 13.7. A whole result such as 105.0 is stored as the integer 105.
        return numberJson(std::round((base + perLevel * n) * 100) / 100);
    };
    Json hero{{"heroid", heroId},
              {"grade", textOf(grade, "grade", "white")},
              {"star", star},
              {"level", level},
              {"exp", 0},
              {"hp", stat(numberOf(grade, "hp", 0), numberOf(grow, "k_hp", 0), steps)},
              {"ap", stat(numberOf(grade, "ap", 0), numberOf(grow, "k_ap", 0), steps)},
              {"dp", stat(numberOf(grade, "dp", 0), numberOf(grow, "k_dp", 0), steps)},
              {"defense_sustain", numberJson(numberOf(grade, "defense_sustain", 0))},
              {"attack_speed", numberJson(numberOf(grade, "attack_speed", 0))},
              {"health_recover", numberJson(numberOf(grade, "health_recover", 0))},
              {"luck", numberJson(numberOf(grade, "luck", 0))},
              {"magic_recover", numberJson(numberOf(grade, "magic_recover", 0))},
              {"violence", numberJson(numberOf(grade, "violence", 0))}};
    // 0 marks an empty slot. ensureStartingState later fills slots 2 to 6 of the first hero.
    for (int slot = 1; slot <= 6; ++slot)
        hero["equipment_" + std::to_string(slot)] = 0;
    for (int slot = 1; slot <= 4; ++slot)
        hero["skill_" + std::to_string(slot)] = 1;
    return hero;
}

namespace {

// The first usable hero of each starting weapon kind, by id.
std::vector<std::int64_t> startingHeroes(const DevServer& server) {
    const Json& heroes = resTable(server, "json/AllHeros.json");
    std::vector<std::int64_t> chosen;
    if (!heroes.is_object()) return chosen;
    for (const char* kind : kStartingKinds) {
        std::int64_t best = -1;
        for (auto& [key, row] : heroes.items()) {
            // A row without "isok" is passed over, while one without "star" counts as star 1.
            if (textOf(row, "type", "") != kind || intOf(row, "isok", 0) != 1 || intOf(row, "star", 1) != 1) continue;
            const std::int64_t id = intOf(row, "id", -1);
            // The keys are text, so their order need not be that of the numbers; the smallest id
            // is therefore searched for over the whole table.
            if (id > 0 && (best < 0 || id < best)) best = id;
        }
        // A kind without a matching hero adds nothing, so the result can hold fewer than three
        // ids. ensureStartingState pads the formation for that case.
        if (best > 0) chosen.push_back(best);
    }
    return chosen;
}

// Regenerating points: credit the periods that have passed since `at`, up to the cap, and
// say when the next point comes. At the cap the clock waits from now.
std::int64_t regenerate(Json& player, const char* valueKey, const char* atKey, std::int64_t cap, std::int64_t period,
                        std::int64_t now) {
    // With 5 points of 60, a period of 360 and 800 seconds passed, two points are credited: the
    // value becomes 7, the clock moves to 80 seconds before now, and 280 is returned as the wait
    // for the next point.
    std::int64_t value = intOf(player, valueKey, 0);
    // A missing moment, or one in the future after the clock was set back, counts as now, so the
    // elapsed time is never negative.
    std::int64_t at = std::min(intOf(player, atKey, now), now);
    if (value < cap) {
        // A moment too far back for the difference to be held counts from the end of the range.
        const std::int64_t elapsed = subClamped(now, at);
        value = std::min(cap, addClamped(value, elapsed / period));
        // The unfinished part of a period is kept; setting the clock to now would lose it at each
        // call, and frequent calls could stop the regeneration altogether.
        at = now - elapsed % period;
    }
    // A value above the cap, which grantReward can produce, is left as it is. As the clock
    // restarts here, time spent at the cap earns nothing, and the full period is returned.
    if (value >= cap) at = now;
    player[valueKey] = value;
    player[atKey] = at;
    return subClamped(period, subClamped(now, at));
}

Json gachaSection(Json& player, std::int64_t now) {
    Json& g = objectMember(player, "gacha");
    const std::int64_t today = serverDay(now);
    // The fallback of yesterday makes a state without a day count as outdated. Only the day's
    // count is reset; the two moments of the next free draw carry over midnight.
    if (intOf(g, "day", today - 1) != today) {
        g["day"] = today;
        g["gold_count"] = 0;
    }
    // Stored moments become seconds left to wait; a moment that is missing or past gives 0.
    auto dueIn = [&](const char* key) { return std::max<std::int64_t>(0, subClamped(intOf(g, key, 0), now)); };
    return Json{{"gole_one",
                 {{"startTime", dueIn("gold_next")},
                  {"count", intOf(g, "gold_count", 0)},
                  {"total_times", kFreeGoldDrawsADay}}},
                {"money_one", {{"startTime", dueIn("money_next")}}}};
}

// Today's window of a meal task: opens at startHour, closes at endHour, server time;
// once today's has closed, tomorrow's.
Json mealWindow(const Json& window, std::int64_t now) {
    // For hours 12 to 14 at 13:00, startTime is 0 and effectiveTime 3600. At 15:00 the window is
    // tomorrow's, so they are 75600 and 82800. The window must be an array of two integers, which
    // both callers check before they call.
    const std::int64_t dayStart = serverDay(now) * 86400 - kChinaOffset;
    std::int64_t open = dayStart + window[0].get<std::int64_t>() * 3600;
    std::int64_t close = dayStart + window[1].get<std::int64_t>() * 3600;
    // The closing moment itself no longer belongs to the window.
    if (now >= close) {
        open += 86400;
        close += 86400;
    }
    return Json{{"startTime", std::max<std::int64_t>(0, open - now)}, {"effectiveTime", close - now}};
}

// Today's counts, started afresh when the server's day has turned.
Json& taskProgressOf(Json& player, std::int64_t now) {
    const std::int64_t today = serverDay(now);
    // Counts and claims are cleared together with the day. Were only one of them reset, a task
    // claimed yesterday would stay hidden today, or could be claimed on yesterday's count.
    if (intOf(player, "taskDay", -1) != today) {
        player["taskDay"] = today;
        player["taskProgress"] = Json::object();
        player["taskClaimed"] = Json::array();
    }
    return objectMember(player, "taskProgress");
}

// The ids claimed on the server's current day (started afresh with the day's counts).
Json& claimedTasksOf(Json& player, std::int64_t now) {
    // Called for its reset, and before the list is read: otherwise yesterday's claims would be
    // returned, and a new one added to them would be lost at the next reset.
    taskProgressOf(player, now);
    Json& claimed = player["taskClaimed"];
    if (!claimed.is_array()) claimed = Json::array();
    return claimed;
}

bool containsId(const Json& list, std::int64_t id) {
    for (const Json& v : arrayOr(list))
        if (v.is_number_integer() && v.get<std::int64_t>() == id) return true;
    return false;
}

Json taskSection(const DevServer& server, Json& player, std::int64_t now) {
    // This turns the day if needed, so the taskClaimedToday calls in the loop, which use the same
    // now, find it current and leave these counts alone.
    const Json& progress = taskProgressOf(player, now);
    Json section{{"uptime", secondsToNextDay(now)}};
    for (const Json* rowPtr : dailyTaskRows(server, player)) {
        const Json& row = *rowPtr;
        const std::int64_t id = intOf(row, "id", 0);
        const std::int64_t minLevel = intOf(row, "min_level", 1);
        if (taskClaimedToday(player, id, now)) continue;
        const std::int64_t sum = intOf(row, "sum", 1);
        // Capped at the target, so lowering a table's sum never shows a count above it.
        const std::int64_t done = std::min(sum, intOf(progress, std::to_string(id).c_str(), 0));
        Json task{{"id", id},
                  {"type", intOf(row, "type", 0)},
                  {"conditions", {{"min_level", minLevel}}},
                  {"title", textOf(row, "title", "")},
                  {"desc", textOf(row, "desc", "")},
                  {"icon", textOf(row, "icon", "")},
                  {"sum", sum},
                  {"processing", done},
                  {"nextStepId", intOf(row, "nextStepId", 0)}};
        auto window = row.find("window");
        // The checks keep mealWindow's precondition. A row without a well-formed window is sent
        // without "time".
        if (window != row.end() && window->is_array() && window->size() == 2 && (*window)[0].is_number_integer() &&
            (*window)[1].is_number_integer())
            task["time"] = mealWindow(*window, now);
        // The key is present only for a finished task. A row whose sum is 0 is finished from the
        // start.
        if (done >= sum) task["status"] = 1;
        auto reward = row.find("reward");
        task["reward"] = reward != row.end() && reward->is_object() ? *reward : Json::object();
        section["task_" + std::to_string(id)] = std::move(task);
    }
    return section;
}

Json cashCowSection(const DevServer& server, Json& player, std::int64_t now) {
    Json& cow = objectMember(player, "cashCow");
    const std::int64_t today = serverDay(now);
    // The record is replaced as a whole, which resets the cash-cow uses and the stamina purchases
    // together.
    if (intOf(cow, "day", -1) != today) cow = Json{{"day", today}, {"used", 0}, {"staminaBought", 0}};
    const Json& prices = resTable(server, "json/CashCowInfo.json");
    // The price table has one row per use, so its length is the daily limit; the default serves
    // when the table is missing or empty.
    const std::int64_t uses =
        prices.is_array() && !prices.empty() ? static_cast<std::int64_t>(prices.size()) : kDefaultCashCowUses;
    return Json{{"updateTime", secondsToNextDay(now)},
                {"availableCount", std::max<std::int64_t>(0, subClamped(uses, intOf(cow, "used", 0)))},
                {"maxCount", uses},
                {"stamina_buy_count",
                 std::max<std::int64_t>(0, subClamped(kStaminaBuysADay, intOf(cow, "staminaBought", 0)))},
                {"stamina_count", kStaminaBuysADay}};
}

Json noticeSection(const DevServer& server) {
    Json notices = Json::array();
    for (const Json& row : arrayOr(resTable(server, "server/Notices.json")))
        if (row.is_object()) notices.push_back(row);
    return notices;
}

Json mailSection(Json& player) {
    Json& mails = player["mails"];
    if (!mails.is_array()) mails = Json::array();
    Json section = Json::array();
    for (const Json& mail : mails) {
        if (!mail.is_object() || mail.value("claimed", false)) continue;
        // The marker is removed from a copy, so the stored mail keeps it. A mail without the
        // marker counts as unclaimed.
        Json shown = mail;
        shown.erase("claimed");
        section.push_back(std::move(shown));
    }
    return section;
}

Json achievementSection(Json& player) {
    Json section = Json::object();
    for (auto& [id, progress] : objectMember(player, "achievements").items()) {
        // The key is wrapped in a small object so that intField can read it as a number; a key it
        // cannot read is left out of the reply.
        const std::optional<std::int64_t> n = intField(Json{{"id", id}}, "id");
        if (n) section["achievement_" + id] = Json{{"id", *n}, {"completeNum", progress}};
    }
    return section;
}

// The first achievement of each kind is open for a new player.
Json openingAchievements(const DevServer& server) {
    std::map<std::int64_t, std::int64_t> firstOfKind;
    for (const Json& row : arrayOr(resTable(server, "json/achievement_info.json"))) {
        const std::int64_t id = intOf(row, "id", 0);
        const std::int64_t type = intOf(row, "type", 0);
        if (id <= 0) continue;
        auto it = firstOfKind.find(type);
        // Keeps the smallest id of a type whatever the row order: ids 12 and 11 of type 1 and 20
        // of type 2 open 11 and 20. Rows without a type share type 0.
        if (it == firstOfKind.end() || id < it->second) firstOfKind[type] = id;
    }
    Json open = Json::object();
    for (auto& [type, id] : firstOfKind)
        open[std::to_string(id)] = 0;
    return open;
}

// A new player's mails: the welcome gift (goods and both currencies), a premium-currency
// gift and a plain letter, sent a little apart.
Json startingMails(const DevServer& server, std::int64_t now);

Json welcomeMail(const DevServer& server, std::int64_t now) {
    Json goods = Json::array();
    for (std::int64_t id : {60002, 60005})
        if (goodExists(server, id)) goods.push_back(Json{{"id", id}, {"num", 2}});
    return Json{{"id", 1},
                {"status", 0},
                {"sendtime", serverTimeText(now)},
                {"title", "新人见面礼"},
                {"sender", "天穹驿站"},
                {"icon", "mail_gift"},
                {"content", "欢迎来到天穹之城！这是为你准备的见面礼。"},
                {"gold", 1000},
                {"money", 50},
                {"prop", std::move(goods)}};
}

Json startingMails(const DevServer& server, std::int64_t now) {
    // Neither this mail nor the letter has a "prop" list; only the welcome mail carries goods. The
    // ids 1 to 3 are fixed and have to stay distinct within the account.
    Json gift{{"id", 2},
              {"status", 0},
              {"sendtime", serverTimeText(now - 60)},
              {"title", "开服庆典"},
              {"sender", "运营团队"},
              {"icon", "mail_money"},
              {"content", "恭喜天穹之城开服！送上元宝一份，祝主公旗开得胜。"},
              {"gold", 0},
              {"money", 100}};
    Json letter{{"id", 3},
                {"status", 0},
                {"sendtime", serverTimeText(now - 3600)},
                {"title", "主公须知"},
                {"sender", "军师"},
                {"icon", "mail_letter"},
                {"content", "主公，每日任务与成就都能领取丰厚奖励；体力不足时可在商城购买。\n"
                            "带着邮件附件的邮件领取后便会消失，没有附件的邮件打开即为已读。"},
                {"gold", 0},
                {"money", 0}};
    return Json::array({welcomeMail(server, now), std::move(gift), std::move(letter)});
}

} // namespace

// Gives other words the same counters, with the same daily reset, as the replies carry; the call
// may therefore change the player.
Json cashCowCounters(const DevServer& server, Json& player, std::int64_t now) {
    return cashCowSection(server, player, now);
}

std::int64_t currentStamina(const DevServer& server, Json& player, std::int64_t now) {
    // The credited points and the moved clock are stored, so a second call at the same moment
    // credits nothing more.
    regenerate(player, "stamina", "staminaAt", staminaCap(server, intOf(player, "level", 1)), kStaminaPeriod, now);
    return intOf(player, "stamina", 0);
}

const Json& resTable(const DevServer& server, const std::string& relativePath) {
    static std::mutex mutex;
    // Entries are added but not replaced or removed, and a map's elements do not move, so callers
    // may use the returned references after the lock is released. The path includes the res
    // directory, which keeps servers with different directories apart.
    static std::map<std::string, Json> tables;
    const std::string path = server.options().resDir + "/" + relativePath;
    // Held during reading and parsing too, so two threads asking for a new table do not both load
    // it.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(path);
    if (it != tables.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parses without exceptions and accepts comments in the file. A file that cannot be opened
    // gives empty text, which fails to parse like a malformed one.
    Json table = Json::parse(text.str(), nullptr, false, true);
    if (table.is_discarded()) table = nullptr;
    // A null result is kept as well, so a file added or repaired later is not seen until the
    // process restarts.
    return tables[path] = std::move(table);
}

void ensureStartingState(const DevServer& server, Account& account, std::int64_t now, const std::string& nick) {
    Json& player = account.player;
    if (!player.is_object()) player = Json::object();
    // The presence of "level" marks a finished state, which makes repeated calls harmless. A
    // player with roster members but no level still goes through the setup.
    if (player.contains("level")) return;

    Json heros = Json::object();
    Json firstSet = Json::array();
    Json props = Json::object();
    for (std::int64_t id : startingHeroes(server)) {
        Json record = heroRecord(server, id, 1, 1);
        // The first piece each hero's grade needs, so that equipping can be tried at once.
        const std::vector<const Json*> grades = heroRows(resTable(server, "json/HeroGradeTable.json"), id);
        const std::int64_t piece = grades.empty() ? 0 : intOf(*grades.front(), "equipment_1", 0);
        // Goes into the bag, not onto the hero. Heroes sharing a piece still leave a count of 1,
        // as the entry is assigned and not added to.
        if (piece > 0 && goodExists(server, piece)) props[std::to_string(piece)] = Json{{"num", 1}};
        // The first hero wears the rest of its grade's set: once the guided piece is on, the guided
        // grade-up can be made.
        if (firstSet.empty() && !grades.empty())
            for (int slot = 2; slot <= 6; ++slot) {
                const std::string key = "equipment_" + std::to_string(slot);
                const std::int64_t worn = intOf(*grades.front(), key.c_str(), 0);
                if (worn > 0 && goodExists(server, worn)) record[key] = worn;
            }
        heros[std::to_string(id)] = std::move(record);
        // Must follow the block above, which recognises the first hero by the set still being
        // empty.
        firstSet.push_back(id);
    }
    // A formation always has three places, with null for an empty one.
    while (firstSet.size() < 3)
        firstSet.push_back(nullptr);
    Json sets{{"1", firstSet}};
    for (int set = 2; set <= 5; ++set)
        sets[std::to_string(set)] = Json::array({nullptr, nullptr, nullptr});
    for (auto [id, num] : {std::pair<std::int64_t, int>{60001, 10}, {60002, 3}, {60005, 2}, {9007, 3}})
        if (goodExists(server, id)) props[std::to_string(id)] = Json{{"num", num}};

    // Members that the roster's words may have stored already are filled only when absent, so an
    // existing nick, heroes or goods survive. The others are set outright, as a state without a
    // level has no valid values for them.
    if (!player.contains("nick")) player["nick"] = nick;
    player["level"] = 1;
    player["exps"] = 0;
    // A new player starts with both clocks at now and both values at their caps, so nothing is
    // owed yet.
    player["stamina"] = staminaCap(server, 1);
    player["staminaAt"] = now;
    player["skillPoint"] = kSkillPointMax;
    player["skillPointAt"] = now;
    player["gold"] = 20000;
    player["money"] = 200;
    player["top_battle"] = 0;
    player["top_extra"] = 0;
    if (!player.contains("heros")) player["heros"] = std::move(heros);
    if (!player.contains("heroSets")) player["heroSets"] = std::move(sets);
    if (!player.contains("hero_set")) player["hero_set"] = 1;
    if (!player.contains("employInfo")) player["employInfo"] = Json{{"heros", {{"hero_id_1", 0}, {"hero_id_2", 0}}}};
    if (!player.contains("props")) player["props"] = std::move(props);
    player["guide"] = server.options().newPlayerGuide;
    player["mails"] = startingMails(server, now);
    player["achievements"] = openingAchievements(server);
}

std::string freeNickname(AccountStore& accounts) {
    static constexpr std::array<const char*, 12> kFirst = {"云", "风", "雷", "月", "星", "霜",
                                                           "炎", "岚", "墨", "青", "玄", "白"};
    static constexpr std::array<const char*, 12> kSecond = {"逸", "远", "歌", "影", "尘", "羽",
                                                            "澜", "川", "夜", "晨", "舟", "弦"};
    std::random_device device;
    std::mt19937 random(device());
    // Compares with the nicks of the accounts as they stand. Nothing is stored here, so a chosen
    // name counts as taken only once it is in an account's player state.
    auto taken = [&accounts](const std::string& nick) {
        for (Account* a : accounts.all())
            if (textOf(a->player, "nick", "") == nick) return true;
        return false;
    };
    for (int attempt = 0;; ++attempt) {
        std::string nick = std::string(kFirst[random() % kFirst.size()]) + kSecond[random() % kSecond.size()];
        // The parts give 12 * 12 = 144 plain names. After twenty attempts a number up to 9999 is
        // added, so the loop can still find a free name when those are used up.
        if (attempt >= 20) nick += std::to_string(random() % 10000);
        if (!taken(nick)) return nick;
    }
}

Json loginReply(const DevServer& server, Account& account, std::int64_t now) {
    Json& player = account.player;
    const std::int64_t level = intOf(player, "level", 1);
    const std::int64_t cap = staminaCap(server, level);
    // Both regenerations must run before the reply is built, because it reads the credited stamina
    // and skill points back from the player.
    const std::int64_t staminaNext = regenerate(player, "stamina", "staminaAt", cap, kStaminaPeriod, now);
    const std::int64_t pointNext =
        regenerate(player, "skillPoint", "skillPointAt", kSkillPointMax, kSkillPointPeriod, now);
    Json reply{{"userId", account.userId},
               {"token", account.token},
               {"nick", textOf(player, "nick", account.name)},
               {"level", level},
               {"exps", intOf(player, "exps", 0)},
               {"stamina", intOf(player, "stamina", 0)},
               {"max_stamina", cap},
               {"gold", intOf(player, "gold", 0)},
               {"money", intOf(player, "money", 0)},
               {"top_battle", intOf(player, "top_battle", 0)},
               {"top_extra", intOf(player, "top_extra", 0)},
               {"top_battle_new", intOf(player, "top_battle", 0)},
               {"top_extra_new", intOf(player, "top_extra", 0)},
               {"staminaRecover", {{"next_time", staminaNext}}},
               {"skillpointRecover", {{"new_point", intOf(player, "skillPoint", 0)}, {"next_time", pointNext}}},
               {"gachaInfo", gachaSection(player, now)},
               {"heros", player.value("heros", Json::object())},
               {"hero_set", intOf(player, "hero_set", 1)},
               {"heroSets", player.value("heroSets", Json::object())},
               {"employInfo", player.value("employInfo", Json::object())},
               {"props", player.value("props", Json::object())},
               {"guide", textOf(player, "guide", kNoGuideFinished)},
               {"noticeInfo", noticeSection(server)},
               {"emailInfo", mailSection(player)},
               {"taskInfo", taskSection(server, player, now)},
               {"cashCowInfo", cashCowSection(server, player, now)},
               {"achievementInfo", achievementSection(player)}};
    return reply;
}

void countDailyTask(const DevServer& server, Json& player, std::int64_t kind, std::int64_t count, std::int64_t now) {
    // A count of zero or less is ignored, so progress can only grow within a day.
    if (!player.is_object() || count <= 0) return;
    const std::int64_t level = intOf(player, "level", 1);
    Json& progress = taskProgressOf(player, now);
    for (const Json& row : arrayOr(resTable(server, "server/DailyTaskTable.json"))) {
        const std::int64_t id = intOf(row, "id", 0);
        if (id <= 0 || intOf(row, "min_level", 1) > level || intOf(row, "type", 0) != kind) continue;
        // A claimed task has left the client's list; the next of its kind counts.
        if (taskClaimedToday(player, id, now)) continue;
        // Only the first task of the kind counts, finished or not: the client drops the event alike.
        const std::string key = std::to_string(id);
        const std::int64_t sum = intOf(row, "sum", 1);
        const std::int64_t done = intOf(progress, key.c_str(), 0);
        // With a sum of 3 and 2 done, a count of 5 stores 3. A stored count already at or above
        // the sum is left unchanged.
        progress[key] = done >= sum ? done : std::min(sum, done + count);
        return;
    }
}

void grantReward(const DevServer& server, Json& player, std::int64_t gold, std::int64_t money, std::int64_t exp,
                 std::int64_t stamina, const Json& goods) {
    constexpr std::int64_t kCurrencyMax = 999999999;
    constexpr std::int64_t kStaminaMax = 999;
    constexpr std::int64_t kStackMax = 999;
    auto add = [](std::int64_t a, std::int64_t b, std::int64_t cap) {
        // Clamping the gain first makes a negative one count as 0 and keeps the addition from
        // overflowing for stored values in range: 999999000 plus 5000 gives 999999999.
        return std::clamp<std::int64_t>(a + std::clamp<std::int64_t>(b, 0, cap), 0, cap);
    };
    player["gold"] = add(intOf(player, "gold", 0), gold, kCurrencyMax);
    player["money"] = add(intOf(player, "money", 0), money, kCurrencyMax);

    std::int64_t level = intOf(player, "level", 1);
    std::int64_t exps = add(intOf(player, "exps", 0), exp, kCurrencyMax);
    std::int64_t staminaGain = std::clamp<std::int64_t>(stamina, 0, kStaminaMax);
    // With 250 experience and needs of 100 at level 1 and 200 at level 2, the player reaches level
    // 2 with 150 left. One grant can raise several levels.
    while (const Json* row = levelRow(server, level)) {
        const std::int64_t need = intOf(*row, "exp", 0);
        // A need of 0 or less stops the rise, since it would otherwise grant levels for nothing.
        // At the last row the level stays and the experience goes on collecting up to the currency
        // limit.
        if (need <= 0 || exps < need || !levelRow(server, level + 1)) break;
        exps -= need;
        staminaGain += intOf(*row, "stamina_award", 0);
        ++level;
    }
    player["level"] = level;
    player["exps"] = exps;
    // Limited by 999 and not by the level's cap, so a reward can lift stamina above the cap.
    // staminaAt is not touched; points due since then are credited only by a later regenerate.
    player["stamina"] = std::min(kStaminaMax, intOf(player, "stamina", 0) + staminaGain);

    Json& props = objectMember(player, "props");
    for (const Json& good : arrayOr(goods)) {
        const std::int64_t id = intOf(good, "id", 0);
        const std::int64_t num = intOf(good, "num", 0);
        // Bad entries are skipped one by one and the rest are still granted; repeated ids add up
        // in the same stack.
        if (id <= 0 || num <= 0 || !goodExists(server, id)) continue;
        Json& held = objectMember(props, std::to_string(id));
        held["num"] = add(intOf(held, "num", 0), num, kStackMax);
    }
}

std::vector<const Json*> dailyTaskRows(const DevServer& server, const Json& player) {
    std::vector<const Json*> rows;
    const std::int64_t level = intOf(player, "level", 1);
    // The same level and id conditions as in countDailyTask, so the tasks listed are the ones that
    // can collect progress.
    for (const Json& row : arrayOr(resTable(server, "server/DailyTaskTable.json")))
        if (intOf(row, "id", 0) > 0 && intOf(row, "min_level", 1) <= level) rows.push_back(&row);
    return rows;
}

bool taskClaimedToday(Json& player, std::int64_t taskId, std::int64_t now) {
    // Takes a changeable player because asking on a new day clears yesterday's counts and claims.
    return containsId(claimedTasksOf(player, now), taskId);
}

bool insideMealWindow(const Json& window, std::int64_t now) {
    // A malformed or absent window sets no time limit, so the moment counts as inside.
    if (!window.is_array() || window.size() != 2 || !window[0].is_number_integer() || !window[1].is_number_integer())
        return true;
    // mealWindow moves on to tomorrow once today's window has closed, so a startTime of 0 means it
    // is open now.
    const Json today = mealWindow(window, now);
    return intOf(today, "startTime", 1) == 0 && intOf(today, "effectiveTime", 0) > 0;
}

std::int64_t taskProgress(Json& player, std::int64_t taskId, std::int64_t now) {
    // The stored count, not capped at the task's sum; 0 when nothing was counted today.
    return intOf(taskProgressOf(player, now), std::to_string(taskId).c_str(), 0);
}

void markTaskClaimed(Json& player, std::int64_t taskId, std::int64_t now) {
    // Does not look for an earlier claim; callers ask taskClaimedToday first. From here on
    // taskSection leaves the task out, and countDailyTask passes to the next one of its kind.
    claimedTasksOf(player, now).push_back(taskId);
}

Json heartbeatReply(const DevServer& server, Account& account, std::int64_t now) {
    // Stamina and skill points are not regenerated here, but the daily resets in the task and
    // cash-cow sections do happen, so a client connected over midnight gets the new day's counts.
    Json& player = account.player;
    return Json{{"noticeInfo", noticeSection(server)},
                {"emailInfo", mailSection(player)},
                {"taskInfo", taskSection(server, player, now)},
                {"cashCowInfo", cashCowSection(server, player, now)}};
}

} // namespace devserver
