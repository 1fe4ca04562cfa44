#pragma once
// The login data load: from the server's login reply, the battle's tables and
// the steps that build every manager of the session. The loading screen runs
// the steps; clearLoginData (ClearLoginData.h) is the logout half.
#include "engine/Json.h"
#include "engine/anim/Armature.h"
#include "load/LoadStepList.h"

// Decodes the battle's tables and warms the battle's animations and layouts, then returns the seventeen
// steps (nothing of them has run). Called once per successful login, inside the login reply's callback.
LoadStepList loadLoginData(const engine::Json& reply);
// Its two halves. The steps: when the reply names another account than the last login of this run did,
// what a logout keeps of that account (mail, tasks, achievements, cash cow, the tutorial's state, the
// player record's values) is dropped first.
LoadStepList makeLoginLoadSteps(const engine::Json& reply);
// The battle's tables and the warm-up; the reply plays no part in them.
void prepareBattleData();

// The steps, in their order; those that take the reply read their sections of it.
void loadManagerDrop(const engine::Json&);
void loadManagerLevel(const engine::Json&);
void loadManagerWeapon(const engine::Json& reply);
void loadManagerUserData(const engine::Json& reply);
void loadManagerFingthConfig(const engine::Json& reply);
void loadManagerGood(const engine::Json& reply);
void loadManagerSacred(const engine::Json&);
void loadManagerMonster(const engine::Json&);
void loadSceneSequence(const engine::Json&);
void loadManagerGuide(const engine::Json& reply);
void loadManagerActivitiesLevel(const engine::Json&);
void loadManagerBaseActivities(const engine::Json&);
void loadManagerMail(const engine::Json& reply);
void loadManagerTask(const engine::Json& reply);
void loadHeroReviveData(const engine::Json&);
void loadManagerMidasTouch(const engine::Json& reply);
void loadManagerAchievement(const engine::Json& reply);

inline constexpr std::size_t kLoginLoadStepCount = 17;

// The battle's tables, decoded again at every login for the battle to read.
// (ai_array, sound_config_array and enemyDefAndHurtEft, the enemy actor's tables, are decoded here too and
// declared with the enemy actor.)
extern engine::Json result_config;            // BATTLE_RESULT_CONFIG
// hero_sound_effect_config (HERO_SOUND_CONFIG) belongs to the hero actor: game/Player.h
extern engine::Json allScene;                 // res/battleground/battleScene.json
extern engine::Json battleSoundEft;           // BATTLE_SOUND_CONFIG
// (g_data_config, the battle tunables, is declared with the shared definitions.)


// The user id of the last login of this run, as text ("" before the first).
const std::string& lastLoginAccount();
// As before the first login of a run (start-up calls it).
void forgetLastLoginAccount();
