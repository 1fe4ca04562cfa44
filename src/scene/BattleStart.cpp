/*
 * Turns an accepted start reply into a running battle in two stages. completeBattleStart books the
 * local effects of the start and fills the shared BattleStartData; startBattle checks that table,
 * switches to the battle scene with it and hands the set-up to the loading screen when there is
 * one. A table that fails checkBattleStart never reaches the scene switch. The check reads the
 * current formation index, which completeBattleStart sets, so completion has to come before the
 * start.
 */
#include "scene/BattleStart.h"

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "SceneSwitcher.h"
#include "base/BaseGenerals.h"
#include "engine/Log.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleStageScene.h"
#include "util/ValueFunctions.h"

// Returns at the first failure. startBattle puts the text in the log alone; the player sees the
// message of kBattleErrorCode.
std::optional<std::string> checkBattleStart(const BattleStartData& data) {
    if (data.kind() == BattleStartData::Kind::Dragon) {
        const long long id = data.monster->id;
        // The range test must come before the cast: 4294967297 would narrow to 1 and pass as
        // dragon 1.
        if (id < INT32_MIN || id > INT32_MAX || !ManagerSacred::getInstance().createSacred(int(id)))
            return "the dragon table has no dragon " + std::to_string(id);
    } else {
        if (!data.monsters) return "the start names no monsters";
        if (data.monsters->empty()) return "the start's monster list is empty";
        auto& monsters = ManagerMonster::getInstance();
        for (const auto& m : *data.monsters)
            if (!monsters.createMonster(m.id)) return "the monster table has no monster " + std::to_string(m.id);
    }
    if (isTutorialBattleRunning()) {
        bool any = false;
        for (const auto& h : g_managerguide->getGuideGenerals())
            any = any || h != nullptr;
        if (!any) return "the tutorial has no heroes";
    } else {
        auto& config = ManagerFightConfig::getInstance();
        const int set = config.getCurrentFightIndex();
        bool any = false;
        // Slots count from 1, so the bound is inclusive. A hired friendHero in the data is not
        // looked at and cannot make up for an empty formation.
        for (int slot = 1; slot <= g_n_max_config_weapon_number; ++slot)
            any = any || config.getWeaponObject(set, slot) != nullptr;
        if (!any) return "the current formation holds no hero";
    }
    return std::nullopt;
}

std::shared_ptr<BattleStageScene> startBattle(const std::shared_ptr<BattleStartData>& data,
                                              const std::shared_ptr<LoadingFight>& loading) {
    std::optional<std::string> refusal = data ? checkBattleStart(*data) : std::optional<std::string>("no start data");
    if (refusal) {
        engine::logLine("battle start refused: " + *refusal);
        if (loading) loading->close();
        setHttpTip(engine::Json(kBattleErrorCode));
        return nullptr;
    }
    auto battle = std::static_pointer_cast<BattleStageScene>(
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_SCENE, data));
    if (!battle) {
        // A stand-in over the battle's id (tests) makes no battle object.
        if (loading) loading->close();
        return nullptr;
    }
    if (loading) {
        // The battle keeps this callback, so it holds the screen weakly and does not prolong its
        // life. It is set before BattleData is called, so a set-up that ends at once still finds
        // it.
        std::weak_ptr<LoadingFight> weak = loading;
        battle->onSetupEnded = [weak] {
            if (auto l = weak.lock()) l->finishNow();
        };
        loading->init(battle->scene.get());
        loading->load(battle->BattleData(data));
    } else {
        battle->BattleData(data);
    }
    return battle;
}

std::shared_ptr<BattleStartData> completeBattleStart(const engine::Json& reply, const BattleStartCompletion& with) {
    auto& user = ManagerUserData::getInstance();
    // The fee goes first because the gold is read into the table below: 1000 gold and a fee of 200
    // start the battle with 800.
    if (with.hirePrice > 0) user.reduceUserGold(with.hirePrice);
    user.resetOldTopBattleId();
    auto& config = ManagerFightConfig::getInstance();
    // The index is set before the message, which takes no argument and so depends on it.
    config.setCurrentFightIndex(with.curSet);
    if (with.activity) config.sendMsgCurrentFightConfig();

    auto data = BattleStartData::fromJson(reply);
    const Json& row = with.battle;
    data->gold = double(user.getUserData().getUserGold());
    // From here the row wins over the reply: a row without "stamina" gives 0 even if the reply
    // carried 5.
    data->battle_scene = initJsonField(row, "scene", "");
    data->stamina = initJsonField(row, "stamina", 0.0);
    data->lose_stamina = initJsonField(row, "lose_stamina", 0.0);
    data->battleid = initJsonField(row, "id", 0LL);
    data->friendHero = with.hired;
    data->monster_normal_gold = initJsonField(row, "normal_gold_bonus", 0.0);
    data->monster_boss_gold = initJsonField(row, "boss_gold_bonus", 0.0);
    data->exp_award = initJsonField(row, "exp_award", 0.0);
    data->stage_id = with.stageId;
    data->defaultBattle = with.defaultBattle;
    if (with.activity) {
        data->activities = true;
        data->countries = with.countries;
    } else {
        data->bElite = with.elite;
    }
    return data;
}
