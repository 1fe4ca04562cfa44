// The words that grow an owned hero: its star (souls), its grade (the worn pieces)
// and its level (experience items). Each keeps the stored record's stats as the
// tables imply them: the grade row's values, plus (level - 1) x the star's growth
// for HP, attack and defence, plus the bonuses of every worn piece (the record's
// equipment_<slot> holds the piece's id), since the client takes the worn share
// off the totals. Neither the star-up nor the grade-up charges gold: the client
// tests and takes none.
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace devserver {
namespace {

constexpr int kCodeNoSuchHero = 7207;    // "此武将不存在"
constexpr int kCodeTopStar = 7203;       // "已经升星至顶级，无法升星武将"
constexpr int kCodeTooFewSouls = 5213;   // "将魂不足"
constexpr int kCodeIncomplete = 7006;    // "装备错误或者装备不齐全,无法进阶武将"
constexpr int kCodeTooFewItems = 8001;   // "经验书不足"
constexpr int kCodeNotAnItem = 8002;     // "经验书错误"
constexpr int kCodeTopLevel = 7205;      // "已经升级至顶级，无法升级"
constexpr int kTopStar = 5;
// Equals the number of names in kGradeKeys, which gradeOf reads up to this bound; the two must
// change together.
constexpr int kTopGrade = 11;
constexpr int kSlots = 6;
constexpr std::int64_t kAchAdvanced = 3;
constexpr std::int64_t kAchRisingStar = 4;

// These names are used as keys in the grade rows, the piece rows and the hero record alike; restat
// writes exactly these.
const char* const kStats[] = {"ap", "dp", "hp", "violence", "health_recover", "magic_recover",
                              "luck", "attack_speed", "defense_sustain"};
// A grade's number is its position plus one: white is 1, blue 4, purple 7 and orange 11.
const char* const kGradeKeys[] = {"white", "green", "green1", "blue", "blue1", "blue2",
                                  "purple", "purple1", "purple2", "purple3", "orange"};

double numberOr(const Json& object, const char* key, double fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

Json rounded(double v) {
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 9e15) return Json(static_cast<std::int64_t>(r));
    return Json(r);
}

// Keeps the table's order, and callers use the position as the grade or star: index 0 is the
// first. The tables must therefore list a hero's rows in ascending order.
std::vector<const Json*> heroRows(const Json& table, std::int64_t heroId) {
    std::vector<const Json*> rows;
    if (!table.is_array()) return rows;
    for (const Json& row : table)
        if (row.is_object() && numOr(row, "heroid", -1) == heroId) rows.push_back(&row);
    return rows;
}

// For tables that are objects keyed by id. The pointer leads into the table, and null stands for
// an unknown id.
const Json* rowOf(const Json& table, const std::string& id) {
    if (!table.is_object()) return nullptr;
    auto it = table.find(id);
    return it != table.end() && it->is_object() ? &*it : nullptr;
}

// A record whose grade is missing, not a string or not among the known names counts as grade 1.
int gradeOf(const Json& record) {
    auto it = record.find("grade");
    if (it == record.end() || !it->is_string()) return 1;
    for (int g = 1; g <= kTopGrade; ++g)
        if (*it == kGradeKeys[g - 1]) return g;
    return 1;
}

std::int64_t heldOf(const Json& player, const std::string& goodId) {
    auto props = player.find("props");
    if (props == player.end() || !props->is_object()) return 0;
    auto good = props->find(goodId);
    if (good == props->end() || !good->is_object()) return 0;
    return numOr(*good, "num", 0);
}

// Rewrites the good's entry with what is left and removes it at 0, so a used-up good disappears
// from props. Callers compare heldOf with the need beforehand.
void take(Json& player, const std::string& goodId, std::int64_t n) {
    Json& props = objectMember(player, "props");
    const std::int64_t left = subClamped(heldOf(player, goodId), n);
    if (left > 0)
        props[goodId] = Json{{"num", left}};
    else
        props.erase(goodId);
}

// The record's stats from its grade, star, level and worn pieces.
void restat(const DevServer& server, Json& record) {
    // The stats are built anew from the tables and not adjusted, so a second call changes nothing.
    // It has to run after a change of star, grade, level or worn piece, because it reads all four
    // from the record.
    const std::int64_t heroId = numOr(record, "heroid", 0);
    const std::vector<const Json*> grades = heroRows(resTable(server, "json/HeroGradeTable.json"), heroId);
    const std::vector<const Json*> growth = heroRows(resTable(server, "json/HeroGrowupTable.json"), heroId);
    const Json empty = Json::object();
    const int grade = gradeOf(record);
    const std::int64_t star = numOr(record, "star", 1);
    std::int64_t level = numOr(record, "level", 1);
    // A stored level of 0 is read as 70, the same reading as in upHeroLevel.
    if (level == 0) level = 70;
    // Grade and star count from 1 and the rows from 0. A grade or star that has no row falls back
    // to an empty object, which contributes 0 to the sums.
    const Json& row = grade >= 1 && std::size_t(grade) <= grades.size() ? *grades[std::size_t(grade - 1)] : empty;
    const Json& grow = star >= 1 && std::size_t(star) <= growth.size() ? *growth[std::size_t(star - 1)] : empty;
    std::map<std::string, double> value;
    for (const char* stat : kStats)
        value[stat] = numberOr(row, stat, 0);
    // Level 1 has no growth. With a base hp of 100, a k_hp of 12.5 and level 5, the hp is 100 + 4
    // x 12.5 = 150 before the pieces.
    const double steps = double(std::max<std::int64_t>(level, 1) - 1);
    value["hp"] += steps * numberOr(grow, "k_hp", 0);
    value["ap"] += steps * numberOr(grow, "k_ap", 0);
    value["dp"] += steps * numberOr(grow, "k_dp", 0);
    const Json& pieces = resTable(server, "json/AllEquipments.json");
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::int64_t piece = numOr(record, ("equipment_" + std::to_string(slot)).c_str(), 0);
        // 0 marks an empty slot; a piece id that the table lacks adds nothing.
        if (piece == 0) continue;
        if (const Json* p = rowOf(pieces, std::to_string(piece)))
            for (const char* stat : kStats)
                value[stat] += numberOr(*p, stat, 0);
    }
    // Rounding waits until the sums are complete, so the rounding errors of single pieces do not
    // add up.
    for (const auto& [stat, v] : value)
        record[stat] = rounded(v);
}

// The owned hero's stored record, or null.
Json* ownedHero(RequestContext& c, std::int64_t heroId) {
    // The record is found under the hero's id as a decimal string. The pointer leads into the
    // account, so changes made through it are stored.
    Json& heros = objectMember(c.account->player, "heros");
    auto it = heros.find(std::to_string(heroId));
    return it != heros.end() && it->is_object() ? &*it : nullptr;
}

// One more on the account's open achievement of the kind (for ADVANCED, the one whose grade is reached).
void countAchievement(const DevServer& server, Json& player, std::int64_t kind, std::int64_t grade) {
    Json& open = objectMember(player, "achievements");
    const Json& table = resTable(server, "json/achievement_info.json");
    if (!table.is_array()) return;
    for (const Json& row : table) {
        if (!row.is_object() || numOr(row, "type", 0) != kind) continue;
        // The grade must match exactly: reaching grade 4 counts for a row with conditions_2 of 4,
        // not for one with 3.
        if (kind == kAchAdvanced && numOr(row, "conditions_2", 0) != grade) continue;
        const std::string id = std::to_string(numOr(row, "id", 0));
        // Counting happens only on an entry that is already open. The first open match in table
        // order gets the step and the search ends there.
        if (!open.contains(id)) continue;
        open[id] = addClamped(wholeNumber(open[id], 0), 1);
        return;
    }
}

Json upHeroStar(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    if (!heroId) return errorReply(kCodeMalformedRequest);
    Json* hero = ownedHero(c, *heroId);
    if (!hero) return errorReply(kCodeNoSuchHero);
    const std::int64_t star = numOr(*hero, "star", 1);
    if (star >= kTopStar) return errorReply(kCodeTopStar);
    const Json* row = rowOf(resTable(c.server, "json/AllHeros.json"), std::to_string(*heroId));
    const Json& stars = resTable(c.server, "json/HeroStarUpTable.json");
    // The price row is the one for the star the hero has now, not the one it will reach: going
    // from 2 to 3 costs the soul_num of the row with star 2.
    std::int64_t need = 0;
    if (stars.is_array())
        for (const Json& r : stars)
            if (r.is_object() && numOr(r, "star", 0) == star) need = numOr(r, "soul_num", 0);
    // Souls are ordinary goods in props; the hero's own row names which good is its soul.
    const std::string soul = std::to_string(row ? numOr(*row, "soul", 0) : 0);
    Json& player = c.account->player;
    if (heldOf(player, soul) < need) return errorReply(kCodeTooFewSouls);
    take(player, soul, need);
    (*hero)["star"] = star + 1;
    // Comes after the new star is written, since the star selects the growth row.
    restat(c.server, *hero);
    countAchievement(c.server, player, kAchRisingStar, 0);
    return Json{{"hero", *hero}};
}

Json upHeroGrade(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    if (!heroId) return errorReply(kCodeMalformedRequest);
    Json* hero = ownedHero(c, *heroId);
    if (!hero) return errorReply(kCodeNoSuchHero);
    const int grade = gradeOf(*hero);
    if (grade >= kTopGrade) return errorReply(kCodeIncomplete);
    const std::vector<const Json*> grades = heroRows(resTable(c.server, "json/HeroGradeTable.json"), *heroId);
    // The current grade's row is at grade - 1 and the next one's at grade, so the next must exist:
    // a hero at grade 3 needs at least four rows.
    if (std::size_t(grade) >= grades.size()) return errorReply(kCodeIncomplete);
    const Json& row = *grades[std::size_t(grade - 1)];
    // A slot for which the grade's row names a piece must be worn. Only whether something is worn
    // is tested here; equipHero is where a piece is matched to its slot.
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string key = "equipment_" + std::to_string(slot);
        if (numOr(row, key.c_str(), 0) != 0 && numOr(*hero, key.c_str(), 0) == 0) return errorReply(kCodeIncomplete);
    }
    const Json& next = *grades[std::size_t(grade)];
    // The next row's own name is preferred. The fallback kGradeKeys[grade] is also the next grade,
    // because the names are indexed from 0.
    auto key = next.find("grade");
    (*hero)["grade"] = key != next.end() && key->is_string() ? key->get<std::string>() : kGradeKeys[grade];
    // The worn pieces are used up: the slots are emptied and nothing goes back to props. This
    // precedes restat, so their bonuses leave the totals.
    for (int slot = 1; slot <= kSlots; ++slot)
        (*hero)["equipment_" + std::to_string(slot)] = 0;
    restat(c.server, *hero);
    // Passes the grade just reached, which countAchievement compares with conditions_2.
    countAchievement(c.server, c.account->player, kAchAdvanced, grade + 1);
    return Json{{"hero", *hero}};
}

Json upHeroLevel(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    auto supplys = c.data.find("supplys");
    if (!heroId || supplys == c.data.end() || !supplys->is_array()) return errorReply(kCodeMalformedRequest);
    Json* hero = ownedHero(c, *heroId);
    if (!hero) return errorReply(kCodeNoSuchHero);
    Json& player = c.account->player;
    const Json& items = resTable(c.server, "json/AllSupplys.json");

    // Sums the uses per item over the whole request. With 5 held, two entries of 3 for the same
    // item fail at the second, where the sum is 6.
    std::map<std::string, std::int64_t> uses;
    double gained = 0;
    for (const Json& entry : *supplys) {
        if (!entry.is_object()) return errorReply(kCodeNotAnItem);
        auto id = entry.find("propid");
        const std::string propid = id != entry.end() && id->is_string() ? id->get<std::string>() : "";
        const Json* item = rowOf(items, propid);
        // Only goods of type "exp" are accepted; an unknown id gets the same refusal.
        if (!item || item->value("type", "") != "exp") return errorReply(kCodeNotAnItem);
        const std::int64_t num = numOr(entry, "num", 0);
        if (num < 1) return errorReply(kCodeTooFewItems);
        uses[propid] = addClamped(uses[propid], num);
        // Nothing is taken inside this loop, so a refusal at a later entry leaves the items of the
        // earlier ones untouched.
        if (heldOf(player, propid) < uses[propid]) return errorReply(kCodeTooFewItems);
        gained += double(num) * numberOr(*item, "value", 0);
    }

    const Json& levels = resTable(c.server, "json/HeroLevelUpTable.json");
    const std::int64_t lastLevel = levels.is_array() ? std::int64_t(levels.size()) : 0;
    // The experience needed to leave a level, read by position: level 1 is row 0. Outside the
    // table it is 0, which blocked and atCap treat as a limit.
    auto need = [&](std::int64_t level) -> std::int64_t {
        if (level < 1 || level > lastLevel) return 0;
        return numOr(levels[std::size_t(level - 1)], "exp", 0);
    };
    // Starts as the table's last level and is narrowed to the hero_level_limit of the player's own
    // level when that row exists.
    std::int64_t heroCap = lastLevel;
    const Json& playerLevels = resTable(c.server, "json/PlayerLevelUpTable.json");
    const std::int64_t playerLevel = numOr(player, "level", 1);
    if (playerLevels.is_array() && playerLevel >= 1 && std::size_t(playerLevel) <= playerLevels.size())
        heroCap = numOr(playerLevels[std::size_t(playerLevel - 1)], "hero_level_limit", lastLevel);
    // As the client tests it: a level above a cap, or at one with a full bar, takes no more;
    // a level whose need is 0 (or that the table lacks) holds like a cap.
    auto blocked = [&](std::int64_t e, std::int64_t l) {
        if (l > heroCap || l > lastLevel) return true;
        if (l == heroCap || l == lastLevel || need(l) <= 0) return e >= need(l);
        return false;
    };
    // Unlike blocked, this ignores the experience: it tells whether a full bar may roll over into
    // the next level.
    auto atCap = [&](std::int64_t l) { return l >= heroCap || l >= lastLevel || need(l) <= 0; };

    std::int64_t level = numOr(*hero, "level", 1);
    if (level == 0) level = 70;
    std::int64_t exp = numOr(*hero, "exp", 0);
    // The last refusal, placed before the items are taken, so a hero that can gain nothing costs
    // the player nothing.
    if (blocked(exp, level)) return errorReply(kCodeTopLevel);
    for (const auto& [propid, num] : uses)
        take(player, propid, num);
    // The gain is summed as a double because an item's value may have a fraction; the cast drops
    // what remains of it after the sum.
    exp = addClamped(exp, static_cast<std::int64_t>(gained));
    // With needs of 100, 150 and 200, a hero at level 1 with 300 experience pays 100 and 150 and
    // stops at level 3 with 50.
    while (need(level) <= exp) {
        // At a cap the bar is left exactly full and the excess is lost: capped at level 2, the
        // same hero ends with 150. The test also ends the loop at a level whose need is 0, which
        // would otherwise repeat without end.
        if (atCap(level)) {
            exp = std::max<std::int64_t>(need(level), 0);
            break;
        }
        exp -= need(level);
        ++level;
    }
    (*hero)["level"] = level;
    (*hero)["exp"] = exp;
    restat(c.server, *hero);
    return Json{{"hero", *hero}};
}

// --- skills, synthesis and equipping ---

constexpr int kCodeBadGood = 7001;       // not a good made by synthesis / no slot needs it
constexpr int kCodeShortRecipe = 7003;   // a material held fewer times than needed
constexpr int kCodeNotHeld = 7007;       // the piece is not held
constexpr int kCodeWorn = 7008;          // the slot is worn already
constexpr int kCodeLevelLimit = 7009;    // the hero's level is below the piece's limit
constexpr int kCodeSkillClosed = 7010;   // the skill slot is not open at the hero's grade
constexpr int kCodeNoSkillPoint = 7201;  // no skill point left
constexpr int kCodeTooLittleGold = 4002; // gold below the price
constexpr std::int64_t kSkillPointMax = 10;
// Seconds until one skill point returns.
constexpr std::int64_t kSkillPointPeriod = 360;
constexpr std::int64_t kTaskSkillUp = 5;

// Skill slots 2, 3 and 4 open at these grades (green, blue, purple).
constexpr int kSkillOpenGrade[5] = {0, 1, 2, 4, 7};

// The skill points after the regeneration since the stored moment; the moment moves along its grid.
std::int64_t skillPoints(Json& player, std::int64_t now) {
    std::int64_t points = numOr(player, "skillPoint", 0);
    // A stored moment later than now is pulled back to now, so the elapsed time is not negative.
    std::int64_t at = std::min(numOr(player, "skillPointAt", now), now);
    if (points < kSkillPointMax) {
        // With 3 points, a moment of 1000 and now at 1800, 800 seconds have passed: two points are
        // added and the moment becomes 1720. The 80 seconds left over still count towards the next
        // point.
        const std::int64_t elapsed = subClamped(now, at);
        points = std::min(kSkillPointMax, addClamped(points, elapsed / kSkillPointPeriod));
        at = now - elapsed % kSkillPointPeriod;
    }
    // While full, no waiting time builds up. Points already above the maximum are kept and not cut
    // down to it.
    if (points >= kSkillPointMax) at = now;
    player["skillPoint"] = points;
    player["skillPointAt"] = at;
    return points;
}

Json upHeroSkill(RequestContext& c) {
    const auto heroId = intField(c.data, "heroid");
    const auto slot = intField(c.data, "skill_no");
    if (!heroId || !slot) return errorReply(kCodeMalformedRequest);
    Json* hero = ownedHero(c, *heroId);
    if (!hero) return errorReply(kCodeNoSuchHero);
    // The range test comes first because the slot then indexes kSkillOpenGrade. Slot 3 needs grade
    // 4 and slot 4 needs grade 7.
    if (*slot < 1 || *slot > 4 || gradeOf(*hero) < kSkillOpenGrade[*slot]) return errorReply(kCodeSkillClosed);
    const std::string key = "skill_" + std::to_string(*slot);
    const std::int64_t skill = numOr(*hero, key.c_str(), 1);
    const std::int64_t level = numOr(*hero, "level", 1);
    // Slots 1 and 2 may rise to the hero's level, slot 3 to 20 below it and slot 4 to 40 below. At
    // hero level 50 the caps are 50, 50, 30 and 10.
    const std::int64_t cap = *slot <= 2 ? level : level - (*slot == 3 ? 20 : 40);
    if (skill >= cap) return errorReply(kCodeTopLevel);
    Json& player = c.account->player;
    // Stores the regenerated points even if a refusal follows. That does no harm, since they
    // depend only on the time passed.
    const std::int64_t points = skillPoints(player, c.now);
    if (points < 1) return errorReply(kCodeNoSkillPoint);
    // The price is that of the slot's current skill level, the one being left.
    std::int64_t price = 0;
    const Json& costs = resTable(c.server, "json/SkillLevelUpTable.json");
    if (costs.is_array())
        for (const Json& r : costs)
            if (r.is_object() && numOr(r, "s_no", 0) == *slot && numOr(r, "lv", 0) == skill) price = numOr(r, "gold", 0);
    const std::int64_t gold = numOr(player, "gold", 0);
    if (gold < price) return errorReply(kCodeTooLittleGold);

    (*hero)[key] = skill + 1;
    // From full, the next point is a whole period from now.
    if (points >= kSkillPointMax) player["skillPointAt"] = c.now;
    player["skillPoint"] = points - 1;
    player["gold"] = gold - price;
    countDailyTask(c.server, player, kTaskSkillUp, 1, c.now);
    // Read back from the record because skillPoints may have moved it. If the moment lies 80
    // seconds back, next_time is 360 - 80 = 280.
    const std::int64_t at = numOr(player, "skillPointAt", c.now);
    return Json{{"hero", *hero},
                {"new_gold", gold - price},
                {"skillpointRecover",
                 {{"new_point", points - 1}, {"next_time", subClamped(kSkillPointPeriod, subClamped(c.now, at))}}}};
}

// A good's recipe as the client reads it: equipment from its scroll, fragment and materials 1..4; a scroll from
// its fragment. Empty for a good that is not made.
std::vector<std::pair<std::string, std::int64_t>> recipeOf(const DevServer& server, const std::string& id,
                                                           std::int64_t& price) {
    // Equipment is looked up before scrolls, so an id found there is not tried as a scroll, even
    // if it cannot be made. The price is written only for a good that can be, and the caller must
    // set it beforehand.
    std::vector<std::pair<std::string, std::int64_t>> recipe;
    auto add = [&](const Json& row, const char* idKey, const char* numKey) {
        const std::int64_t good = numOr(row, idKey, 0);
        // An id of 0 marks an unused place in the recipe and is skipped.
        if (good != 0) recipe.emplace_back(std::to_string(good), numOr(row, numKey, 0));
    };
    if (const Json* piece = rowOf(resTable(server, "json/AllEquipments.json"), id)) {
        if (numOr(*piece, "compound_priority", 0) != 1) return recipe;
        price = numOr(*piece, "compound_price", 0);
        add(*piece, "scroll", "s_num");
        add(*piece, "fragment", "f_num");
        for (int m = 1; m <= 4; ++m)
            add(*piece, ("material_" + std::to_string(m)).c_str(), ("num_" + std::to_string(m)).c_str());
    } else if (const Json* scroll = rowOf(resTable(server, "json/AllScrolls.json"), id)) {
        price = numOr(*scroll, "compound_price", 0);
        add(*scroll, "fragment", "f_num");
    }
    return recipe;
}

Json compoundProp(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    const auto propid = intField(c.data, "propid");
    if (!heroId || !propid) return errorReply(kCodeMalformedRequest);
    // The hero must be owned, but its record plays no part in the synthesis.
    if (!ownedHero(c, *heroId)) return errorReply(kCodeNoSuchHero);
    const std::string id = std::to_string(*propid);
    std::int64_t price = 0;
    const auto recipe = recipeOf(c.server, id, price);
    if (recipe.empty()) return errorReply(kCodeBadGood);
    Json& player = c.account->player;
    // Materials and gold are checked in full before the first one is taken, so a refusal leaves
    // props and gold as they were.
    for (const auto& [good, need] : recipe)
        if (heldOf(player, good) < need) return errorReply(kCodeShortRecipe);
    const std::int64_t gold = numOr(player, "gold", 0);
    if (gold < price) return errorReply(kCodeTooLittleGold);
    for (const auto& [good, need] : recipe)
        take(player, good, need);
    player["gold"] = gold - price;
    // Read after the materials are gone; the stored count stops at 999.
    objectMember(player, "props")[id] = Json{{"num", std::min<std::int64_t>(addClamped(heldOf(player, id), 1), 999)}};
    return Json{{"props", player["props"]}};
}

Json equipHero(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    const auto pieceId = intField(c.data, "equipmentId");
    if (!heroId || !pieceId) return errorReply(kCodeMalformedRequest);
    Json* hero = ownedHero(c, *heroId);
    if (!hero) return errorReply(kCodeNoSuchHero);
    Json& player = c.account->player;
    const std::string id = std::to_string(*pieceId);
    // The piece has to come from the player's props, where take removes it further down.
    if (heldOf(player, id) < 1) return errorReply(kCodeNotHeld);
    const std::vector<const Json*> grades = heroRows(resTable(c.server, "json/HeroGradeTable.json"), *heroId);
    const int grade = gradeOf(*hero);
    if (grade < 1 || std::size_t(grade) > grades.size()) return errorReply(kCodeBadGood);
    int slot = 0;
    // The piece's slot is the first one where the row of the hero's present grade names it, so a
    // piece meant for another grade is refused.
    for (int s = 1; s <= kSlots && slot == 0; ++s)
        if (numOr(*grades[std::size_t(grade - 1)], ("equipment_" + std::to_string(s)).c_str(), 0) == *pieceId) slot = s;
    if (slot == 0) return errorReply(kCodeBadGood);
    const std::string key = "equipment_" + std::to_string(slot);
    if (numOr(*hero, key.c_str(), 0) != 0) return errorReply(kCodeWorn);
    const Json* piece = rowOf(resTable(c.server, "json/AllEquipments.json"), id);
    // The level limit applies only when the table knows the piece; without a row there is no limit
    // to compare.
    if (piece && numOr(*hero, "level", 1) < numOr(*piece, "level_limit", 0)) return errorReply(kCodeLevelLimit);
    take(player, id, 1);
    (*hero)[key] = *pieceId;
    // Runs once the slot holds the new id, so that the piece's bonuses enter the totals.
    restat(c.server, *hero);
    return Json{{"hero", *hero}};
}

} // namespace

// The handlers reach the player through c.account without testing it, so these words depend on a
// request that has an account.
void registerGrowthWords(DevServer& server) {
    server.registerWord("upHeroStar", upHeroStar, true);
    server.registerWord("upHeroGrade", upHeroGrade, true);
    server.registerWord("upHeroLevel", upHeroLevel, true);
    server.registerWord("upHeroSkill", upHeroSkill, true);
    server.registerWord("compoundProp", compoundProp, true);
    server.registerWord("equipHero", equipHero, true);
}

} // namespace devserver
