/*
 * Reads the activity table once, when the instance is built on first use, and keeps copies of its
 * two arrays. After clear() the next getInstance() reads the table again, and references taken
 * earlier must no longer be used.
 */
#include "base/BaseDataActivities.h"

#include <string_view>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "util/ValueFunctions.h"

std::unique_ptr<BaseDataActivities> g_managerBaseActivitiesData;

namespace {
std::vector<engine::Json> listOf(const engine::Json& table, std::string_view key) {
    const engine::Json* list = jsonMember(table, key);
    // A missing key or a value that is no array gives an empty list.
    if (!list || !list->is_array()) return {};
    return std::vector<engine::Json>(list->begin(), list->end());
}
} // namespace

BaseDataActivities& BaseDataActivities::getInstance() {
    if (!g_managerBaseActivitiesData) g_managerBaseActivitiesData = std::make_unique<BaseDataActivities>();
    return *g_managerBaseActivitiesData;
}

void BaseDataActivities::clear() {
    g_managerBaseActivitiesData.reset();
}

BaseDataActivities::BaseDataActivities() {
    const engine::Json table = getJsonData(g_enum_n_json_file_name_id::BASE_ACTIVITIES);
    AMode = listOf(table, "AMode");
    Activity = listOf(table, "Activity");
}
