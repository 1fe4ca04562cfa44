#include "support/RecordTables.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/FileUtils.h"
#include "util/ValueFunctions.h"

namespace testsupport {

void useRepoData() {
    engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"res", "res/json"});
}

std::unique_ptr<RecordTables> RecordTables::load() {
    namespace T = g_enum_n_json_file_name_id;
    auto t = std::make_unique<RecordTables>();
    t->heroes = getJsonData(T::ALL_HEROS);
    t->protos = getJsonData(T::HERO_PROTOS);
    t->growup = getJsonArrayData(T::GENERALS_STAR_UP);
    t->grade = getJsonArrayData(T::GENERALS_GRADE_DATA);
    t->skill = getJsonArrayData(T::SKILL_BASE_INFO);
    t->effect = getJsonArrayData(T::SKILL_EFFECT_INFO);
    t->levels = getJsonArrayData(T::GENERALS_LEVEL_UP);
    for (auto& e : t->effect)
        t->effectById.emplace(initJsonField<int>(e, "effect_id", 0), &e);
    return t;
}

std::vector<int> RecordTables::heroIds() const {
    std::vector<int> ids;
    for (auto& [key, row] : heroes.items())
        ids.push_back(initJsonField<int>(row, "id", 0));
    return ids;
}

GeneralsConfigRows RecordTables::rowsOf(int heroId) const {
    GeneralsConfigRows rows;
    rows.hero = jsonMember(heroes, std::to_string(heroId));
    if (rows.hero) rows.proto = jsonMember(protos, initJsonField(*rows.hero, "armature", ""));
    for (auto& r : growup)
        if (initJsonField<int>(r, "heroid", 0) == heroId) rows.growup.push_back(&r);
    for (auto& r : grade)
        if (initJsonField<int>(r, "heroid", 0) == heroId) rows.grade.push_back(&r);
    for (auto& r : skill)
        if (initJsonField<int>(r, "generals_id", 0) == heroId) rows.skill.push_back(&r);
    rows.findEffect = [this](int id) -> const engine::Json* {
        auto it = effectById.find(id);
        return it == effectById.end() ? nullptr : it->second;
    };
    return rows;
}

std::shared_ptr<BaseGenerals> RecordTables::buildHero(int heroId) const {
    auto rows = rowsOf(heroId);
    if (!rows.hero) return nullptr;
    auto hero = BaseGenerals::create();
    hero->initWithConfig(rows);
    hero->setLevelMax(int(levels.size()));
    if (!levels.empty()) hero->setExperiencelMax(initJsonField<long long>(levels[0], "exp", 0));
    return hero;
}

} // namespace testsupport
