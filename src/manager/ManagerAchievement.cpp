/*
 * Keeps the list of achievement records, with a show flag that marks the open ones and a finish
 * mark that is set when the goal is met. initData() joins the JSON table with the login reply and
 * ends in update(), which re-tests goals that follow from player level, hero count and campaign
 * progress; grade-ups and star-ups arrive as counts through addAchievementValueByType(). After a
 * claim, receiveAwards() grants the reward and nextStepAchievement() closes the record and opens
 * its successor. Records are shared pointers, so marks set later show in lists already handed out.
 */
#include "manager/ManagerAchievement.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadgameUI.h"
#include "SceneSwitcher.h"
#include "base/BaseGood.h"
#include "base/RewardBundle.h"
#include "engine/Log.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/level/SelectLevelData.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerAchievement> g_managerachievement;

namespace {

using namespace g_enum_n_achievement_type;
using g_enum_n_achievement_priority_value::DISPLAY;
using g_enum_n_achievement_priority_value::NO_DISPLAY;

constexpr int kGoodColumns = 3;
constexpr const char* kWeaponWords[] = {"fan", "sword", "spear", "bow"};

long long satAdd(long long a, long long b) {
    long long sum = 0;
    // An overflow needs both operands of one sign, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return sum;
}

std::optional<int> requiredInt(const Json& object, std::string_view key) {
    // The smallest int stands for absent, so a field holding exactly that value also counts as
    // missing.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int n = initJsonField<int>(object, key, kNone);
    if (n == kNone) return std::nullopt;
    return n;
}

bool isWeaponPicture(const std::string& icon) {
    return std::any_of(std::begin(kWeaponWords), std::end(kWeaponWords),
                       [&icon](const char* word) { return icon.find(word) != std::string::npos; });
}

// Of the three good columns only the first that names a good counts: one good at most.
std::shared_ptr<BaseGood> rewardGoodOf(const Json& row) {
    for (int k = 1; k <= kGoodColumns; ++k) {
        const Json* id = jsonMember(row, "prop_id_" + std::to_string(k));
        if (!id || id->is_null()) continue;
        // The search ends here even if no good comes back for this id; initData() then adds none.
        // A missing amount counts as 1.
        return createRewardGood(*id, initJsonField<long long>(row, "prop_num_" + std::to_string(k), 1));
    }
    return nullptr;
}

// The open achievements the login names, by id, with their progress; the first entry of an id counts.
std::map<int, long long> openEntries(const Json& section) {
    std::map<int, long long> open;
    // A section that is not an object opens nothing, so initData() then rebuilds the list with
    // every record closed.
    if (!section.is_object()) return open;
    for (const auto& [name, entry] : section.items()) {
        if (!entry.is_object()) continue;
        const std::optional<int> id = requiredInt(entry, "id");
        if (!id) {
            engine::logInfo("achievementInfo: member \"%s\" has no id; left out", name.c_str());
            continue;
        }
        open.emplace(*id, initJsonField<long long>(entry, "completeNum", 0));
    }
    return open;
}

void openChapterMap(bool elite) {
    auto data = std::make_shared<SelectLevelData>();
    data->bElite = elite;
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_LEVLE, data);
}

} // namespace

ManagerAchievement& ManagerAchievement::getInstance() {
    if (!g_managerachievement) g_managerachievement = std::make_unique<ManagerAchievement>();
    return *g_managerachievement;
}

// References from getInstance() dangle after this; the next getInstance() makes an empty store.
void ManagerAchievement::clear() {
    g_managerachievement.reset();
}

void ManagerAchievement::initData(const engine::Json& reply) {
    const Json* section = jsonMember(reply, "achievementInfo");
    // A null section is as good as none.
    if (!section || section->is_null()) return;
    const std::map<int, long long> open = openEntries(*section);
    t_baseachievement.clear();
    t_achievement_info = getJsonData(g_enum_n_json_file_name_id::ACHIEVEMENT);
    if (!t_achievement_info.is_array()) t_achievement_info = Json::array();
    for (const Json& row : t_achievement_info) {
        const std::optional<int> id = requiredInt(row, "id");
        const std::optional<int> type = requiredInt(row, "type");
        if (!id || !type) {
            engine::logInfo("achievement_info.json: a row without %s; left out", id ? "a type" : "an id");
            continue;
        }
        BaseAchievementPtr a = BaseAchievement::create();
        a->setId(*id);
        a->setType(*type);
        a->s_title = initJsonField(row, "name", "");
        a->s_desc = initJsonField(row, "desc", "");
        a->s_icon_name = initJsonField(row, "icon", "");
        a->isNarrow = isWeaponPicture(a->s_icon_name);
        a->n_finish_need_length = initJsonField<long long>(row, "conditions_1", 0);
        a->conditions = initJsonField<long long>(row, "conditions_2", 0);
        a->n_reward_gold = initJsonField<long long>(row, "gold", 0);
        a->n_reward_money = initJsonField<long long>(row, "money", 0);
        a->n_reward_exp = initJsonField<long long>(row, "exp", 0);
        if (auto good = rewardGoodOf(row)) a->t_basegood.push_back(std::move(good));
        auto entry = open.find(*id);
        if (entry != open.end()) {
            a->n_show_priority = DISPLAY;
            a->n_finish_count = entry->second;
        } else {
            a->n_show_priority = NO_DISPLAY;
            a->n_finish_count = 0;
        }
        // A goal with target 0 is not finished by having no progress: 0 of 0 stays unfinished
        // here, 5 of 5 is finished. The update() below may still mark goals it tests against the
        // player's state.
        a->b_finish = a->n_finish_count > 0 && a->n_finish_count >= a->n_finish_need_length;
        t_baseachievement.push_back(std::move(a));
    }
    update();
}

// Marks go one way: a finished record is skipped, so a lower level or fewer heroes later cannot
// reopen it. Closed records are tested too, which lets a later link of a chain open already
// finished.
void ManagerAchievement::update() {
    // Between a logout and the next login the player data and the roster are gone, while this store stays.
    const UserData* player = g_manageruserdata ? &g_manageruserdata->getUserData() : nullptr;
    const int heroes = g_managerweapon ? g_managerweapon->getHoldGeneralsNum() : 0;
    for (const auto& a : t_baseachievement) {
        if (a->b_finish) continue;
        switch (a->n_type) {
        case LEVEL:
            if (player && player->getUserLevel() >= a->n_finish_need_length) a->b_finish = true;
            break;
        case COUNTNUM:
            // The manager is tested again because heroes is 0 without it, and 0 would meet a
            // target of 0.
            if (g_managerweapon && heroes >= a->n_finish_need_length) a->b_finish = true;
            break;
        case NORMAL:
            // Strictly greater, unlike the level goal: with target 10 a clear id of 10 is not
            // enough, 11 is.
            if (player && player->getClearLevelId() > a->n_finish_need_length) a->b_finish = true;
            break;
        case ELITE:
            if (player && player->getClearExtraId() > a->n_finish_need_length) a->b_finish = true;
            break;
        default: // grade-ups and star-ups are counted, not re-tested
            break;
        }
    }
    LoadgameUI::getInstance().flushBottomMenu();
}

// The open flag matters because update() also marks closed records, and a claimed one keeps its
// finish mark.
bool ManagerAchievement::isFinish() const {
    return std::any_of(t_baseachievement.begin(), t_baseachievement.end(),
                       [](const BaseAchievementPtr& a) { return a->n_show_priority == DISPLAY && a->b_finish; });
}

bool ManagerAchievement::isFinish(const BaseAchievementPtr& record) const {
    return record && record->n_show_priority == DISPLAY && record->b_finish;
}

void ManagerAchievement::addAchievementValueByType(int kind, int count, int grade) {
    if (kind != ADVANCED && kind != RISINGSTAR) return;
    BaseAchievementPtr record = getBaseAchievementkByType(kind);
    if (!record) return;
    // The grade must match exactly: a goal for grade 3 ignores a rise to 4. Later open records of
    // the kind are not tried.
    if (kind == ADVANCED && record->conditions != grade) return;
    addAchievementValueByBasetask(record, count);
}

void ManagerAchievement::addAchievementValueByBasetask(const BaseAchievementPtr& record, long long count) {
    if (!record || record->b_finish) return;
    // Progress saturates instead of wrapping, so a huge count cannot turn negative and lose the
    // goal.
    record->n_finish_count = satAdd(record->n_finish_count, count);
    if (record->n_finish_count >= record->n_finish_need_length) record->b_finish = true;
}

void ManagerAchievement::nextStepAchievement(const BaseAchievementPtr& claimed, int nextId, long long nextProgress) {
    if (!claimed || !claimed->b_finish) return;
    // Closing comes before the lookup and stands even when there is no next link or its id is
    // unknown.
    claimed->n_show_priority = NO_DISPLAY;
    if (nextId == 0) return;
    BaseAchievementPtr next = getBaseAchievementkById(nextId);
    if (!next) return;
    next->n_show_priority = DISPLAY;
    // Counted kinds take the progress given, say 3 of 5, in place of the old count. Other kinds
    // keep the mark and count they have until update() runs again.
    if (next->n_type == ADVANCED || next->n_type == RISINGSTAR) {
        next->n_finish_count = nextProgress;
        if (next->n_finish_count >= next->n_finish_need_length) next->b_finish = true;
    }
}

// Leaves the record's marks alone, so a second call grants the reward again; call it once per
// claim. A missing manager just skips its part.
void ManagerAchievement::receiveAwards(const BaseAchievementPtr& record, engine::Node* parent) {
    if (!record || !record->b_finish) return;
    if (g_manageruserdata) {
        g_manageruserdata->addUserGold(record->n_reward_gold);
        g_manageruserdata->addUserRmb(record->n_reward_money);
        g_manageruserdata->addExp(record->n_reward_exp, parent);
    }
    if (g_managergood)
        for (const auto& good : record->t_basegood)
            g_managergood->addbaseGoodById(good->getId(), good->getHoldNumber());
}

// Erases the first match only; later records with the same id stay.
void ManagerAchievement::removeBaseAchievementById(int id) {
    auto it = std::find_if(t_baseachievement.begin(), t_baseachievement.end(),
                           [id](const BaseAchievementPtr& a) { return a->n_id == id; });
    if (it != t_baseachievement.end()) t_baseachievement.erase(it);
}

BaseAchievementPtr ManagerAchievement::getBaseAchievementkByType(int kind) const {
    for (const auto& a : t_baseachievement)
        if (a->n_type == kind && a->n_show_priority == DISPLAY) return a;
    return nullptr;
}

BaseAchievementPtr ManagerAchievement::getBaseAchievementkById(int id) const {
    for (const auto& a : t_baseachievement)
        if (a->n_id == id) return a;
    return nullptr;
}

std::vector<BaseAchievementPtr> ManagerAchievement::getDisplyBaseAchievement() {
    std::vector<BaseAchievementPtr> open;
    for (const auto& a : t_baseachievement)
        if (a->n_show_priority == DISPLAY) open.push_back(a);
    // Table order holds within a kind.
    std::stable_sort(open.begin(), open.end(),
                     [](const BaseAchievementPtr& a, const BaseAchievementPtr& b) { return a->n_type < b->n_type; });
    // The list is taken before the re-test, yet it shares its records with the store, so the new
    // marks show in it. update() changes no show flags, so the selection still holds.
    update();
    return open;
}

void ManagerAchievement::gotoUI(const BaseAchievementPtr& record) {
    if (!record) return;
    switch (record->n_type) {
    case ADVANCED:
    case RISINGSTAR:
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GENERALS_LIST);
        break;
    case NORMAL:
        openChapterMap(false);
        break;
    case ELITE:
        openChapterMap(true);
        break;
    default: // the level and hero-count goals have no go-to
        break;
    }
}
