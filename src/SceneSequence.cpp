#include "SceneSequence.h"

#include "GameGlobal.h"
#include "SceneHooks.h"
#include "SceneSwitcher.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "ui/level/CampaignBattleListData.h"
#include "util/ValueFunctions.h"

SceneSequence* g_scenesequence = nullptr;

namespace {
using namespace g_enum_scene_id;

std::unique_ptr<SceneSequence>& instanceSlot() {
    static std::unique_ptr<SceneSequence> instance;
    return instance;
}

bool callHook(const std::function<bool(bool)>& hook, bool elite) {
    return hook && hook(elite);
}
} // namespace

SceneSequence* SceneSequence::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new SceneSequence());
    return slot.get();
}

void SceneSequence::clear() {
    auto& slot = instanceSlot();
    if (g_scenesequence == slot.get()) g_scenesequence = nullptr;
    slot.reset();
}

void SceneSequence::addScene(int sceneId, const SceneValue& data) {
    if (sceneId == LOGIN) return;
    entries_.push_back({sceneId, data});
}

void SceneSequence::removeAll() {
    entries_.clear();
}

void SceneSequence::removeLastScene() {
    if (!entries_.empty()) entries_.pop_back();
}

std::pair<int, SceneValue> SceneSequence::getEndSceneId() const {
    if (entries_.empty()) return {-1, SceneValue()};
    return {entries_.back().id, entries_.back().data};
}

std::optional<SceneHistoryEntry> SceneSequence::getLastSceneData() const {
    if (entries_.size() < 2) return std::nullopt;
    return entries_[entries_.size() - 2];
}

std::vector<SceneHistoryEntry> SceneSequence::entries() const {
    return {entries_.rbegin(), entries_.rend()};
}

namespace {

// The toast goes up on the scene being switched to, once it runs: on the scene being left it
// would go with it.
void showTipOnNextScene(engine::Json msg) {
    auto& director = engine::Director::getInstance();
    engine::Scene* leaving = director.getRunningScene();
    director.getScheduler().schedule(
        [leaving, msg](float) {
            auto& d = engine::Director::getInstance();
            if (d.getRunningScene() == leaving) return;
            d.getScheduler().unschedule("way_back_refused_toast", nullptr);
            setHttpTip(msg);
        },
        nullptr, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false, "way_back_refused_toast", {}, false, true);
}

} // namespace

void SceneSequence::showScene(const std::optional<SceneHistoryEntry>& entry, bool leavingBattle) {
    if (!entry) {
        GameGlobal::getInstance().setCurrentScene(HOME_PAGE_SCENE);
        return;
    }
    auto list = entry->data.as<CampaignBattleListData>();
    if (entry->id == COMBAT_LEVLE && list) {
        std::optional<LoginKeys> keys = getLoginKeys();
        engine::Json body{{"userId", keys ? keys->userId : 0}, {"stage", list->stageId()}};
        SceneHistoryEntry shown = *entry;
        sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, body, [shown, list, leavingBattle](bool ok,
                                                                                               const engine::Json& reply) {
            if (!ok && !leavingBattle) {
                setHttpTip(jsonMember(reply, "msg"));
                return;
            }
            // A finished battle must not stay on screen with nothing to press: the list opens with the
            // scores it already holds.
            if (!ok) {
                const engine::Json* msg = jsonMember(reply, "msg");
                showTipOnNextScene(msg ? *msg : engine::Json());
            } else {
                list->battlscore = reply;
            }
            GameGlobal::getInstance().setCurrentScene(COMBAT_LEVLE, shown.data);
            // The switch recorded the list once more; the entry already there is the newest again.
            if (g_scenesequence) g_scenesequence->removeLastScene();
        });
        return;
    }
    if (entry->id == COMBAT_LEVLE)
        engine::reportError("a battle list entry of the scene history carries no battle list data");
    GameGlobal::getInstance().setCurrentScene(entry->id, entry->data);
    removeLastScene();
}

void SceneSequence::showLastScene() {
    // Back to a battle list: the screen being left keeps its entry until the list's fresh results are
    // in, so that a refused request leaves the history as the screen still shown needs it.
    std::size_t target = entries_.size();
    if (!entries_.empty()) {
        target = entries_.size() - 1;
        while (target > 0 && entries_[target - 1].id == GAME_BATTLE_SCENE)
            --target;
    }
    if (target > 0 && target < entries_.size() && entries_[target - 1].id == COMBAT_LEVLE &&
        entries_[target - 1].data.as<CampaignBattleListData>()) {
        backToBattleList(target - 1);
        return;
    }
    std::optional<SceneHistoryEntry> previous;
    const SceneValue leaving = entries_.empty() ? SceneValue{} : entries_.back().data;
    removeLastScene();
    // Only its loading screen sets a battle scene up: Back passes over a battle left in the history.
    while (!entries_.empty() && entries_.back().id == GAME_BATTLE_SCENE)
        removeLastScene();
    if (!entries_.empty()) {
        SceneHistoryEntry& p = entries_.back();
        // The chapter map opens with the data of the battle list being left.
        if (p.id == SELECT_LEVLE) p.data = leaving;
        if (p.id != HOME_PAGE_SCENE) previous = p;
    }
    showScene(previous);
}

void SceneSequence::backToBattleList(std::size_t index) {
    const SceneHistoryEntry shown = entries_[index];
    auto list = shown.data.as<CampaignBattleListData>();
    const std::size_t depth = entries_.size();
    const SceneHistoryEntry leaving = entries_.back();
    std::optional<LoginKeys> keys = getLoginKeys();
    engine::Json body{{"userId", keys ? keys->userId : 0}, {"stage", list->stageId()}};
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, body,
                 [shown, list, index, depth, leaving](bool ok, const engine::Json& reply) {
                     SceneSequence* self = g_scenesequence;
                     if (!self) return;
                     // The player went elsewhere meanwhile: the reply no longer decides what is shown.
                     auto& entries = self->entries_;
                     if (entries.size() != depth || entries.back().id != leaving.id ||
                         !(entries.back().data == leaving.data) || !(entries[index].data == shown.data))
                         return;
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     list->battlscore = reply;
                     while (entries.size() > index + 1)
                         self->removeLastScene();
                     GameGlobal::getInstance().setCurrentScene(COMBAT_LEVLE, shown.data);
                     // The switch recorded the list once more; the entry already there is the newest again.
                     self->removeLastScene();
                 });
}

void SceneSequence::showLastSceneFromFinght() {
    removeLastScene();

    enum class Mode { Home, ReShow, OneMoreBack } mode = Mode::Home;
    std::size_t counted = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it, ++counted) {
        if (it->id != COMBAT_LEVLE) continue;
        const bool detailsSecond = entries_.size() >= 2 && entries_[entries_.size() - 2].id == GENERALS_DETAILS;
        if (detailsSecond) {
            mode = Mode::OneMoreBack;
            break;
        }
        auto list = it->data.as<CampaignBattleListData>();
        const bool elite = list && list->bElite;
        const long long stageId = list ? list->stageId() : 0;
        const SceneManagerHooks& hooks = sceneManagerHooks();
        mode = Mode::ReShow;
        if (list && callHook(hooks.isBattleOpenNew, elite)) {
            if (hooks.isStageClearByStageId && hooks.isStageClearByStageId(stageId, elite)) {
                list->ArmOpen = true;
                list->nchapter.reset();
                mode = Mode::OneMoreBack;
            } else if (hooks.isBattleEndByStageId && hooks.isBattleEndByStageId(stageId)) {
                list->lastBoss = true;
            }
        }
        if (mode == Mode::ReShow) showScene(*it, true);
        break;
    }
    for (std::size_t i = 0; i < counted; ++i)
        removeLastScene();

    switch (mode) {
    case Mode::Home:
        showScene(std::nullopt);
        break;
    case Mode::ReShow:
        break;
    case Mode::OneMoreBack:
        showLastScene();
        break;
    }
}
