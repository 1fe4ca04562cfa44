/*
 * Decodes nine JSON tables into rows, indexes those rows by hero or effect id, and builds one
 * ready hero record per usable id. current() hands out a shared const set and replaces it when a
 * source table changes; the constructor fills rows first, then indexes, then prototypes, since
 * build() reads the indexes through configRows(). createHero() clones a finished prototype or logs
 * why there is none. The indexes hold raw pointers into the row vectors, so those vectors must
 * stay as they are once the constructor has run.
 */
#include "manager/HeroTables.h"

#include <charconv>
#include <mutex>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/Log.h"
#include "util/ValueFunctions.h"

namespace {

using Json = engine::Json;
namespace T = g_enum_n_json_file_name_id;

// The order is a contract: the constructor picks its tables by position, 0 for the hero list up to
// 8 for the skill level-ups, so an insertion here shifts those indexes.
constexpr int kSourceIds[] = {T::ALL_HEROS,           T::HERO_PROTOS,      T::GENERALS_STAR_UP,
                              T::GENERALS_GRADE_DATA, T::GENERALS_LEVEL_UP, T::GENERALS_STAR_GOLD_UP,
                              T::SKILL_BASE_INFO,     T::SKILL_EFFECT_INFO, T::SKILL_LEVEL_UP};

// A table's top-level values in order: an array's elements, an object's member values.
std::vector<Json> rowsOf(const Json& table) {
    std::vector<Json> out;
    if (table.is_array() || table.is_object()) {
        out.reserve(table.size());
        for (const Json& row : table)
            out.push_back(row);
    }
    return out;
}

// Rows of a list table grouped by an id column, each group in file order.
std::unordered_map<int, std::vector<const Json*>> groupBy(const std::vector<Json>& rows, std::string_view column) {
    // The pointers aim at elements of the caller's vector, which must outlive the map and not
    // grow. A row without the column lands under id 0.
    std::unordered_map<int, std::vector<const Json*>> out;
    for (const Json& r : rows)
        if (r.is_object()) out[initJsonField<int>(r, column, 0)].push_back(&r);
    return out;
}

} // namespace

std::shared_ptr<const HeroTables> HeroTables::current() {
    Sources sources;
    for (int id : kSourceIds)
        sources.push_back(getJsonTable(id));
    static std::mutex mutex;
    static std::shared_ptr<const HeroTables> last;
    std::lock_guard<std::mutex> lock(mutex);
    // Pointers are compared, not contents. The held object keeps its old sources alive, so a newly
    // decoded table cannot turn up at the same address and pass for unchanged.
    if (!last || last->sources_ != sources) last = std::make_shared<const HeroTables>(std::move(sources));
    return last;
}

HeroTables::HeroTables(Sources sources) : sources_(std::move(sources)) {
    t_all_heros = *sources_[0];
    t_hero_protos = *sources_[1];
    t_growup = rowsOf(*sources_[2]);
    t_grade = rowsOf(*sources_[3]);
    t_level_up = rowsOf(*sources_[4]);
    t_star_up = rowsOf(*sources_[5]);
    t_skill_base = rowsOf(*sources_[6]);
    t_skill_effect = rowsOf(*sources_[7]);
    for (Json& row : rowsOf(*sources_[8])) {
        // Slots 1 to 4 go to elements 0 to 3; a row without s_no reads as 0 and is left out.
        const int slot = initJsonField<int>(row, "s_no", 0);
        if (slot < 1 || slot > 4) {
            engine::logInfo("SkillLevelUpTable.json: a row names skill slot %d; left out", slot);
            continue;
        }
        t_skill_level_up[size_t(slot - 1)].push_back(std::move(row));
    }
    // The rows of a hero are found by index instead of a walk over each table,
    // with the same file order and first match.
    growupByHero = groupBy(t_growup, "heroid");
    gradeByHero = groupBy(t_grade, "heroid");
    skillByHero = groupBy(t_skill_base, "generals_id");
    // emplace keeps the first row when an effect id repeats.
    for (const Json& r : t_skill_effect)
        if (r.is_object()) effectById.emplace(initJsonField<int>(r, "effect_id", 0), &r);

    if (!t_all_heros.is_object()) return;
    for (auto& [key, row] : t_all_heros.items()) {
        int id = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // Only the text a lookup by id would ask for ("101", not "0101") names a hero.
        if (ec != std::errc() || end != key.data() + key.size() || std::to_string(id) != key) continue;
        prototypes_.emplace(id, build(id));
    }
}

// Collects borrowed pointers for one hero; a gap shows as a null hero or proto or an empty list.
// findEffect captures this object, so the result must not outlive the tables.
GeneralsConfigRows HeroTables::configRows(int heroId) const {
    GeneralsConfigRows rows;
    const Json* hero = jsonMember(t_all_heros, std::to_string(heroId));
    rows.hero = hero && hero->is_object() ? hero : nullptr;
    if (rows.hero) {
        const Json* proto = jsonMember(t_hero_protos, initJsonField(*rows.hero, "armature", ""));
        rows.proto = proto && proto->is_object() ? proto : nullptr;
    }
    auto rowsOfHero = [heroId](const auto& index) {
        auto it = index.find(heroId);
        return it == index.end() ? std::vector<const Json*>{} : it->second;
    };
    rows.growup = rowsOfHero(growupByHero);
    rows.grade = rowsOfHero(gradeByHero);
    rows.skill = rowsOfHero(skillByHero);
    rows.findEffect = [this](int effectId) -> const Json* {
        auto it = effectById.find(effectId);
        return it == effectById.end() ? nullptr : it->second;
    };
    return rows;
}

HeroTables::Prototype HeroTables::build(int heroId) const {
    const GeneralsConfigRows rows = configRows(heroId);
    // The checks run from first to last, and the first failure is the one kept and later logged.
    const char* missing = nullptr;
    if (!rows.hero)
        missing = "缺少武将id";
    else if (rows.growup.empty())
        missing = "createBaseGeneralsById 缺少武将 星阶成长率 id";
    else if (!rows.proto)
        missing = "createBaseGeneralsById 缺少武将动画原画数据 id";
    else if (rows.grade.empty())
        missing = "createBaseGeneralsById 缺少武将装备数据 id";
    else if (rows.skill.empty())
        missing = "createBaseGeneralsById 缺少武将技能数据  id";
    else if (initJsonField<int>(*rows.hero, "isok", 0) == 0)
        missing = "createBaseGeneralsById 缺少武将不能用id";
    if (missing) return {nullptr, missing};
    auto hero = BaseGenerals::create();
    hero->initWithConfig(rows);
    hero->setExperiencelMax(t_level_up.empty() ? 0 : initJsonField<long long>(t_level_up.front(), "exp", 0));
    // The row count is the level cap, so 60 rows give a cap of 60.
    hero->setLevelMax(int(t_level_up.size()));
    return {hero, nullptr};
}

std::shared_ptr<BaseGenerals> HeroTables::createHero(int heroId) const {
    auto it = prototypes_.find(heroId);
    const char* missing = it == prototypes_.end() ? "缺少武将id" : it->second.missing;
    if (missing) {
        engine::debugLog("%s%d", missing, heroId);
        return nullptr;
    }
    return it->second.hero->clone();
}
