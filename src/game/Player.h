#pragma once
// The hero actor: one object per battle for the whole fielded team (up to four
// heroes in holdWeapons), of which one is on stage. It turns the attack and
// defence presses into timed attacks, combos, parries, guards and ripostes,
// driven by the skeleton animation of the hero on stage; it resolves the enemy
// blows the enemy actor signals, computes its own blows' damage to the monster,
// and puts heroes on stage at the start, at a switch, after a death and at a
// revive.
//
// All its timers count battle seconds: the frame deltas the scheduler hands to
// its frame update, so the battle's time scale slows or stops them.
//
// The battle scene makes it with std::make_shared (kept in g_player), calls
// create, places the layer and attaches the skill system. The enemy actor holds
// it weakly; every deferred call (the animation handlers, the frame update, the
// revive effect's end) holds it weakly too.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/BaseGenerals.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/anim/Armature.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/BattleFlags.h"
#include "game/DamageDigit.h"
#include "game/HeroSide.h"
#include "game/ResurrectionParameter.h"
#include "manager/ManagerWeapon.h"

class Enemy;

// The hero animation names; every hero skeleton carries them.
namespace playerAniSeq {
inline constexpr std::string_view STANDBY = "standby";
inline constexpr std::string_view ATTACK_WEAK1 = "attack_weak1";
inline constexpr std::string_view ATTACK_WEAK2 = "attack_weak2";
inline constexpr std::string_view ATTACK_WEAK3 = "attack_weak3";
inline constexpr std::string_view ATTACK_HEAVY = "attack_heavy";
inline constexpr std::string_view ATTACK_COMBO2 = "attack_combo2";
inline constexpr std::string_view ATTACK_COMBO3 = "attack_combo3";
inline constexpr std::string_view ATTACK_RIPOSTE = "attack_riposte";
inline constexpr std::string_view HURT = "hurt";
inline constexpr std::string_view RUN = "run";
inline constexpr std::string_view DEAD = "dead";
inline constexpr std::string_view STOP = "stop";
inline constexpr std::string_view DEFENSE = "defense";
inline constexpr std::string_view CRITICAL = "critical";
inline constexpr std::string_view WIN = "win";
inline constexpr std::array<std::string_view, 15> kAll = {STANDBY, ATTACK_WEAK1, ATTACK_WEAK2, ATTACK_WEAK3, ATTACK_HEAVY,
                                                          ATTACK_COMBO2, ATTACK_COMBO3, ATTACK_RIPOSTE, HURT, RUN,
                                                          DEAD, STOP, DEFENSE, CRITICAL, WIN};
} // namespace playerAniSeq

// The hero's defence result, one per battle.
namespace defenseType {
enum : int { NONE = -1, GUARD = 0, PARRY = 1, PERFECT = 2, FAIL = 3 };
}


class Player : public HeroSide, public std::enable_shared_from_this<Player> {
public:
    // A defence press this many seconds or less before the blow lands parries it...
    static constexpr double kParryWindow = 0.1;
    // ... and from the parry window up to this many seconds it guards it.
    static constexpr double kGuardWindow = 0.6;
    // The defence timer after a guard: no later blow of the same defence falls in a window.
    static constexpr double kGuardedTimer = 200;

    // Revive kinds and switch kinds.
    static constexpr int resurrecMosnterMore = 1001;
    static constexpr int resurrecMonsterZero = 1002;
    static constexpr int resurrecNormal = 1003;
    static constexpr int resurrecNone = -1;
    static constexpr int switchMonsterDead = 2001;
    static constexpr int switchNormal = 2002;
    static constexpr int switchNone = -1;

    Player();
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- the team on stage ---
    // The fielded heroes by slot (up to 4; null for an empty slot); the hero layer, with
    // the frame update installed and the first hero on stage.
    engine::NodePtr create(std::vector<GeneralsPtr> heroes);
    // Puts a hero on stage. Without the revive flag, the hero already on stage changes
    // nothing. Placed: par goes off stage to the left when the hero runs in.
    void changeWeapon(const GeneralsPtr& hero, std::optional<bool> revive = std::nullopt,
                      std::optional<bool> placed = std::nullopt, const engine::NodePtr& par = nullptr);
    // The hero on stage has died while the monster lives.
    void heroDeadLogicState();
    void setReviveParam(ResurrectionParameter p) { heroReviveParam = std::move(p); }
    int getResturrectionType() const { return resurrectionReason; }
    void setResturrectionType(int t) { resurrectionReason = t; }
    int getSwitchHeroType() const { return curSwitchType; }
    void setSwitchHeroType(int t) { curSwitchType = t; }
    void clearReviceTimes() { heroReviveTimes = 1; }
    double getHeroMaxHp() const { return heroMaxHp; }
    void setHeroMaxHp(double hp) { heroMaxHp = hp; }
    bool heroIsDead() const { return heroMaxHp <= 0; }
    void setHeroIsDead(bool b) { isHeroDead = b; }
    bool getHeroIsDead() const { return isHeroDead; }
    int getHeroDeadTimes() const { return hero_dead_times; }
    GeneralsPtr getCurHero() const { return weapon; }
    std::shared_ptr<DamageDigit> getDamageHero() const { return damageDigitHero; }
    bool isHeroAllDead() const override;
    // Digits over the hero: the enemy actor's hero damage value, or the value given.
    void showDamage() override;
    void showDamage(double value);
    void addHp(double value);
    double getAddHp() const { return n_add_hp_value; }
    double getAttackEnergySpeed() const { return cd_attack_energy_speed; }
    double getDefenseEnergySpeed() const { return cd_defense_energy_speed; }
    double getKillMonsterAddSkillEnergy() const { return monster_dead_add_skill_energy; }
    double getKillMonsterHeroLifeValue();
    double getDefenseDauationTimes() const { return defense_duration_times; }
    double getCriProbability();

    // --- input and states ---
    void attackButton();
    void defenseButton();
    // Stops the skeleton's tints, resets the action timer, sets the big state.
    void setPlayerState(int state);
    void setPlayerStateAndCheckAction(int state, bool check) override;
    int getPlayerState() const override { return g_battleFlags.playerCurrentState; }
    int getPlayerSmallState() const override { return playerSmallState; }
    void setPlayerSmallState(int s) { playerSmallState = s; }
    double getPlayerActionTimer() const;
    static int getDefenseType();
    static void setDefenseType(int t);
    bool getIsParry() const { return isParryAttack; }
    void setIsParry(bool b) { isParryAttack = b; }
    bool isChangeClothes() const;
    void playAniByName(std::string_view name);
    void setAnimationCallback();
    void playDefenseEffect();
    void resetCombo() { g_battleFlags.attackCombo = 0; }
    int getMaxCombo() const { return maxAttackCombo; }
    int getMaxRiposte() const { return beatBack; }
    int getHurtFlag() const { return hurtFlag; }
    bool getIsHeroKeyFrame() const { return isHeroKeyFrame; }
    void setIsHeroKeyFrame(bool b) { isHeroKeyFrame = b; }
    int getHeroIndex() const;
    void ArmaturePause();
    void ArmatureResume();
    void updateSkillEffects(float dt);
    // A parry now (reports PARRY_DEFENSE and DEF_SUCCEED); the guard of a blow (its
    // DEF_SUCCEED was reported at the guard's decision).
    void handleDefParry() override;
    void handleDefDefult();

    // --- damage to the monster ---
    int getHeroCurAttack(const std::vector<SkillReturnInfo>& results);
    int calculateEnemyDamage(const std::vector<SkillReturnInfo>& results);
    // Reseeds with the wall clock's second and rolls against the critical chance.
    bool isCrit();
    int handleEquationEnemyHurtMultiple(const SkillReturnInfo& info);
    double handleEquationEnemyHurtMultipleAndCobmoPercent(double a, double b);
    double handleEquationEnemyHurtMultipleAndGenralsHpReduce(double cost, double k);
    double handleEquationEnemyFireAttributeHurtPoint(double v);
    double getEnemyDamageValue() const override { return heroDamageValue; }
    void setEnemyDamageValue(double v) override { heroDamageValue = v; }
    void setHeroAttack(double v) { heroAttack = v; }
    double getHeroAttack() const { return heroAttack; }
    void setHeroDefense(double v) { heroDefense = v; }
    double getHeroDefense() const override { return heroDefense; }
    bool isWeakAttack() const;
    bool isCombo2Attack() const { return pCurMotion == playerAniSeq::ATTACK_COMBO2; }
    bool isCombo3Attack() const { return pCurMotion == playerAniSeq::ATTACK_COMBO3; }
    bool isRiposteAttack() const { return pCurMotion == playerAniSeq::ATTACK_RIPOSTE; }
    bool isToPlayerGrams() const;
    std::string getCurWeaponAttribu() const override { return weaponAttributesSelected; }
    void setHeroHurtEftEnemyNature(const std::string& e) override { heroHurtEftEnemyNature = e; }
    bool isStartShakeSceen() const;

    // --- handlers, called by the skeleton and the scheduler ---
    void onHeroMovementStart(const std::string& name);
    void onHeroMovementEnd(const std::string& name);
    void onHeroFrameEvent(const std::string& name);
    void updateHeroFrame(float dt);
    void onExit();

    SkillSystem& skills();
    std::shared_ptr<engine::SkeletonAnimation> getSkeleton() const { return skeleton; }

    // --- fields ---
    std::vector<GeneralsPtr> holdWeapons; // by slot 1..4 at 0..3
    int heroIndex = 0;
    GeneralsPtr weapon, curGenerals;
    engine::NodePtr layer;
    int playerSmallState = PlayerState::NONE;
    std::string pCurMotion, pLastMotion;
    double tempDelay = 0;
    std::string pyrActDelay = "0.0000";
    bool isStartActionTimer = false;
    double defenseTimer = 0;
    bool isStartDefense = false;
    bool isActionCheck = false;
    bool isDefenseWhenAttack = false;
    bool actionHurtKeyFrame = false;
    bool isParryAttack = false;
    int hurtFlag = 1;
    int maxCombo = 0, maxAttackCombo = 0;
    int beatBack = 0;
    std::string curHeroAttackSpeed = "middle";
    bool heroStopOver = false, isHeroDeadOver = false;
    bool guideDefense = false, guideHurt = false, guideHeroWindOver = false;

    double heroAttack = 0, heroDefense = 0;
    double heroDamageValue = 0;
    std::string weaponAttributesSelected = "none";
    std::string weaponSelected;
    std::string heroHurtEftEnemyNature = "none";
    double cd_attack_energy_speed = 0, cd_defense_energy_speed = 0, crit_probability = 0;
    double monster_dead_add_skill_energy = 0, kill_monster_recovery_life = 0, defense_duration_times = 1;

    double heroMaxHp = 0;
    bool isHeroDead = false;
    int hero_dead_times = 0;
    int resurrectionMonsterDeadTimes = 0;
    int heroReviveTimes = 1;
    // Set by a revive: the hero coming back plays his fall's end no more.
    bool isPlayDeadAni = false;
    int resurrectionReason = resurrecNone;
    int curSwitchType = switchNone;
    ResurrectionParameter heroReviveParam;
    // A parry; reportSucceed false for a guard turned into a parry, which reported it.
    void parryBlow(bool reportSucceed);
    bool monsterAndHeroAllDead = false;
    double heroDigitY = 900;
    double n_add_hp_value = 0;
    std::shared_ptr<DamageDigit> damageDigitHero;

    // The hero team's sounds, and the events of the weapon kind on stage.
    std::vector<std::string> hero_sound_list;
    std::vector<std::string> hero_selected_soundeft_keyframe, hero_selected_soundeft_filename;

private:
    void startAttack();
    void playNextWeakAttackAnim();
    void playHeavyAttackAni();
    void playCombo2();
    void playCombo3();
    void startDefense();
    void updateActionCheck();
    void addHeroSmallStateEnergy();
    void updateDefenseState();
    void updateGameDate();
    void playHurt();
    void heroHurtEft();
    void playIdel();
    void playCritical();
    void playCriticalEffect();
    void playRiposte();
    void playWin();
    void playChangeWeaponEft();
    void reviveState();
    void resertDeefenseState();
    void resetActionTimer();
    // A blow the defence did not stop: the hero side takes it.
    void takeEnemyBlow();
    void heroHitFrame();
    // The common terms of every damage: the buffed attack less the reduced defence, and
    // the absorption sum. apPoint is the point bonus the attack takes.
    double damageBase(double apPoint);
    double absorptionSum();
    double queryAttackPoint();
    double equationAttackPoint();
    void registerEffectFile(const std::string& file);
    void initHeroSoundEft();
    void curPlaySoundEftList();
    void applyGradeValues(const BaseGenerals& hero);
    std::shared_ptr<Enemy> enemyActor() const;
    std::string currentHitEvent() const;
    std::string currentEffectEvent() const;

    std::shared_ptr<engine::SkeletonAnimation> skeleton;
    std::shared_ptr<engine::SkeletonAnimation> attackEffect;
    engine::NodePtr defenseEffect;
    std::shared_ptr<engine::Armature> hurtEffect_, criticalEffect_;
    bool skeletonLooped_ = false;
    std::string pendingAnimation_;
    bool hasPendingAnimation_ = false;
    std::string lastHitEvent_, lastEffectEvent_;
    // The one-shot part of the attack's point bonus that the hit frame took from the buff engine
    // before the blow's damage.
    std::optional<double> frameOneShotPoint_;
    // The frame-animation files this battle registered, removed again at its exit.
    std::vector<std::string> registeredEffectFiles_;
    // The critical roll of the hit frame being computed.
    std::optional<bool> frameCrit_;
    SkillSystem neutralSkills;
};

// The hero actor of the running battle.
extern std::shared_ptr<Player> g_player;

// The hero sound table (hero_sound_effects.json): per weapon-kind name, frame event -> sound.
extern engine::Json hero_sound_effect_config;

// Decodes "hero_sound_effects.json" into hero_sound_effect_config; the login data load runs it.
void loadHeroSoundConfig();
