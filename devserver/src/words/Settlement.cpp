// The settlement words: "finishBattle" (a campaign battle), "finishActivity" (an
// activity battle) and "finishBailong" (a dragon-boss battle). Each settles the
// account's open record of its kind once and closes it, so a second report of a
// record is refused and nothing is granted or taken twice.
//
// A won normal campaign battle may grant a dragon-boss encounter (the grant rule:
// every N-th won normal battle of the account, `DevServer::bailongEvery`); the
// account then keeps it as its open dragon record:
//   openBailong     {"id", "monster", "heroes": [the granting battle's own hero ids]}
//   normalWins      won normal campaign battles so far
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

constexpr int kCodeNoRecord = 5203; // "战斗记录不存在": not an open record of the account, or already reported
// A chapter's dragon has this number plus the chapter as its id, so chapter 3 looks for 8003; see
// dragonOf.
constexpr std::int64_t kFirstDragonId = 8000;
// Also the level meant by a stored hero level of 0, and the cap used when the player's level has
// no row in the level table.
constexpr std::int64_t kHeroTopLevel = 70;

// The row stored under the id's decimal text, as a reference into the table, which must outlive
// it. A missing or malformed row gives one shared null value; it is static so that the reference
// stays valid after the return.
const Json& rowOf(const Json& table, std::int64_t id) {
    static const Json none;
    const std::string key = std::to_string(id);
    if (!table.is_object() || !table.contains(key) || !table[key].is_object()) return none;
    return table[key];
}

// The battle after `cleared` of one difficulty (0: the first), as the battle-start words count.
std::int64_t nextBattleOf(const Json& battles, bool elite, std::int64_t cleared) {
    // Only rows of the wanted difficulty count: a non-zero is_extra marks an elite battle. Normal
    // and elite battles thus form two separate chains.
    std::vector<std::int64_t> ids;
    if (battles.is_object())
        for (const auto& [key, row] : battles.items())
            if (row.is_object() && (intOr(row, "is_extra", 0) != 0) == elite) ids.push_back(intOr(row, "id", 0));
    // The table's keys are text, where "10" sorts before "9", so the order has to come from the
    // numeric ids.
    std::sort(ids.begin(), ids.end());
    if (ids.empty()) return -1;
    if (cleared == 0) return ids.front();
    // With ids 1, 2, 3, a cleared 2 gives 3. A cleared 3 (the last) or an id outside this
    // difficulty gives -1, which the caller reads as nothing left to unlock.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == cleared) return ids[i + 1];
    return -1;
}

// The hero level a player of this level may reach.
std::int64_t heroLevelCap(const DevServer& server, const Json& player) {
    // The table is an array with level 1 at index 0. A level below 1 or past its end falls back to
    // the top level instead of reading out of bounds.
    const Json& table = resTable(server, "json/PlayerLevelUpTable.json");
    const std::int64_t level = intOr(player, "level", 1);
    if (table.is_array() && level >= 1 && static_cast<std::size_t>(level) <= table.size())
        return std::min(kHeroTopLevel, intOr(table[static_cast<std::size_t>(level - 1)], "hero_level_limit",
                                             kHeroTopLevel));
    return kHeroTopLevel;
}

// Experience to an own hero, levelling by the hero level table up to the cap; at the cap the
// experience stops at the level's need.
void grantHeroExp(const DevServer& server, Json& player, std::int64_t heroId, std::int64_t exp) {
    auto heros = player.find("heros");
    // A hero the account no longer holds is skipped without an error, so the other heroes of the
    // battle still get their share.
    if (heros == player.end() || !heros->is_object() || exp <= 0) return;
    auto record = heros->find(std::to_string(heroId));
    if (record == heros->end() || !record->is_object()) return;
    std::int64_t level = intOr(*record, "level", 1);
    // Level 0 is turned into 70 before the cap is worked out; otherwise a top-level hero would be
    // levelled up from nothing.
    if (level == 0) level = kHeroTopLevel;
    // The cap is never below the hero's present level, so a hero already above the player's limit
    // keeps its level and just stops rising.
    const std::int64_t cap = std::max(level, heroLevelCap(server, player));
    const Json& table = resTable(server, "json/HeroLevelUpTable.json");
    // Experience needed to leave level l. Zero means the table has no usable row for it, and both
    // uses below then leave the level and the experience alone.
    auto need = [&](std::int64_t l) {
        return table.is_array() && l >= 1 && static_cast<std::size_t>(l) <= table.size()
                   ? intOr(table[static_cast<std::size_t>(l - 1)], "exp", 0)
                   : 0;
    };
    std::int64_t have = addClamped(intOr(*record, "exp", 0), exp);
    // Each level's need is paid out of the experience. With needs of 100 and 200 for levels 1 and
    // 2, a level 1 hero holding 350 pays 100, then 200, and ends at level 3 with 50, if the cap
    // allows it.
    while (level < cap && need(level) > 0 && have >= need(level)) {
        have -= need(level);
        ++level;
    }
    // Experience beyond the need of the capped level is dropped rather than saved up for a later
    // rise of the cap.
    if (level >= cap && need(level) > 0) have = std::min(have, need(level));
    (*record)["level"] = level;
    (*record)["exp"] = have;
}

// Serves battle records and dragon records alike, since both keep their heroes under the same
// member. Entries that give no positive id, such as an empty slot, are left out, and the order is
// kept.
std::vector<std::int64_t> heroIdsOf(const Json& record) {
    std::vector<std::int64_t> ids;
    if (auto h = record.find("heroes"); h != record.end() && h->is_array())
        for (const Json& id : *h)
            if (const std::int64_t v = wholeNumber(id, 0); v > 0) ids.push_back(v);
    return ids;
}

// The reply of an accepted win, in the login reply's forms.
Json winReply(RequestContext& c, const std::vector<std::int64_t>& heroes, std::int64_t gold, std::int64_t exp) {
    // Call this after the rewards are granted: the player section, the props and the hero records
    // are all read from the account as it stands now.
    Json& player = c.account->player;
    const Json login = loginReply(c.server, *c.account, c.now);
    Json section = Json::object();
    // The values are taken from the full login reply, so both replies show them in the same form.
    // Members the login reply lacks are left out rather than sent as null.
    for (const char* key : {"nick", "level", "exps", "stamina", "max_stamina", "gold", "money", "top_battle",
                            "top_extra", "top_battle_new", "top_extra_new", "gachaInfo", "taskInfo"})
        if (login.contains(key)) section[key] = login[key];
    // Whole records of the battle's heroes, new level and experience included; heroes no longer
    // held are skipped.
    Json updated = Json::array();
    auto heros = player.find("heros");
    for (std::int64_t id : heroes)
        if (heros != player.end() && heros->is_object() && heros->contains(std::to_string(id)))
            updated.push_back((*heros)[std::to_string(id)]);
    return Json{{"player", std::move(section)},
                {"staminaRecover", login.value("staminaRecover", Json::object())},
                {"props", player.value("props", Json::object())},
                {"update_heros", std::move(updated)},
                {"awards", {{"gold", gold}, {"exps", exp}}}};
}

// Charges the amount against the stamina worked out for the request's time. The result stops at
// zero, so a finished battle is still settled when the player has less than the cost.
void takeStamina(RequestContext& c, std::int64_t amount) {
    Json& player = c.account->player;
    const std::int64_t now = currentStamina(c.server, player, c.now);
    player["stamina"] = std::max<std::int64_t>(0, subClamped(now, amount));
}

// The open record of the kind whose id the body names; null when there is none.
Json* openRecord(RequestContext& c, const char* member, const char* kind, std::optional<std::int64_t> id) {
    // The result points into the player state, so it is dead once that member is erased; callers
    // copy the record first. A null kind skips the kind check, as the dragon record is stored
    // without one.
    Json& player = c.account->player;
    if (!player.is_object() || !id) return nullptr;
    auto it = player.find(member);
    if (it == player.end() || !it->is_object() || it->value("closed", false)) return nullptr;
    if (kind && it->value("kind", std::string()) != kind) return nullptr;
    if (intOr(*it, "id", -1) != *id) return nullptr;
    return &*it;
}

// An empty result means a malformed report, which callers must keep apart from a loss: they refuse
// it before the record is touched.
std::optional<bool> winOf(const Json& data) {
    auto summary = data.find("summary");
    if (summary == data.end() || !summary->is_object()) return std::nullopt;
    const auto win = intField(*summary, "win");
    if (!win || (*win != 0 && *win != 1)) return std::nullopt;
    return *win == 1;
}

// The dragon of the battle's chapter, or the table's first when it has none.
std::int64_t dragonOf(const DevServer& server, std::int64_t stage) {
    // Zero means there is no dragon table, and the caller then grants no encounter. A stage
    // without a row counts as chapter 0.
    const Json& dragons = resTable(server, "json/AllBLMonsters.json");
    if (!dragons.is_array() || dragons.empty()) return 0;
    const std::int64_t chapter = intOr(rowOf(resTable(server, "json/AllStages.json"), stage), "chapter", 0);
    for (const Json& d : dragons)
        if (intOr(d, "id", 0) == kFirstDragonId + chapter) return kFirstDragonId + chapter;
    return intOr(dragons[0], "id", 0);
}

// Whether the activity is a biography (its `countries` is set), not a forbidden-area one.
bool isBiography(const DevServer& server, std::int64_t activityId) {
    // Picks the daily task an activity win counts for. The caller passes the battle's stage, which
    // serves as the activity's id here.
    const Json& base = resTable(server, "json/ActivityBase.json");
    if (!base.is_object() || !base.contains("Activity") || !base["Activity"].is_array()) return false;
    for (const Json& a : base["Activity"])
        if (intOr(a, "id", -1) == activityId) return a.contains("countries") && !a["countries"].is_null();
    return false;
}

// finishBattle and finishActivity: one body, one record kind each.
Json settleBattle(RequestContext& c, bool activity) {
    // Campaign and activity battles share the openBattle member, so the record's kind has to match
    // the word. The body names the record id differently for each.
    const auto id = intField(c.data, activity ? "record_id" : "history_id");
    Json* record = openRecord(c, "openBattle", activity ? "activity" : "battle", id);
    if (!record) return errorReply(kCodeNoRecord);
    const std::optional<bool> win = winOf(c.data);
    const auto stage = intField(c.data, "stage");
    const auto star = intField(c.data, "star");
    const auto score = intField(c.data, "score");
    // All checks come before the record is erased, so a malformed report leaves the battle open
    // and can be sent again. A loss needs only the result and the matching stage; a win also needs
    // 1 to 3 stars and a score.
    if (!win || !stage || *stage != intOr(*record, "stage", -1)) return errorReply(kCodeMalformedRequest);
    if (*win && (!star || *star < 1 || *star > 3 || !score)) return errorReply(kCodeMalformedRequest);

    Json& player = c.account->player;
    // The battle comes from the stored record, not from the body, so the rewards belong to the
    // battle that was started.
    const std::int64_t battleId = intOr(*record, "battleId", 0);
    const Json& row = rowOf(resTable(c.server, activity ? "json/ActivityLDTable.json" : "json/AllBattles.json"),
                            battleId);
    // The copy must be made before the erase, which destroys what record points to. From here on
    // only closed may be read.
    const Json closed = *record;
    player.erase("openBattle");
    if (!*win) {
        takeStamina(c, intOr(row, "lose_stamina", 0));
        return Json::object();
    }

    // A win costs both amounts, a loss only the second: with 5 and 1, a win takes 6 and a loss 1.
    takeStamina(c, addClamped(intOr(row, "stamina", 0), intOr(row, "lose_stamina", 0)));
    const Json monsters = closed.value("monsters", Json::array());
    const std::int64_t n = monsters.is_array() ? std::int64_t(monsters.size()) : 0;
    // One monster counts as the boss and the rest as normal. Four monsters at 10 normal and 50
    // boss gold give 3 * 10 + 50 = 80; an empty list gives nothing, not even the boss bonus.
    const std::int64_t gold =
        n > 0 ? addClamped(mulClamped(n - 1, intOr(row, "normal_gold_bonus", 0)), intOr(row, "boss_gold_bonus", 0))
              : 0;
    const std::int64_t exp = mulClamped(n, intOr(row, "exp_award", 0));
    // The goods are the ones the record lists on its monsters, one of each entry; nothing is drawn
    // at random here.
    Json goods = Json::array();
    if (monsters.is_array())
        for (const Json& m : monsters)
            if (auto props = m.find("props"); m.is_object() && props != m.end() && props->is_array())
                for (const Json& p : *props) goods.push_back({{"id", wholeNumber(p, 0)}, {"num", 1}});
    // The same experience goes to the player and, in full and not divided, to each hero. The hero
    // cap reads the player's level, so keep the player's grant first.
    grantReward(c.server, player, gold, 0, exp, 0, goods);
    const std::vector<std::int64_t> heroes = heroIdsOf(closed);
    for (std::int64_t hero : heroes) grantHeroExp(c.server, player, hero, exp);

    const bool elite = closed.value("elite", false);
    if (!activity) {
        const Json& battles = resTable(c.server, "json/AllBattles.json");
        const char* top = elite ? "top_extra" : "top_battle";
        // The top moves only when this battle is the very next one of its difficulty. With the top
        // at 2, winning 3 raises it, while replaying 1 changes nothing.
        if (battleId == nextBattleOf(battles, elite, intOr(player, top, 0))) player[top] = battleId;
    }
    // Keyed by battle id; the sweep word reads the star kept here to decide whether a battle may
    // be swept.
    Json& results = objectMember(player, "battleResults");
    Json& best = objectMember(results, std::to_string(battleId));
    best["stage"] = *stage;
    best["activity"] = activity;
    best["star"] = std::max(intOr(best, "star", 0), *star);
    // The first score is stored as it is, so that even a negative one is not lifted to the default
    // of 0. Later scores only replace a lower one.
    best["score"] = best.contains("score") ? std::max(intOr(best, "score", 0), *score) : *score;

    if (activity) {
        countDailyTask(c.server, player, isBiography(c.server, *stage) ? 8 : 7, 1, c.now);
    } else {
        // An elite win counts for two tasks, its own (3) and the general one (2).
        if (elite) countDailyTask(c.server, player, 3, 1, c.now);
        countDailyTask(c.server, player, 2, 1, c.now);
    }

    Json reply = winReply(c, heroes, gold, exp);
    const int every = c.server.bailongEvery();
    if (!activity && !elite) {
        const std::int64_t wins = addClamped(intOr(player, "normalWins", 0), 1);
        player["normalWins"] = wins;
        // An interval of 0 or less turns encounters off and must be tested before the remainder,
        // which would divide by zero. With an interval of 5, wins 5, 10 and 15 qualify.
        if (every > 0 && wins % every == 0) {
            if (const std::int64_t dragon = dragonOf(c.server, *stage); dragon > 0) {
                // The id is one past the account's last record number and is stored back, so the
                // next record gets another. Writing openBailong replaces an encounter that was
                // never fought.
                const std::int64_t recordId = addClamped(intOr(player, "lastBattleRecord", 0), 1);
                player["lastBattleRecord"] = recordId;
                player["openBailong"] = Json{{"id", recordId}, {"monster", dragon}, {"heroes", heroes}};
                reply["bailong"] = Json{{"monster", {{"id", dragon}}}, {"record", {{"id", recordId}}}};
            }
        }
    }
    return reply;
}

// Settles the dragon record left by settleBattle. Stamina is taken only on a loss here, and a win
// pays fixed goods plus the gold and experience of the dragon's row.
Json finishBailong(RequestContext& c) {
    Json* record = openRecord(c, "openBailong", nullptr, intField(c.data, "bl_record_id"));
    if (!record) return errorReply(kCodeNoRecord);
    const std::optional<bool> win = winOf(c.data);
    if (!win) return errorReply(kCodeMalformedRequest);
    Json& player = c.account->player;
    const Json closed = *record;
    player.erase("openBailong");
    const std::int64_t dragonId = intOr(closed, "monster", 0);
    const Json* dragon = nullptr;
    const Json& dragons = resTable(c.server, "json/AllBLMonsters.json");
    if (dragons.is_array())
        for (const Json& d : dragons)
            if (intOr(d, "id", -1) == dragonId) dragon = &d;
    // Stands in when the dragon is not in the table, so the amounts below fall back to 0. It is a
    // named local because row refers to it until the end.
    const Json none = Json::object();
    const Json& row = dragon ? *dragon : none;
    if (!*win) {
        takeStamina(c, intOr(row, "stamina", 0));
        return Json::object();
    }
    // The goods: the soul stone of each hero of the granting battle, and two of the first supply.
    const std::vector<std::int64_t> heroes = heroIdsOf(closed);
    Json awardProps = Json::object();
    const Json& heroTable = resTable(c.server, "json/AllHeros.json");
    for (std::int64_t hero : heroes)
        if (const std::int64_t soul = intOr(rowOf(heroTable, hero), "soul", 0); soul > 0) {
            // Grouped by stone id, so two heroes with the same stone give one entry with num 2.
            Json& entry = objectMember(awardProps, std::to_string(soul));
            entry["num"] = intOr(entry, "num", 0) + 1;
        }
    awardProps["60001"] = Json{{"num", 2}};
    // The reply wants the goods keyed by id, the grant wants a list, so the same goods are written
    // in both forms. The keys were made from numbers, so they convert back.
    Json goods = Json::array();
    for (const auto& [id, entry] : awardProps.items())
        goods.push_back({{"id", std::stoll(id)}, {"num", intOr(entry, "num", 1)}});
    const std::int64_t gold = intOr(row, "gold_award", 0);
    grantReward(c.server, player, gold, 0, intOr(row, "player_exp", 0), 0, goods);
    const std::int64_t heroExp = intOr(row, "hero_exp", 0);
    for (std::int64_t hero : heroes) grantHeroExp(c.server, player, hero, heroExp);
    // The awards show the hero experience, which has its own column here; the player's share is
    // not reported there.
    Json reply = winReply(c, heroes, gold, heroExp);
    reply["award_props"] = std::move(awardProps);
    return reply;
}

} // namespace

// One handler serves two words, so the lambdas fix the activity flag for each.
void registerSettlementWords(DevServer& server) {
    server.registerWord("finishBattle", [](RequestContext& c) { return settleBattle(c, false); }, true);
    server.registerWord("finishActivity", [](RequestContext& c) { return settleBattle(c, true); }, true);
    server.registerWord("finishBailong", finishBailong, true);
}

} // namespace devserver
