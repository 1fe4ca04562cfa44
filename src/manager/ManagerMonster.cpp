/*
 * Decodes a table of monster rows into prototypes keyed by the row's text key, and answers each
 * request with a copy of one. The integer and JSON lookups both end in the text lookup, so the
 * number 101 and the text "101" find the same row. A table that is not an object leaves the
 * factory empty, and lookups then give null.
 */
#include "manager/ManagerMonster.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/Log.h"

std::unique_ptr<ManagerMonster> g_managermonster;

ManagerMonster& ManagerMonster::getInstance() {
    if (!g_managermonster) g_managermonster = std::make_unique<ManagerMonster>();
    return *g_managermonster;
}

void ManagerMonster::clear() {
    g_managermonster.reset();
}

ManagerMonster::ManagerMonster() {
    const Json table = getJsonData(g_enum_n_json_file_name_id::ALL_MONSTERS);
    if (!table.is_object()) return;
    for (auto& [key, row] : table.items()) {
        if (!row.is_object()) {
            engine::logInfo("AllMonsters.json: monster %s is not a row; left out", key.c_str());
            continue;
        }
        BaseMonster m;
        m.initWithConfig(row);
        t_monsters.emplace(key, std::move(m));
    }
}

std::shared_ptr<BaseMonster> ManagerMonster::createMonster(std::string_view id) const {
    auto it = t_monsters.find(id);
    if (it == t_monsters.end()) return nullptr;
    return std::make_shared<BaseMonster>(it->second);
}

std::shared_ptr<BaseMonster> ManagerMonster::createMonster(long long id) const {
    // The temporary text lives until the whole expression ends, so the view stays valid during the
    // lookup.
    return createMonster(std::string_view(std::to_string(id)));
}

std::shared_ptr<BaseMonster> ManagerMonster::createMonster(const engine::Json& id) const {
    if (id.is_number_integer()) return createMonster(id.get<long long>());
    if (id.is_string()) return createMonster(std::string_view(id.get_ref<const std::string&>()));
    return nullptr;
}
