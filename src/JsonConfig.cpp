#include "JsonConfig.h"

#include "GameGlobal.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <mutex>
#include <unordered_map>

namespace {
Json emptyOf(JsonShape s) { return s == JsonShape::Array ? Json::array() : Json::object(); }

// Decoded tables by full path, each beside the text it was decoded from.
struct DecodedTable {
    std::string text;
    std::shared_ptr<const Json> table;
};
std::mutex g_tablesMutex;
std::unordered_map<std::string, DecodedTable> g_tables;
} // namespace

JsonShape expectedJsonShape(int id) {
    using namespace g_enum_n_json_file_name_id;
    switch (id) {
    // Rows whose order is the table's own: guide steps, the n-th use or reset of a day,
    // VIP levels, achievements in display order.
    case GUIDE:
    case CASHCOW_INFO:
    case VIP_INFO:
    case ACHIEVEMENT:
    case CHALLENGE_PRICE:
        return JsonShape::Array;
    // Tables whose n-th row is level n (or grade n, star n): read in file order.
    case GENERALS_STAR_UP:
    case GENERALS_LEVEL_UP:
    case GENERALS_STAR_GOLD_UP:
    case GENERALS_GRADE_DATA:
    case SKILL_LEVEL_UP:
    case USER_LEVLE:
    case REFRESH_COST:
    // One row per skill or effect package, a hero's skills in slot order.
    case SKILL_BASE_INFO:
    case SKILL_EFFECT_INFO:
    // Dragon bosses: a later row of the same id replaces an earlier one.
    case ALL_SACRED:
        return JsonShape::Array;
    default:
        return JsonShape::Object;
    }
}

std::shared_ptr<const Json> readDataTable(const std::string& name, JsonShape shape) {
    auto& fu = engine::FileUtils::getInstance();
    std::string full = fu.fullPathForFilename(name);
    if (full.empty()) {
        engine::logInfo("config: %s not found; using an empty table", name.c_str());
        return std::make_shared<const Json>(emptyOf(shape));
    }
    auto text = fu.getStringFromFile(full);
    if (text) {
        std::lock_guard<std::mutex> lock(g_tablesMutex);
        auto it = g_tables.find(full);
        if (it != g_tables.end() && it->second.text == *text) return it->second.table;
    }
    auto parsed = text ? engine::parseJson(*text) : std::nullopt;
    if (!parsed || !(parsed->is_object() || parsed->is_array())) {
        engine::logInfo("config: %s is not a valid JSON table; using an empty table", full.c_str());
        std::lock_guard<std::mutex> lock(g_tablesMutex);
        g_tables.erase(full);
        return std::make_shared<const Json>(emptyOf(shape));
    }
    auto table = std::make_shared<const Json>(std::move(*parsed));
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    g_tables[full] = DecodedTable{std::move(*text), table};
    return table;
}

Json readDataFile(const std::string& name, JsonShape shape) {
    return *readDataTable(name, shape);
}

std::shared_ptr<const Json> getJsonTable(int id) {
    engine::debugLog("enumSJsonFileNameId == %d", id);
    std::string_view file = getJsonFileName(id);
    if (file.empty()) {
        engine::logInfo("config: no table has id %d", id);
        return std::make_shared<const Json>(Json::object());
    }
    return readDataTable(std::string(file), expectedJsonShape(id));
}

Json getJsonData(int id) {
    return *getJsonTable(id);
}

std::vector<Json> getJsonArrayData(int id) {
    Json t = getJsonData(id);
    std::vector<Json> out;
    out.reserve(t.size());
    if (t.is_array()) {
        for (auto& row : t) out.push_back(row);
    } else if (t.is_object()) {
        for (auto& [k, v] : t.items()) out.push_back(v);
    }
    return out;
}
