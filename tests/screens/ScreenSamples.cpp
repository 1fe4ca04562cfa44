#include "ScreenSamples.h"

#include "GameGlobal.h"
#include "base/BaseGenerals.h"
#include "base/RewardBundle.h"
#include "engine/Json.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerWeapon.h"
#include "scene/BaiLong.h"
#include "scene/BattleSettlement.h"
#include "scene/BattleStartData.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "ui/level/ActivityBattleListData.h"
#include "ui/level/ActivitySceneData.h"
#include "ui/level/PreBattleData.h"

namespace screens_test {

namespace {
// A won battle of the sample player's first heroes: each a level up, two goods dropped twice.
SceneValue battleResultSample() {
    auto data = std::make_shared<BattleResultData>();
    data->star = 3;
    data->rewardGold = 240;
    data->rewardExp = 120;
    auto owned = ManagerWeapon::getInstance().getAllPlayerHeroList(0);
    for (size_t i = 0; owned && i < owned->size() && i < 3; ++i) {
        const auto& hero = (*owned)[i];
        data->generals[i] = hero;
        data->generals_data.push_back(
            {{"heroid", hero->getId()}, {"level", hero->getLevelCurrent() + 1}, {"exp", 0}});
    }
    for (int id : {20111, 40211, 20111}) data->rewardGoods.push_back({{createRewardGood(id, 1), 1}});
    data->battleDelailed.useTime = 95;
    data->battleDelailed.resurrectionTimes = 1;
    return data;
}

SceneValue bailongSample() {
    auto encounter = std::make_shared<BaiLongEncounter>();
    encounter->bailong = {{"monster", {{"id", 8001}}}, {"record", {{"id", 1}}}};
    return encounter;
}
SceneValue activitySample(int mode, int limit, engine::Json used) {
    auto data = std::make_shared<ActivitySceneData>();
    data->mode = mode;
    data->limitCountNum = limit;
    used["week"] = 1;
    used["openTime"] = 3600;
    data->limit = ActivityLimitInfo::fromJson(used, 0);
    return SceneValue(data);
}
} // namespace

const std::vector<ScreenSample>& screenSamples() {
    static const std::vector<ScreenSample> samples = {
        // The switcher shows the battle scene empty; its starter's loading screen sets it up.
        {g_enum_scene_id::GAME_BATTLE_SCENE,
         [] {
             return SceneValue(BattleStartData::fromJson(
                 {{"monsters", {{{"id", 1001}, {"props", engine::Json::array()}}, {{"id", 1007}, {"props", {60001}}}}},
                  {"history_id", 1},
                  {"battle_scene", "battle_bg_1"},
                  {"battleid", 10101},
                  {"stage_id", 101},
                  {"defaultBattle", true}}));
         }},
        // With the notice flag the login hands over: the newest notice opens over the page.
        {g_enum_scene_id::HOME_PAGE_SCENE, [] { return SceneValue(true); }},
        // The hire choice of stage 101's first battle, with whatever the hire list holds (the robots).
        {g_enum_scene_id::SELECT_Friend,
         [] {
             auto data = std::make_shared<PreBattleData>();
             data->tStage = {{"id", 101}, {"name", "1-1"}, {"icon", "stage_101"}};
             data->tBattle = {{"id", 10101}, {"name", "1-1-1"}};
             return SceneValue(data);
         }},
        // The confirmation of stage 101's first battle without a hire.
        {g_enum_scene_id::ATTACKCONFIRM,
         [] {
             auto data = std::make_shared<PreBattleData>();
             data->tStage = {{"id", 101}, {"name", "1-1"}, {"icon", "stage_101"}};
             data->tBattle = {{"id", 10101}, {"name", "1-1-1"}, {"info", ""}};
             data->star = 2;
             data->score = 1200;
             return SceneValue(data);
         }},
        // Stage 101's battle list as the chapter map opens it for a new player.
        {g_enum_scene_id::COMBAT_LEVLE,
         [] {
             auto data = std::make_shared<PreBattleData>();
             data->tStage = ManagerLevel::getInstance().getStagesByKey("101").value_or(engine::Json::object());
             data->nchapter = 1;
             data->battlscore = {{"BattleScore", engine::Json::object()}, {"resetBattleSum", engine::Json::object()}};
             return SceneValue(data);
         }},
        // The chapter map as the home page opens it.
        {g_enum_scene_id::SELECT_LEVLE},
        {g_enum_scene_id::WEAPON_CONFING_INFO},
        {g_enum_scene_id::GENERALS_LIST},
        {g_enum_scene_id::BACKPACK},
        // The new player's strongest hero, pushed as the hero list pushes it.
        {g_enum_scene_id::GENERALS_DETAILS,
         [] {
             auto data = std::make_shared<GeneralsDetailsData>();
             auto owned = g_managerweapon->getAllPlayerHeroList(0);
             data->hero = owned->empty() ? nullptr : owned->front();
             return SceneValue(data);
         },
         true},
        {g_enum_scene_id::EMAIL_SCENE},
        {g_enum_scene_id::DAILYTASK_SCENE},
        // The mall as the bottom bar opens it.
        {g_enum_scene_id::MALL_SCENE},
        {g_enum_scene_id::ACHIEVEMENT_SCENE},
        {g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, battleResultSample},
        {g_enum_scene_id::NBBOSS_ENTER_SCENE, bailongSample},
        // The activity screens on a Monday, a day when some tiles are closed, one entry used.
        {g_enum_scene_id::FORBIDDEN_AREA, [] { return activitySample(1, 2, {{"101", {{"sum", 1}}}}); }},
        {g_enum_scene_id::BIOGRAPHIES_SCENE, [] { return activitySample(2, 5, {{"202", {{"sum", 5}}}}); }},
        // The tomb hunt's battle list with no results yet.
        {g_enum_scene_id::COMBAT_COPY_LEVEL,
         [] {
             auto data = std::make_shared<ActivityBattleListData>();
             data->id = 101;
             data->name = "古墓寻宝";
             data->icon = "stage_icon_indoor01";
             data->useCountNum = 2;
             return SceneValue(data);
         }},
    };
    return samples;
}

} // namespace screens_test
