/*
 * Turns a login reply into an ordered list of deferred steps and readies the battle's tables,
 * animations and layouts at once. loadLoginData first compares the reply's account with the
 * remembered one, then builds the steps around one shared copy of the reply, and finally decodes
 * and warms. Each step creates or fills managers when the loading screen runs it, so a later step
 * may rely on what an earlier one built. The remembered account and the tables are file-level
 * state that clearLoginData leaves alone.
 */
#include "load/LoadLoginData.h"

#include <memory>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadGameData.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "base/BaseDataActivities.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "game/Enemy.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "game/Player.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "platform/PlatformBridge.h"
#include "util/ValueFunctions.h"

Json result_config;
Json allScene;
Json battleSoundEft;

namespace {

// Outlives a logout on purpose: the next login is compared with it to tell whether the same player
// came back.
std::string g_s_last_login_account;

// The user id as the reply writes it (a number or a text), as text; "" when it has none.
std::string accountOf(const Json& reply) {
    const Json* id = jsonMember(reply, "userId");
    if (!id) return "";
    if (id->is_string()) return id->get<std::string>();
    // An integer is written out as text, so 42 and "42" both give "42" and count as the same
    // account.
    if (id->is_number_integer()) return id->dump();
    return "";
}

// What a logout keeps for the same player to find again must not reach another player.
void forgetOtherAccount(const Json& reply) {
    const std::string account = accountOf(reply);
    // An empty remembered id means no earlier login, so nothing is dropped. With "42" remembered,
    // "42" keeps everything and "43" drops it; a reply without a usable id gives "" and counts as
    // another account too.
    if (!g_s_last_login_account.empty() && account != g_s_last_login_account) {
        engine::debugLog("login load: another account; the last one's mail, tasks and tutorial are dropped");
        ManagerMail::clear();
        ManagerTask::clear();
        ManagerAchievement::clear();
        ManagerMidasTouch::clear();
        ManagerGuide::clear();
        UserData::getInstance().resetForAnotherAccount();
    }
    // Stored only after the comparison above, which needs the previous value.
    g_s_last_login_account = account;
}

// Every table is assigned whole, so a second login replaces the earlier contents instead of adding
// to them.
void decodeBattleTables() {
    result_config = getJsonData(g_enum_n_json_file_name_id::BATTLE_RESULT_CONFIG);
    loadEnemyTables();
    g_data_config = LoadGameData::getDataConfig();
    loadHeroSoundConfig();
    allScene = LoadGameData::getAllScenes();
    battleSoundEft = getJsonData(g_enum_n_json_file_name_id::BATTLE_SOUND_CONFIG);
}

// Registers an animation's files when they are there; an instance made and dropped at once warms its data.
void warmArmature(const std::string& exportFile, const std::string& name, bool instantiate = true) {
    auto& files = engine::FileUtils::getInstance();
    // A missing file costs only the warm-up: it is logged and the login goes on.
    if (!files.isFileExist(exportFile)) {
        engine::debugLog("login load: no animation %s to warm", exportFile.c_str());
        return;
    }
    // Registration comes before create, which finds the animation's data by name.
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(exportFile);
    if (instantiate) engine::Armature::create(name);
}

void warmLayout(int id) {
    if (engine::FileUtils::getInstance().isFileExist(std::string(getUiFileName(id))))
        LoadgameUI::getInstance().loadWidgetByID(id);
    else
        engine::debugLog("login load: no layout %d to warm", id);
}

void warmBattleResources() {
    warmArmature("ui/loading/loading.ExportJson", "loading");
    warmArmature("ui/loading/open_the_door.ExportJson", "open_the_door");
    warmArmature("effect_critical.ExportJson", "effect_critical");
    warmArmature("res/ui/jinbitexiao/jinbitexiao.ExportJson", "jinbitexiao");
    warmArmature("res/ui/jinbidiaoluo/jinbidiaoluo.ExportJson", "jinbidiaoluo");
    warmArmature("res/ui/baoxiang1/baoxiang1.ExportJson", "baoxiang1");
    warmArmature("boss_appear1.ExportJson", "boss_appear1");
    warmArmature("boss_appear.ExportJson", "boss_appear");
    // These two are registered only; no instance is made of them here.
    warmArmature("attack.ExportJson", "attack", false);
    warmArmature("attack_2.ExportJson", "attack_2", false);
    // Only the data: the riposte button's two armatures are made by each battle's set-up, in
    // that battle's own layer (one node cannot stand in two scenes).
    warmArmature("gongji.ExportJson", "gongji");
    warmArmature("fangyu.ExportJson", "fangyu");
    warmLayout(g_enum_n_ui_file_name_id::BATTLE_FILE);
    // For these four the name is also the file's stem, so "kezhi" is read from "kezhi.ExportJson".
    for (const char* name : {"skill_fullfill", "strokes_1", "skill_halo", "kezhi"})
        warmArmature(std::string(name) + ".ExportJson", name);
    warmArmature("res/armature/skill/battleScene/change_weapon.csb", "change_weapon");
    warmLayout(g_enum_n_ui_file_name_id::SKILL_INFO_1);
    warmLayout(g_enum_n_ui_file_name_id::SKILL_INFO_2);
}

} // namespace

const std::string& lastLoginAccount() {
    return g_s_last_login_account;
}

void forgetLastLoginAccount() {
    g_s_last_login_account.clear();
}

// getInstance is called for its side effect: it creates the managers that a logout has dropped.
// The other steps that ignore their argument and discard the result work the same way.
void loadManagerDrop(const Json&) {
    ManagerDrop::getInstance();
    ManagerDropDuplicate::getInstance();
}

void loadManagerLevel(const Json&) {
    ManagerLevel::getInstance();
}

void loadManagerWeapon(const Json& reply) {
    ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
}

void loadManagerUserData(const Json& reply) {
    ManagerUserData& manager = ManagerUserData::getInstance();
    UserData& record = manager.getUserData();
    const Json* userId = jsonMember(reply, "userId");
    // The id keeps its JSON type, number or text. Anything else, such as a missing id, null or
    // 1.5, is recorded as the number 0.
    record.setUserId(userId && (userId->is_number_integer() || userId->is_string()) ? *userId : Json(0));
    record.setUserToken(initJsonField(reply, "token", ""));
    // Without a staminaRecover section the player section's own next_time sets the stamina clock.
    manager.initUserGameData(reply, jsonMember(reply, "staminaRecover"), jsonMember(reply, "skillpointRecover"), true);
    manager.setSignin();
}

void loadManagerFingthConfig(const Json& reply) {
    ManagerFightConfig& formations = ManagerFightConfig::getInstance();
    formations.initConfigList(reply);
    formations.initConfigWeaponList();
    // Either level may be absent: without employInfo, or without heros in it, the formations get
    // an empty object rather than a null pointer being followed.
    const Json* employ = jsonMember(reply, "employInfo");
    const Json* heros = employ ? jsonMember(*employ, "heros") : nullptr;
    formations.setGeneralsData(heros ? *heros : Json::object());
}

void loadManagerGood(const Json& reply) {
    ManagerGood::getInstance().initHoldGoods(reply);
    // Refreshes the generals' equipment state once the held goods are in place. It relies on the
    // weapon step having run earlier in the list; with no weapon manager the refresh is skipped.
    if (g_managerweapon) g_managerweapon->updateAllGeneralsEquitmentState();
}

void loadManagerSacred(const Json&) {
    ManagerSacred::getInstance();
}

void loadManagerMonster(const Json&) {
    ManagerMonster::getInstance();
}

void loadSceneSequence(const Json&) {
    // The global is set here by hand, and clearLoginData sets it back to null.
    g_scenesequence = SceneSequence::getInstance();
}

void loadManagerGuide(const Json& reply) {
    ManagerGuide::getInstance().initData(reply);
}

void loadManagerActivitiesLevel(const Json&) {
    ManagerDetailedActivities::getInstance();
}

void loadManagerBaseActivities(const Json&) {
    BaseDataActivities::getInstance();
}

void loadManagerMail(const Json& reply) {
    ManagerMail::getInstance().initData(reply);
    // The battle buffer manager has no step of its own; it is created here and takes nothing from
    // the reply.
    ManagerBattleBuffer::getInstance();
}

void loadManagerTask(const Json& reply) {
    ManagerTask::getInstance().initData(reply);
}

void loadHeroReviveData(const Json&) {
    // The values come from the revive table, not from the reply the step is handed.
    UserData::getInstance().setHeroReviveData(readHeroReviveTable());
}

void loadManagerMidasTouch(const Json& reply) {
    ManagerMidasTouch::getInstance().initData(reply);
}

void loadManagerAchievement(const Json& reply) {
    ManagerAchievement::getInstance().initData(reply);
    // The heartbeat starts in the last step, when the managers of the earlier steps have been
    // built.
    ManagerHeartBeat::getInstance().init();
    loadPlatformLogin();
}

LoadStepList makeLoginLoadSteps(const Json& reply) {
    // Must come before any step runs: the mail, task, achievement, cash cow and guide steps refill
    // what this may clear, so clearing later would wipe the new player's data.
    forgetOtherAccount(reply);
    // One copy of the reply for every step that reads it.
    auto shared = std::make_shared<const Json>(reply);
    // Capturing by reference is fine because the lambda is used only inside this function. Each
    // LoadStep that takes the reply holds its own shared_ptr, so the copy lives until the last
    // such step is destroyed, even when the caller's reply is long gone.
    auto step = [&shared](const char* name, void (*function)(const Json&), bool takesReply) {
        return LoadStep{name, function, takesReply ? shared : nullptr};
    };
    // The order matters: loadManagerWeapon stands before loadManagerGood, which uses the weapon
    // manager, and loadManagerAchievement closes the list because it also starts the heartbeat and
    // the platform login.
    LoadStepList steps = {
        step("loadManagerDrop", loadManagerDrop, false),
        step("loadManagerLevel", loadManagerLevel, false),
        step("loadManagerWeapon", loadManagerWeapon, true),
        step("loadManagerUserData", loadManagerUserData, true),
        step("loadManagerFingthConfig", loadManagerFingthConfig, true),
        step("loadManagerGood", loadManagerGood, true),
        step("loadManagerSacred", loadManagerSacred, false),
        step("loadManagerMonster", loadManagerMonster, false),
        step("loadSceneSequence", loadSceneSequence, false),
        step("loadManagerGuide", loadManagerGuide, true),
        step("loadManagerActivitiesLevel", loadManagerActivitiesLevel, false),
        step("loadManagerBaseActivities", loadManagerBaseActivities, false),
        step("loadManagerMail", loadManagerMail, true),
        step("loadManagerTask", loadManagerTask, true),
        step("loadHeroReviveData", loadHeroReviveData, true),
        step("loadManagerMidasTouch", loadManagerMidasTouch, true),
        step("loadManagerAchievement", loadManagerAchievement, true),
    };
    return steps;
}

void prepareBattleData() {
    decodeBattleTables();
    warmBattleResources();
}

LoadStepList loadLoginData(const Json& reply) {
    LoadStepList steps = makeLoginLoadSteps(reply);
    // Runs within this call, so the tables are decoded before the loading screen receives the
    // first step.
    prepareBattleData();
    return steps;
}
