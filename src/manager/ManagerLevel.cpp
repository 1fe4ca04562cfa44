/*
 * Loads the campaign tables in the constructor and answers lookups from the sorted lists and
 * id-keyed maps built there. Progress questions compare battle ids from those lists with the ids
 * in the player record, so they rest on ids rising in the order of play. The constructor also
 * feeds the campaign drop index and installs two scene hooks that look the manager up again when
 * called.
 */
#include "manager/ManagerLevel.h"

#include <algorithm>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "SceneHooks.h"
#include "UserData.h"
#include "engine/Log.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerUserData.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerLevel> g_managerlevel;

namespace {

long long rowId(const Json& row) {
    return initJsonField<long long>(row, "id", 0);
}

// The rows of a table that are objects with a whole-number id; the others are named in the log.
std::vector<Json> rowsWithIds(int table) {
    std::vector<Json> rows;
    for (Json& row : getJsonArrayData(table)) {
        const Json* id = jsonMember(row, "id");
        // A text id such as "5" or a fraction such as 5.0 is refused too: the sort and the
        // id-keyed maps both rest on a whole number here.
        if (!id || !id->is_number_integer()) {
            engine::logInfo("%s: a row without a whole-number id; left out",
                            std::string(getJsonFileName(table)).c_str());
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Stable, so rows with equal ids keep their table order; the maps built in the constructor rely on
// that for duplicates.
void sortById(std::vector<Json>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return rowId(a) < rowId(b); });
}

} // namespace

ManagerLevel& ManagerLevel::getInstance() {
    if (!g_managerlevel) g_managerlevel = std::make_unique<ManagerLevel>();
    return *g_managerlevel;
}

void ManagerLevel::clear() {
    g_managerlevel.reset();
}

ManagerLevel::ManagerLevel() {
    namespace T = g_enum_n_json_file_name_id;
    t_json_all_chapters = rowsWithIds(T::LEVLE_CHAPTERS);
    t_json_all_stages = rowsWithIds(T::LEVLE_STAGES);
    t_json_all_battles = rowsWithIds(T::LEVLE_BATTLES);
    for (Json& list : getJsonArrayData(T::BATTLE_MONSTERS))
        if (list.is_array()) t_json_all_battle_monsters.push_back(std::move(list));

    // A row without is_extra counts as normal, and a nonzero value makes it elite. The rows are
    // copied, so the two lists need their own sort below.
    for (const Json& battle : t_json_all_battles)
        (initJsonField<long long>(battle, "is_extra", 0) == 0 ? t_json_all_battles_normal : t_json_all_battles_extra)
            .push_back(battle);
    sortById(t_json_all_chapters);
    sortById(t_json_all_stages);
    sortById(t_json_all_battles);
    sortById(t_json_all_battles_normal);
    sortById(t_json_all_battles_extra);
    // emplace ignores a key that is already there: of two rows with one id, the lookup gives the
    // earlier one in the table. Keys are plain decimal text, so id 101 is found as "101" but not
    // as "0101".
    for (const Json& stage : t_json_all_stages)
        t_json_key_all_stages.emplace(std::to_string(rowId(stage)), stage);
    for (const Json& battle : t_json_all_battles)
        t_json_key_all_battles.emplace(std::to_string(rowId(battle)), battle);

    ManagerDrop::getInstance().initDrop(t_json_all_battle_monsters);

    SceneManagerHooks& hooks = sceneManagerHooks();
    // The hooks capture nothing and go through the global, so after clear they answer false
    // instead of reaching a destroyed object.
    hooks.isStageClearByStageId = [](long long stageId, bool elite) {
        return g_managerlevel && g_managerlevel->isStageClearByStageId(stageId, elite);
    };
    hooks.isBattleEndByStageId = [](long long stageId) {
        return g_managerlevel && g_managerlevel->isBattleEndByStageId(stageId);
    };
}

std::vector<Json> ManagerLevel::getStagesByIndex(int chapterPosition) const {
    std::vector<Json> out;
    for (const Json& stage : t_json_all_stages)
        if (initJsonField<long long>(stage, "chapter", 0) == chapterPosition) out.push_back(stage);
    return out;
}

// Filtering keeps the id order of the source list; isBattleEndByStageId relies on it when it takes
// back() as the stage's last battle.
std::vector<Json> ManagerLevel::getBattlesByStageId(long long stageId, bool elite) const {
    std::vector<Json> out;
    for (const Json& battle : elite ? t_json_all_battles_extra : t_json_all_battles_normal)
        if (initJsonField<long long>(battle, "stage", 0) == stageId) out.push_back(battle);
    return out;
}

std::optional<long long> ManagerLevel::getStagesIdByBattleId(long long battleId) const {
    auto battle = getBattlesByKey(std::to_string(battleId));
    if (!battle) return std::nullopt;
    // A known battle whose row has no stage gives 0, which differs from the empty result for an
    // unknown battle.
    return initJsonField<long long>(*battle, "stage", 0);
}

std::optional<Json> ManagerLevel::getStagesByKey(std::string_view stageId) const {
    // The map's std::less<> lets find take the string_view directly, without building a
    // std::string.
    auto it = t_json_key_all_stages.find(stageId);
    if (it == t_json_key_all_stages.end()) return std::nullopt;
    return it->second;
}

std::optional<Json> ManagerLevel::getBattlesByKey(std::string_view battleId) const {
    auto it = t_json_key_all_battles.find(battleId);
    if (it == t_json_key_all_battles.end()) return std::nullopt;
    return it->second;
}

std::optional<Json> ManagerLevel::getChaptersByIndex(int position) const {
    if (position < 1 || position > getChaptersLength()) return std::nullopt;
    return t_json_all_chapters[size_t(position - 1)];
}

// With ids 101, 102 and 103, 0 gives 101, 101 gives 102, and 103 falls through to
// g_n_user_max_clear_level because the loop stops before the last row. The empty check has to come
// before front().
long long ManagerLevel::getNextBattlesIdById(long long battleId, bool elite) const {
    const std::vector<Json>& list = elite ? t_json_all_battles_extra : t_json_all_battles_normal;
    if (list.empty()) return g_n_user_max_clear_level;
    if (battleId == 0) return rowId(list.front());
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (rowId(list[i]) == battleId) return rowId(list[i + 1]);
    return g_n_user_max_clear_level;
}

// The record holds the next battle to fight, so a battle is cleared when its id is below that. For
// a stage with battles 101 to 103, a next id of 103 gives false and 104 gives true.
bool ManagerLevel::isStageClearByStageId(long long stageId, bool elite) const {
    const UserData& record = UserData::getInstance();
    const long long next = elite ? record.getClearExtraId() : record.getClearLevelId();
    for (const Json& battle : getBattlesByStageId(stageId, elite))
        if (rowId(battle) >= next) return false;
    return true;
}

bool ManagerLevel::isBattleEndByStageId(long long stageId) const {
    const std::vector<Json> battles = getBattlesByStageId(stageId, false);
    // Guards back() below. A stage without normal battles answers false here, while
    // isStageClearByStageId answers true for it.
    if (battles.empty()) return false;
    if (UserData::getInstance().getClearLevelId() != rowId(battles.back())) return false;
    return g_manageruserdata && g_manageruserdata->isBattleOpenNew(false);
}

// With 201 as the next normal battle and 151 as the next elite one, elite play is open; equal ids
// close it.
bool ManagerLevel::isExtraStageCanAttack() {
    const UserData& record = UserData::getInstance();
    return record.getClearExtraId() < record.getClearLevelId();
}
