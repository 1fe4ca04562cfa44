/*
 * Turns the reply's task section into a list of shared records and moves them from started to
 * finished to over. Counting and the meal clock both end in b_finish, which feeds the badge, lets
 * receiveAwards pay out and lets nextStepTask reveal the following link. Claiming is split into
 * separate calls: receiveAwards grants, nextStepTask reveals and removeBasetaskById drops the
 * record, and none of the three calls another. For the activities, gotoUI asks the server before
 * it changes the scene.
 */
#include "manager/ManagerTask.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "SceneSwitcher.h"
#include "base/BaseDataActivities.h"
#include "base/BaseGood.h"
#include "base/RewardBundle.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "ui/level/ActivitySceneData.h"
#include "ui/level/SelectLevelData.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerTask> g_managertask;

namespace {

using namespace g_enum_n_task_type;

// The mall's tab of the gold store.
constexpr int kMallGoldStoreTab = 3;
constexpr const char* kToastNetwork = "网络连接异常";

// The activity a task kind leads to: the request's mode, the screen and its daily entries.
struct ActivityRoute {
    int modeId;
    int mode;
    int sceneId;
    int limitCountNum;
};
constexpr ActivityRoute kSandRoute{1, g_battle_mode::FORBIDDENAREA, g_enum_scene_id::FORBIDDEN_AREA, 2};
constexpr ActivityRoute kBiographiesRoute{2, g_battle_mode::BIOGRAPHIES, g_enum_scene_id::BIOGRAPHIES_SCENE, 5};

long long nowSeconds() {
    return engine::clock().wallSeconds();
}

long long satAdd(long long a, long long b) {
    long long sum = 0;
    // Two addends can overflow only when they share a sign, so the sign of b alone tells which end
    // to hold the sum at.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return sum;
}

// The moment a server's duration names; a duration beyond a century is taken as a century.
long long momentAfter(long long seconds) {
    constexpr long long kCentury = 100LL * 365 * 86400;
    return nowSeconds() + std::clamp(seconds, -kCentury, kCentury);
}

// The icon becomes part of a file name: only a plain name may, so no server text points outside the folder.
bool isPlainName(std::string_view name) {
    // An empty name passes, since all_of holds for no characters, so a task without an icon is not
    // logged. Dots and slashes fail, which rules out "../" as well as a file extension.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// A required whole number; none when it is absent, null or not one.
std::optional<int> requiredInt(const Json& entry, std::string_view key) {
    constexpr int kNone = std::numeric_limits<int>::min();
    const int n = initJsonField<int>(entry, key, kNone);
    if (n == kNone) return std::nullopt;
    return n;
}

void flushBadges() {
    LoadgameUI::getInstance().flushBottomMenu();
}

// Builds one record from an entry whose id and type initData has already checked. Other missing
// fields fall back to defaults, so an incomplete entry still gives a task. Chains are not settled
// here, because an entry cannot tell which others point to it.
BaseTaskPtr makeTask(const Json& entry, int id, int type) {
    BaseTaskPtr task = BaseTask::create();
    task->setId(id);
    task->setType(type);
    const Json* conditions = jsonMember(entry, "conditions");
    task->n_join_level = conditions ? initJsonField<int>(*conditions, "min_level", 1) : 1;
    task->s_title = initJsonField(entry, "title", "");
    task->s_desc = initJsonField(entry, "desc", "");
    std::string icon = initJsonField(entry, "icon", "");
    if (!isPlainName(icon)) {
        engine::logInfo("taskInfo: task %d names the icon \"%s\", which is no plain name; no picture", id,
                        icon.c_str());
        icon.clear();
    }
    task->s_icon_name = std::move(icon);
    task->n_finish_need_length = initJsonField<long long>(entry, "sum", 0);
    task->n_finish_count = initJsonField<long long>(entry, "processing", 0);
    task->b_finish = false;
    task->n_next_step_id = initJsonField<int>(entry, "nextStepId", 0);
    task->n_show_priority = g_enum_n_task_priority_value::DISPLAY;

    const Json* time = jsonMember(entry, "time");
    if (time && time->is_object()) {
        task->n_time_start = initJsonField<long long>(*time, "startTime", 0);
        // effectiveTime is a duration, kept as an absolute moment so that update can compare it
        // with the clock: 600 received at moment 1000 is stored as 1600.
        task->n_time_left = momentAfter(initJsonField<long long>(*time, "effectiveTime", 0));
        task->b_start = task->n_time_start == 0 && task->n_time_left > 0;
    } else {
        task->b_start = true;
    }
    // The server's status wins over the counters: 1 finishes the task even when processing is
    // below sum.
    if (initJsonField<int>(entry, "status", 0) == 1) task->b_finish = true;

    if (const Json* reward = jsonMember(entry, "reward")) {
        RewardBundle r = RewardBundle::fromTaskReward(*reward);
        task->n_reward_gold = r.gold;
        task->n_reward_money = r.money;
        task->n_reward_exp = r.exp;
        task->n_reward_stamina = r.stamina;
        task->t_basegood = std::move(r.goods);
    }
    return task;
}

void openActivity(const ActivityRoute& route) {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    std::weak_ptr<engine::Node> asked = running ? running->shared_from_this() : nullptr;
    // An empty lock of asked could mean that no scene was running or that the scene has since
    // died; this flag tells the two apart when the answer comes.
    const bool askedWithoutScene = running == nullptr;
    sendHttpJson(g_enum_http_api_id::ACTIVITY_LIMIT, Json{{"mode_id", route.modeId}},
                 [route, asked, askedWithoutScene](bool ok, const Json& reply) {
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     // The player has gone elsewhere meanwhile: the answer no longer decides where to go.
                     engine::Scene* now = engine::Director::getInstance().getRunningScene();
                     // The scene is held weakly, so the request does not keep it alive, and
                     // locking before the comparison means that a new scene at the same address is
                     // not taken for the old one.
                     auto scene = asked.lock();
                     if (askedWithoutScene ? now != nullptr : (!scene || scene.get() != now)) {
                         engine::debugLog("task go-to: the screen that asked has gone; staying");
                         return;
                     }
                     const Json* time = jsonMember(reply, "time");
                     if (!time || !time->is_object()) {
                         if (g_dialogtip) g_dialogtip->setShow(kToastNetwork);
                         return;
                     }
                     auto data = std::make_shared<ActivitySceneData>();
                     data->mode = route.mode;
                     data->limit = ActivityLimitInfo::fromJson(*time, nowSeconds());
                     data->limitCountNum = route.limitCountNum;
                     GameGlobal::getInstance().setCurrentScene(route.sceneId, data);
                 });
}

void openChapterMap(bool elite) {
    auto data = std::make_shared<SelectLevelData>();
    data->bElite = elite;
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_LEVLE, data);
}

} // namespace

ManagerTask& ManagerTask::getInstance() {
    if (!g_managertask) g_managertask = std::make_unique<ManagerTask>();
    return *g_managertask;
}

void ManagerTask::clear() {
    g_managertask.reset();
}

void ManagerTask::initData(const engine::Json& reply) {
    const Json* section = jsonMember(reply, "taskInfo");
    // A null section is as good as none.
    if (!section || section->is_null()) return;
    // Two passes follow, because an entry may name a successor that comes later in the section.
    // With task 1 leading to 2 and 2 to 3, the first pass collects 2 and 3 and the second hides
    // them, leaving only 1 on show. A section that is not an object, such as an empty array, just
    // empties the list.
    t_basetask.clear();
    std::vector<int> linked;
    if (section->is_object()) {
        for (const auto& [name, entry] : section->items()) {
            if (!entry.is_object()) continue;
            const std::optional<int> id = requiredInt(entry, "id");
            const std::optional<int> type = requiredInt(entry, "type");
            if (!id || !type) {
                engine::logInfo("taskInfo: member \"%s\" has no %s; left out", name.c_str(), id ? "type" : "id");
                continue;
            }
            BaseTaskPtr task = makeTask(entry, *id, *type);
            if (task->n_next_step_id != 0) linked.push_back(task->n_next_step_id);
            t_basetask.push_back(std::move(task));
        }
    }
    for (int id : linked)
        if (BaseTaskPtr next = getBasetaskById(id)) next->n_show_priority = g_enum_n_task_priority_value::NO_DISPLAY;
    // The server's list replaces what was counted here: the badge follows it at once.
    flushBadges();
}

// Meals are finished by the clock rather than by counting: n_time_start at or below 0 opens one,
// and n_time_left, an absolute moment, ends it. Other kinds are skipped even when they carry a
// time section.
void ManagerTask::update() {
    const long long now = nowSeconds();
    bool opened = false;
    for (auto it = t_basetask.begin(); it != t_basetask.end();) {
        const BaseTaskPtr task = *it;
        if (task->n_type != FOOD) {
            ++it;
            continue;
        }
        if (task->n_time_start <= 0) {
            // Has to be read before b_finish is set below; otherwise no meal would count as newly
            // opened and the badge would not be refreshed.
            opened = opened || !task->b_finish;
            task->b_start = true;
            task->b_finish = true;
        } else {
            task->b_start = false;
        }
        if (task->n_time_left - now <= 0) {
            task->b_over = true;
            // Comes after b_finish is settled and before the erase: a meal whose window opened
            // reveals its successor, while an unfinished one reveals nothing.
            nextStepTask(task);
            it = t_basetask.erase(it);
        } else {
            task->b_over = false;
            ++it;
        }
    }
    // A meal that has just become claimable lights the badge in the frame it opens.
    if (opened) flushBadges();
}

bool ManagerTask::isFinish() const {
    return std::any_of(t_basetask.begin(), t_basetask.end(), [](const BaseTaskPtr& t) { return t->b_finish; });
}

bool ManagerTask::isFinish(const BaseTaskPtr& task) const {
    return task && task->b_finish;
}

void ManagerTask::addTaskValueByType(int kind, int count) {
    // A range test on the enum's values: a kind outside these two bounds is dropped without a
    // word.
    if (kind < FIGHTING_NORMAL || kind > GARRISON) return;
    addTaskValueByBasetask(getBasetaskByType(kind), count);
}

// Progress is held at the target: with a need of 3 and 2 done, adding 5 gives 7, which is cut to 3
// and finishes the task. From then on b_finish turns further calls away, so the badges are
// refreshed only at the moment of finishing.
void ManagerTask::addTaskValueByBasetask(const BaseTaskPtr& task, long long count) {
    if (!task || task->b_finish || !task->b_start || task->b_over) return;
    task->n_finish_count = satAdd(task->n_finish_count, count);
    if (task->n_finish_count < task->n_finish_need_length) return;
    task->n_finish_count = task->n_finish_need_length;
    task->b_finish = true;
    flushBadges();
}

void ManagerTask::nextStepTask(const BaseTaskPtr& task) {
    // A next id of 0 ends the chain. Repeating the call changes nothing, as it only sets the same
    // priority again.
    if (!task || !task->b_finish || task->n_next_step_id == 0) return;
    if (BaseTaskPtr next = getBasetaskById(task->n_next_step_id))
        next->n_show_priority = g_enum_n_task_priority_value::DISPLAY;
}

// Nothing here marks the reward as taken, so a second call on the same record grants it again; the
// caller has to see to one call a claim.
void ManagerTask::receiveAwards(const BaseTaskPtr& task, engine::Node* parent) {
    if (!task || !task->b_finish) return;
    if (g_manageruserdata) {
        g_manageruserdata->addUserGold(task->n_reward_gold);
        g_manageruserdata->addUserRmb(task->n_reward_money);
        // The experience comes before the stamina, so the level-up pop-up keeps the stamina held
        // before this reward, and the stamina is then added under the new level's limit.
        g_manageruserdata->addExp(task->n_reward_exp, parent);
        g_manageruserdata->addStaminaValue(task->n_reward_stamina, true);
    }
    if (g_managergood)
        for (const auto& good : task->t_basegood)
            g_managergood->addbaseGoodById(good->getId(), good->getHoldNumber());
}

void ManagerTask::removeBasetaskById(int id) {
    auto it = std::find_if(t_basetask.begin(), t_basetask.end(), [id](const BaseTaskPtr& t) { return t->n_id == id; });
    if (it != t_basetask.end()) t_basetask.erase(it);
}

BaseTaskPtr ManagerTask::getBasetaskByType(int kind) const {
    for (const auto& t : t_basetask)
        if (t->n_type == kind) return t;
    return nullptr;
}

BaseTaskPtr ManagerTask::getBasetaskById(int id) const {
    for (const auto& t : t_basetask)
        if (t->n_id == id) return t;
    return nullptr;
}

std::vector<BaseTaskPtr> ManagerTask::getDisplyBasetask() const {
    std::vector<BaseTaskPtr> shown;
    for (const auto& t : t_basetask)
        if (t->n_show_priority == g_enum_n_task_priority_value::DISPLAY && !t->b_over) shown.push_back(t);
    // The stable sort keeps tasks of one kind in list order, so their rows do not swap places
    // between two calls.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const BaseTaskPtr& a, const BaseTaskPtr& b) { return a->n_type < b->n_type; });
    return shown;
}

void ManagerTask::gotoUI(const BaseTaskPtr& task) {
    if (!task) return;
    switch (task->n_type) {
    case FIGHTING_NORMAL:
        openChapterMap(false);
        break;
    case FIGHTING_ELITE:
        openChapterMap(true);
        break;
    case LOTTERY:
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE);
        break;
    case SHOPPING:
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE, kMallGoldStoreTab);
        break;
    case SKILL_UP:
    case GARRISON:
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GENERALS_LIST);
        break;
    case FIGHT_SAND:
        // The scene changes only when the answer allows it; until then the player stays on the
        // present screen.
        openActivity(kSandRoute);
        break;
    case FIGHT_THREE_BIOG:
        openActivity(kBiographiesRoute);
        break;
    default: // a meal, or a kind this client does not know: nowhere to go
        break;
    }
}
