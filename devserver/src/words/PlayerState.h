#pragma once
// The account's player state as the login words keep it, and the sections of
// the login and heartbeat replies computed from it and from the res/ tables.
//
// Besides the members the roster's words keep (heros, heroSets, hero_set,
// employInfo, nick), the player object holds:
//   level, exps                 player level and the experience within it
//   stamina, staminaAt          stamina, and the moment from which it regenerates
//   skillPoint, skillPointAt    the same for skill points
//   gold, money                 the two currencies
//   top_battle, top_extra       the last cleared normal and elite battle (0: none)
//   props                       good id text -> {"num"}
//   guide                       nine "0"/"1" characters, one per tutorial guide
//   mails                       the account's mails, in the reply's form, plus "claimed": true once the
//                               attachments are taken (such a mail is left out of the section)
//   taskDay, taskProgress       the day the daily counts are for, task id text -> count
//   taskClaimed                 the ids of the tasks claimed that day
//   achievementsClaimed         the ids of the achievements claimed
//   redeemed                    {"codes": [...], "kinds": [...]}: what this account has redeemed
//   cashCow                     {"day", "used", "staminaBought"}: today's uses
//   achievements                achievement id text -> progress, the open ones
//   gacha                       {"day", "gold_count", "gold_next", "money_next"} (the draw words' state)
#include <cstdint>
#include <string>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/Json.h"

namespace devserver {

class DevServer;

// A table under the server's res/ directory ("json/AllHeros.json"); null when it cannot be read.
// Tables are read once per path and kept.
const Json& resTable(const DevServer& server, const std::string& relativePath);

// Gives an account without a player state (a new one, or one made by the test
// helper) the state a new player starts with: three heroes in the first
// formation, some goods, the first battles open, a welcome mail.
void ensureStartingState(const DevServer& server, Account& account, std::int64_t now, const std::string& nick);

// A nickname no other account has, made from the server's name parts.
std::string freeNickname(AccountStore& accounts);

// The server's record of a hero at grade 1 of the star and level: the grade row's stats plus the star's
// growth per level above the first, every skill at level 1, nothing equipped.
Json heroRecord(const DevServer& server, std::int64_t heroId, std::int64_t star, std::int64_t level);

// The whole login reply of the account (its session token included).
Json loginReply(const DevServer& server, Account& account, std::int64_t now);

// An action of a daily task kind the server has accepted, count times: the first task row of
// that kind open at the player's level counts it, up to its target, as the client counts it.
void countDailyTask(const DevServer& server, Json& player, std::int64_t kind, std::int64_t count, std::int64_t now);

// A claim's reward granted into the state: gold and premium currency, experience with the
// level rise of the player level table (each level left behind adds its stamina award),
// stamina up to 999, goods ([{id, num}]) in stacks of up to 999.
void grantReward(const DevServer& server, Json& player, std::int64_t gold, std::int64_t money, std::int64_t exp,
                 std::int64_t stamina, const Json& goods);

// What hiring a hero record costs: a hundred gold a level (the roster's words offer it at that fee).
long long hireFee(const Json& hero);

// The owner id of a robot's hero for hire: no account stands behind it.
inline constexpr std::int64_t kRobotPid = -1;
// The robots' heroes for hire (res/server/EmployRobots.json), each a full hero record with the
// robot's `nick` and `pid` -1, built from the hero tables; rows naming no hero are left out.
std::vector<Json> robotRecords(const DevServer& server);

// The account's stamina now, the points regenerated since it was last stored credited into the state.
std::int64_t currentStamina(const DevServer& server, Json& player, std::int64_t now);

// Today's daily task rows at the player's level, in table order, the claimed ones included.
std::vector<const Json*> dailyTaskRows(const DevServer& server, const Json& player);
// Whether the task was claimed on the server's current day.
bool taskClaimedToday(Json& player, std::int64_t taskId, std::int64_t now);
// Whether the meal window ([open hour, close hour]) holds the moment.
bool insideMealWindow(const Json& window, std::int64_t now);
// Today's progress of the task id.
std::int64_t taskProgress(Json& player, std::int64_t taskId, std::int64_t now);
// Marks the task claimed today.
void markTaskClaimed(Json& player, std::int64_t taskId, std::int64_t now);

// Today's cash-cow and stamina-purchase counters as the login and heartbeat send them (`cashCowInfo`);
// a new day starts the account's counts anew.
Json cashCowCounters(const DevServer& server, Json& player, std::int64_t now);

// The sections the heartbeat refreshes: noticeInfo, emailInfo, taskInfo, cashCowInfo.
Json heartbeatReply(const DevServer& server, Account& account, std::int64_t now);

} // namespace devserver
