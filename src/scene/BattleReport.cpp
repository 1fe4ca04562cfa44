/*
 * Reports a finished battle to the server and applies the answer. BattleReport lets one request
 * through per battle, picks the handler by the battle's kind, and sendReport posts the body that
 * settlementBody builds. The reply lands in applySettlementReply: a refusal shows a tip, an
 * accepted loss takes stamina, and an accepted win updates the player's data, goods and tasks
 * before the result scene opens. The reply works on a copied battle and needs no BattleReport.
 */
#include "scene/BattleReport.h"

#include "GameGlobal.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "base/BaseTask.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "util/ValueFunctions.h"

namespace {

constexpr long long kFirstDragonId = 8000;

void defaultLeave() {
    if (auto* history = SceneSequence::getInstance()) history->showLastSceneFromFinght();
}

// The handler lives in a static inside the function, so it is set to the default on first use,
// whatever the start-up order of other files.
BattleReport::Leave& leaveAfterRefusal() {
    static BattleReport::Leave leave = defaultLeave;
    return leave;
}

// Treats a JSON null like an absent key, so callers test a single pointer.
const engine::Json* member(const engine::Json& reply, const char* key) {
    const engine::Json* v = jsonMember(reply, key);
    return v && !v->is_null() ? v : nullptr;
}

int apiOf(SettlementKind kind) {
    switch (kind) {
    case SettlementKind::Dragon:
        return g_enum_http_api_id::FINISH_BAILONG;
    case SettlementKind::Activity:
        return g_enum_http_api_id::FINISH_ACTIVITIES;
    case SettlementKind::Campaign:
        break;
    }
    return g_enum_http_api_id::FINISH_BATTLE;
}

// Counts a won battle towards the daily tasks. An elite campaign win counts twice, once as elite
// and once as normal; a dragon win counts for none.
void countTasks(const SettlementBattle& battle, SettlementKind kind) {
    if (!g_managertask) return;
    switch (kind) {
    case SettlementKind::Campaign:
        if (battle.b_elite) g_managertask->addTaskValueByType(g_enum_n_finish_task_type::FIGHTING_ELITE);
        g_managertask->addTaskValueByType(g_enum_n_finish_task_type::FIGHTING_NORMAL);
        break;
    case SettlementKind::Activity:
        g_managertask->addTaskValueByType(battle.countries ? g_enum_n_finish_task_type::FIGHT_THREE_BIOG
                                                             : g_enum_n_finish_task_type::FIGHT_SAND);
        break;
    case SettlementKind::Dragon:
        break;
    }
}

} // namespace

// The dragon test comes first, so a first monster of 8000 or more makes a dragon battle even when
// an activity record is set; 7999 falls through to the record.
SettlementKind settlementKindOf(const SettlementBattle& battle) {
    if (battle.firstMonsterId >= kFirstDragonId) return SettlementKind::Dragon;
    if (battle.n_activities_record_id != 0) return SettlementKind::Activity;
    return SettlementKind::Campaign;
}

// Each kind names its record under its own key. A dragon battle sends only the record and the win;
// score and star go with the other two.
engine::Json settlementBody(const SettlementBattle& battle, bool win, const ScoreConfig& config) {
    const engine::Json summary = {{"win", win ? 1 : 0}};
    const long long score = getBattleTotalScord(battle.score, config);
    const int star = turnBattleResult(battle.score.heroDeadTimes);
    switch (settlementKindOf(battle)) {
    case SettlementKind::Dragon:
        return {{"bl_record_id", battle.n_record_id}, {"summary", summary}};
    case SettlementKind::Activity:
        return {{"type", "1"},       {"record_id", battle.n_activities_record_id}, {"score", score}, {"star", star},
                {"summary", summary}, {"stage", battle.stage_id}};
    case SettlementKind::Campaign:
        break;
    }
    return {{"history_id", battle.n_history_id},
            {"summary", summary},
            {"score", score},
            {"star", star},
            {"stage", battle.stage_id}};
}

// Joins what the battle knew with what the server granted. Gold and experience awards come from
// the reply and are 0 without "awards", while stars, heroes and score details come from the
// battle.
std::shared_ptr<BattleResultData> buildBattleResultData(const SettlementBattle& battle, const engine::Json& reply,
                                                        const ScoreConfig& config) {
    const SettlementKind kind = settlementKindOf(battle);
    auto data = std::make_shared<BattleResultData>();
    data->star = turnBattleResult(battle.score.heroDeadTimes);
    const engine::Json* awards = member(reply, "awards");
    data->rewardGold = awards ? initJsonField<long long>(*awards, "gold", 0) : 0;
    data->rewardExp = awards ? initJsonField<long long>(*awards, "exps", 0) : 0;
    data->generals = battle.generals;
    data->hiredSlot = battle.hiredSlot;
    if (const engine::Json* heroes = member(reply, "update_heros"); heroes && heroes->is_array())
        for (const auto& record : *heroes)
            if (record.is_object()) data->generals_data.push_back(record);
    // Dragon goods come from the reply, those of the other kinds from the drops known since the
    // start.
    if (kind == SettlementKind::Dragon) {
        if (const engine::Json* props = member(reply, "award_props")) data->rewardGoods = rewardGoodsOfAwardProps(*props);
        data->type = 1;
    } else {
        data->rewardGoods = battle.drops;
        data->type = kind == SettlementKind::Activity ? 1 : 0;
    }
    data->battleDelailed = BattleDelailed::make(battle.score, config);
    if (kind == SettlementKind::Campaign) {
        data->awardGold = data->rewardGold;
        // The encounter is passed on only when it holds a monster object, so the result data never
        // carries one without its monster.
        if (const engine::Json* bailong = member(reply, "bailong"); bailong && bailong->is_object())
            if (const engine::Json* monster = member(*bailong, "monster"); monster && monster->is_object())
                data->bailong = *bailong;
    }
    data->exp = battle.experience;
    return data;
}

// An empty handler restores the default, so the stored one can always be called.
void BattleReport::setLeaveAfterRefusal(Leave leave) {
    leaveAfterRefusal() = leave ? std::move(leave) : Leave(defaultLeave);
}

bool BattleReport::reportWin() {
    if (battle_.tutorial) return false;
    return send(1);
}

bool BattleReport::reportLoss() {
    if (battle_.tutorial) return false;
    return send(0);
}

bool BattleReport::send(int win) {
    if (b_reported) return false;
    // Set before the request goes out and never cleared, so a refused or failed report is not sent
    // a second time.
    b_reported = true;
    switch (settlementKindOf(battle_)) {
    case SettlementKind::Dragon:
        handleFinishBailong(win);
        break;
    case SettlementKind::Activity:
        handleFinishActivities(win);
        break;
    case SettlementKind::Campaign:
        handleFinishBattle(win);
        break;
    }
    return true;
}

void applySettlementReply(const SettlementBattle& battle, SettlementKind kind, bool win, bool ok,
                          const engine::Json& reply) {
    if (!ok) {
        setHttpTip(member(reply, "msg"));
        // A refused win leaves the finished battle the way a lost one does; nothing is sent again.
        if (win) leaveAfterRefusal()();
        return;
    }
    if (!g_manageruserdata) return;
    // A loss ends here: it costs stamina and opens no scene, since finishLostBattle has already
    // moved the player on.
    if (!win) {
        g_manageruserdata->reduceStaminaValue(kind == SettlementKind::Dragon ? battle.dragonStamina
                                                                             : battle.n_lose_stamina);
        return;
    }
    if (const engine::Json* player = member(reply, "player"); player && player->is_object()) {
        // A won battle costs both parts: 5 beside a loss's 1 makes 6. A dragon win passes 0.
        const long long cost = kind == SettlementKind::Dragon ? 0 : battle.n_stamina + battle.n_lose_stamina;
        g_manageruserdata->initUserGameData(*player, member(reply, "staminaRecover"), nullptr, false, cost);
    }
    // The goods and tasks are brought up to date before the scene switch, so the result scene
    // starts from the new state.
    if (g_managergood) g_managergood->initHoldGoods(reply);
    auto data = buildBattleResultData(battle, reply, ScoreConfig::current());
    countTasks(battle, kind);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, data);
}

namespace {
void sendReport(const SettlementBattle& battle, SettlementKind kind, int win) {
    // The reply may come after the battle scene has gone: it keeps its own copy of what it needs.
    sendHttpJson(apiOf(kind), settlementBody(battle, win != 0, ScoreConfig::current()),
                 [battle, kind, win](bool ok, const engine::Json& reply) {
                     applySettlementReply(battle, kind, win != 0, ok, reply);
                 });
}
} // namespace

// These three send without looking at b_reported; the once-only rule is kept in send.
void BattleReport::handleFinishBattle(int win) { sendReport(battle_, SettlementKind::Campaign, win); }
void BattleReport::handleFinishActivities(int win) { sendReport(battle_, SettlementKind::Activity, win); }
void BattleReport::handleFinishBailong(int win) { sendReport(battle_, SettlementKind::Dragon, win); }

// Sends the loss and moves on without waiting for the reply. For a tutorial battle reportLoss
// sends nothing, and the running guide decides what follows.
void finishLostBattle(BattleReport& report, engine::Scene* battleScene) {
    report.reportLoss();
    if (g_managerguide && g_managerguide->isGuideDoing()) {
        // The tutorial's lost battle is played again from its first step.
        g_managerguide->resetGuideStep();
        g_managerguide->nextGuideStep(battleScene);
        return;
    }
    // Goes straight to the default way back; the handler set by setLeaveAfterRefusal serves
    // refused wins only.
    defaultLeave();
}
