/*
 * Decodes the dragon-boss rows into prototypes keyed by their integer id and gives out copies, so
 * a change to one record reaches neither the prototype nor another record.
 */
#include "manager/ManagerSacred.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/Log.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerSacred> g_managersacred;

ManagerSacred& ManagerSacred::getInstance() {
    if (!g_managersacred) g_managersacred = std::make_unique<ManagerSacred>();
    return *g_managersacred;
}

void ManagerSacred::clear() {
    g_managersacred.reset();
}

ManagerSacred::ManagerSacred() {
    const auto rows = getJsonArrayData(g_enum_n_json_file_name_id::ALL_SACRED);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Tested on the raw row before decoding, so that a row without an integer id cannot take a
        // place in the map under a default id.
        const Json* id = jsonMember(rows[i], "id");
        if (!id || !id->is_number_integer()) {
            engine::logInfo("AllBLMonsters.json: row %zu has no id; left out", i + 1);
            continue;
        }
        BaseSacred s;
        s.initWithConfig(rows[i]);
        // A later row of the same id replaces an earlier one.
        t_sacreds.insert_or_assign(s.getId(), std::move(s));
    }
}

std::shared_ptr<BaseSacred> ManagerSacred::createSacred(int id) const {
    auto it = t_sacreds.find(id);
    if (it == t_sacreds.end()) return nullptr;
    return std::make_shared<BaseSacred>(it->second);
}
