#pragma once
// The enemy actor: the monsters of one battle, one after another, on one layer.
// For the monster on stage it shows its skeleton ("ossel") or armature ("pavo")
// animation and drives it with weighted action sequences from the behaviour
// table: each animation that finishes by itself plays the next action while the
// behaviour switch (g_battleFlags.g_enemy_play_other_action) is on. It plays the
// monster's sounds at frame events, lets it enter, stuns it, lets it die and moves
// the battle on to the next monster or to the victory. Against the hero's blows it
// keeps a block window while the monster defends and lands the rest; at the hit
// frame of an attack it strikes the hero.
//
// The battle scene makes it (std::make_shared<Enemy>(), then create), keeps it in
// g_enemyInstance, keeps the monsters' live HP and brings each monster on; the hero
// actor is its opponent; they signal each other through g_battleFlags. Everything
// deferred (animation handlers, the frame update, a skeleton's next animation) holds
// the actor weakly and the hero actor weakly, so neither outlives the other unsafely.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/BaseMonster.h"
#include "engine/Node.h"
#include "engine/anim/Armature.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/BattleFlags.h"
#include "game/DamageDigit.h"
#include "game/EnemyEffectTable.h"
#include "game/HeroSide.h"
#include "game/MonsterAiTable.h"
#include "game/MonsterSoundConfig.h"
#include "game/SkillSystem.h"

// The monster animation names every monster animation set has (the attacks and the
// defence where its sequences use them).
namespace enemyAniSeq {
inline constexpr std::string_view IDEL = "loading_01";
inline constexpr std::string_view ATTACK_01 = "attack_01";
inline constexpr std::string_view ATTACK_02 = "attack_02";
inline constexpr std::string_view ATTACK_03 = "attack_03";
inline constexpr std::string_view DEFENSE = "defense_01";
inline constexpr std::string_view HURT = "hurt_01";
inline constexpr std::string_view DEATH = "dead_01";
inline constexpr std::string_view COME_0N = "run_01";
} // namespace enemyAniSeq

// How an animation's movement is reported to the movement handler.
enum class EnemyMovementEvent { Start, End, LoopEnd };

class Enemy : public std::enable_shared_from_this<Enemy> {
public:
    // A hero blow pending within this many seconds of a defence action's running time is blocked.
    static constexpr double kBlockWindow = 0.8;
    static constexpr std::string_view kAttackPromptFile = "res/effect/monster_attack_prompt/point_attack.csb";

    Enemy();
    ~Enemy();
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // --- set-up and the monster on stage ---
    // Runs the set-up for the battle's monsters in wave order (the last is the boss)
    // against the hero actor, and returns the actor's layer, whose exit runs the
    // clean-up. Without a hero actor nothing is set up and the result is null.
    engine::NodePtr create(std::vector<std::shared_ptr<BaseMonster>> monsters, const std::shared_ptr<HeroSide>& hero);
    // Brings a monster on stage (nothing when it is already there).
    void changeNextEnemy(const std::shared_ptr<BaseMonster>& monster);
    // The 1-based position of the monster on stage in the wave list.
    void setEnemyIndex(int index) { enemyIndex = index; }
    int getEnemyIndex() const { return enemyIndex; }

    // --- states and animations ---
    // Stops the node's tints and sets the state; the state's animation starts on the
    // next frame update (DEAD and VERTIGO start none).
    void setEnemyState(int state);
    int getEnemyState() const { return enemyCurrentState; }
    // Starts an animation: an armature at once, a skeleton on the next frame.
    void playEnemyAniByNama(std::string_view name);
    // Stops the node actions (tints) on the monster's node.
    void stopAction();
    // Starts "dead_01".
    void dead();
    // The monster's death: its buffs go, the round ends, ENEMY_DIE fires, "dead_01" starts.
    void monsterDeadLogic();
    void setMonsterIsDead(bool b) { isMonsterDead = b; }
    bool getMonsterIsDead() const { return isMonsterDead; }
    // The HP of the monster on stage as it came on; the battle scene sets 0 at its death.
    double getMaxHp() const { return n_hp; }
    void setMaxHp(double hp) { n_hp = hp; }
    bool enemyIsDead() const { return n_hp <= 0; }
    // Stuns the monster (idle, no actions) unless it is dead.
    void setAiVertigo();
    // The animation last started is one of the three attacks.
    bool isEnemyAttack() const;
    // "ossel" or "pavo".
    const std::string& getAniType_() const { return ani_type; }
    std::shared_ptr<DamageDigit> getDamageDigit() const { return damageDigitEnemy; }
    void ArmaturePause();
    void ArmatureResume();

    // --- blows ---
    // The damage the current enemy blow does to the hero side (may have a fraction).
    double getHeroDamageValue() const { return heroDamageValue; }
    void setHeroDamageValue(double v) { heroDamageValue = v; }
    // The damage of a normal blow, given the results of the trigger fired for it.
    double calculationEnemyAttack(const std::vector<SkillReturnInfo>& results);
    // The damage of a guarded blow; above 0 it is stored, shown over the hero and signalled.
    // It reads the trigger results of the strike being guarded and charges the shields
    // for the blow only now, so a guarded blow fires HIT and meets the shields once.
    void calculationDefHurt();
    // The strike signalled reaches the hero unguarded: the shields take what they can of
    // its damage and the rest becomes the hero damage value. Once per strike.
    void heroTakesStrike();
    // The strike signalled never reaches the hero (a parry): it costs no shield points.
    void dropStrike() {
        strikePending_ = false;
        skillBlow_.reset();
    }
    // A blow of that value raised on the heroes by a skill (effect 56 aimed at heroes). It is
    // resolved on its own value (a hit takes it, a guard its share by the element edge, a
    // parry nothing), never from the monster's attack, and fires no HIT. While another blow
    // waits for the hero it waits behind it, and is raised once that one is resolved.
    void raiseSkillBlow(double value);
    // Skill blows raised and not yet handed to the hero.
    size_t queuedSkillBlows() const { return skillBlowQueue_.size(); }
    // Digits over the monster for the hero actor's enemy damage value. A skill kind of
    // HURT_CONTINUE shows poison; with noSplit given (either way) no combo rows show.
    void showEnemyDamage(std::optional<int> skillKind = std::nullopt, std::optional<bool> noSplit = std::nullopt);
    // Red at once while a hero blow is pending, back to white over 0.2 s otherwise.
    void turnRedHurt(bool pending);
    // The hero's element beats the monster's.
    bool isToEnemyGrams() const;
    const std::string& getEnemyAtrr() const;
    double getEnemyAttack() const { return n_attack; }
    double getEnemyDefense() const { return n_defense; }
    // The monster's factors against a hero's weapon kind (1-4) and element (1-6).
    double getWeaponAbsorption(int weaponKind) const;
    double getNatureAbsorption(int element) const;
    // The hero's element: the sparks of its blows on the monster.
    void setEnemyHurtEftNature(const std::string& element) { enemyHurtEftNature = element; }
    // 1 after the monster blocked a blow, -1 otherwise.
    int getEnemyDefenseType() const { return enemyDefenseType; }
    void setEnemyDefenseType(int t) { enemyDefenseType = t; }

    // --- the behaviour, exposed for the tests of the draw ---
    // Plays the next action of the sequence, drawing a sequence when none is played.
    void nextAi();
    // Draws a sequence for the monster on stage; its 0-based position, or none.
    std::optional<size_t> getActionSeqId();
    // Which sequence a draw of `ran` hundredths chooses: the running sum of the weights
    // grows while below the draw, and the first sequence whose sum reaches it wins.
    static std::optional<size_t> chooseActionSeq(const std::vector<int>& weights, int ran);
    // Reseeds with the wall clock's second, then draws 0 .. 99 hundredths.
    static int drawHundredths();

    // --- handlers, called by the animation nodes and the scheduler ---
    void onEnemyMovementEvent(EnemyMovementEvent kind, const std::string& name);
    void onEnemyFrameEvent(const std::string& name);
    void updateEnemyFrame(float dt);
    void checkEnemyWave();
    // The clean-up when the layer leaves the scene.
    void onExit();

    // The skill system the actor asks: the hero actor's, or a stand-in with neutral answers.
    SkillSystem& skills();
    std::shared_ptr<HeroSide> getHero() const { return g_heroInstance.lock(); }
    std::shared_ptr<engine::SkeletonAnimation> getSkeleton() const { return skeleton; }
    std::shared_ptr<engine::Armature> getPavo() const { return pavo; }

    // --- fields others read or write ---
    std::vector<std::shared_ptr<BaseMonster>> currentEnemy;
    int enemyTableSize = 0;
    std::shared_ptr<BaseMonster> enemy;
    engine::NodePtr layer;
    engine::NodePtr armature; // the monster's animation node
    std::shared_ptr<engine::Armature> defenseEftArmature;
    std::shared_ptr<engine::Armature> attackPrompt;
    std::vector<std::shared_ptr<engine::Armature>> hurtSparks;

    int enemyCurrentState = enemyState::IDEL;
    std::string enemyCurrentAction;
    bool isCheckEnemyAction = false;

    std::vector<int> weight_array;
    std::vector<std::vector<std::string>> actionSeq_array;
    std::vector<std::string> curActionSeq_array;
    int actionSeqId = 0;
    // The 1-based position of the next action; 1 restarts the sequence being played.
    int actionId = 1;
    std::string keyframe;
    double monsterAttackFactor = 0;

    double defenseTimer = 0;
    bool startDefenseTimer = false;
    bool playDef = false;
    bool isMonsterDefenseOk = false;

    std::vector<std::string> curMonster_sound_keyFrame_config;
    MonsterSoundMap curMonster_sound_file_config;
    std::vector<std::string> soundList;

    // Absent until a monster has entered; true when its entrance ends, false once the
    // battle scene starts the engagement.
    std::optional<bool> comeOnOver;
    bool nextState = false;
    bool isMonsterDead = false;
    int monsterPlayDeadTimes = 0;
    bool guideEenemyEvent = false;
    bool guideEenemyEvent_2 = false;
    bool guideHurtOver = false;
    bool guide_attack_enabled = false;

    std::shared_ptr<DamageDigit> damageDigitEnemy;
    std::weak_ptr<HeroSide> g_heroInstance;

private:
    void setAnimationCallback();
    void startStateAnimation();
    void showAttackWarning(std::string_view name);
    void resolveHeroBlow();
    void landHeroBlow(HeroSide& hero);
    void monsterStrike();
    void tutorialStrike();
    void playEnemyHurtSparks();
    // Steps 1 to 4 of a blow's damage: what the hero's defence and the buffs leave of the attack.
    double blowDifference(const std::vector<SkillReturnInfo>& results);
    double attackFactor() const { return monsterAttackFactor == 0 ? 1 : monsterAttackFactor; }
    void resetBattleValues();
    // The behaviour of the monster on stage from the table; false (logged) when it has none it can play.
    bool takeBehaviour(const BaseMonster& m);
    bool hasAnimation(std::string_view name) const;
    void setBehaviour(bool on);

    int enemyIndex = 0;
    // The strike signalled to the hero and not yet resolved by it, with its HIT results.
    bool strikePending_ = false;
    std::vector<SkillReturnInfo> strikeResults_;
    // The skill blow signalled to the hero and not yet resolved, and those waiting behind.
    std::optional<double> skillBlow_;
    std::vector<double> skillBlowQueue_;
    void signalSkillBlow(double value);
    std::string ani_type;
    double n_attack = 0, n_defense = 0, n_hp = 0;
    double heroDamageValue = 0;
    int enemyDefenseType = -1;
    std::string enemyHurtEftNature = "none";
    engine::Rect sparkBox; // the monster node's box when the handlers were last installed
    std::shared_ptr<engine::SkeletonAnimation> skeleton;
    std::shared_ptr<engine::Armature> pavo;
    const MonsterAiTable* ai_array_ = nullptr;
    MonsterAiTable guideTable;
    SkillSystem neutralSkills;
};

// The enemy actor of the running battle.
extern std::shared_ptr<Enemy> g_enemyInstance;

// Decodes the behaviour, sound and effect tables into ai_array, sound_config_array
// and enemyDefAndHurtEft; the login data load runs it once.
void loadEnemyTables();
