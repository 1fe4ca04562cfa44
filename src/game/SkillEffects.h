#pragma once
// The battle's skill system, one per battle: the trigger dispatcher that turns
// battle events into the heroes' skill effects, the application of those effects
// (one-shot effects at once, lasting ones as buffs in the buff engine), their
// effect animations with the registry that finds them again, the skill energy of
// each hero slot, the buff clock, and the per-frame drive of the buff engine and
// of the animations.
//
// The battle scene makes it, hands it to the buff engine's init, makes the actors,
// calls init and attaches it to the hero actor. It holds the actors and the scene
// weakly, so a battle torn down leaves nothing for it to reach; an application
// that waits for an animation holds it weakly too.
//
// The dispatcher is re-entrant: an application may report a new state (a heal's
// TREAT, effect 64's HURT, a revive's RESURRECTION and BUFF) before the report that
// caused it returns. A package is never applied again while its own application is
// under way, so such a cycle ends after one round.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/BaseBuffer.h"
#include "engine/Node.h"
#include "engine/anim/Armature.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/SkillSystem.h"
#include "game/Weapon.h"

class BaseGenerals;
class BaseMonster;
class BaseSkill;
class BaseSkillPackage;
class BattleStageSide;
class Enemy;
class Player;

// The z-orders of the skill system's nodes in the battle scene.
namespace enum_n_node_order {
enum : int {
    ENEMY = 4,
    PLAYER = 5,
    CONTINUE_ANIMATION = 7,
    ONCE_ANIMATION = 8,
    EFFECT_ANIMATION = 9,
    SKILL_SCENE_GRAY_1 = 12,
    SKILL_ENEMY = 14,
    SKILL_PLAYER = 15,
    SCENE_FORE_GROUND = 16,
    SKILL_DESC = 110,
    SKILL_SCENE_GRAY = 110,
    SKILL_ROLE_BACK = 120,
    SKILL_ROLE_IMAGE = 130,
    SKILL_NAME = 140,
    SKILL_HALO = 162,
    CHANGE_GENERALS_EFFECT = 163,
    SKILL_ANIMATION = 170,
};
} // namespace enum_n_node_order

// The name of a trigger state ("ATTACK_WEAK" ... "RESURRECTION"); "" for a number that is none.
std::string_view skillTriggerStateName(int state);
// The state of that name, if it is one.
std::optional<int> skillTriggerStateByName(std::string_view name);

// One effect animation of the battle, as the registry keeps it.
struct SkillEffectArm {
    engine::ArmaturePtr arm;
    int nSkillId = 0;
    std::string sArmName;
    // The package index (getSkillPackageEffectArmIndex).
    long long nSkillPackageId = 0;
    // 0 skill animation, 1 once animation, 2 continuous animation.
    int type = 0;
    // g_enum_n_skill_armature_type: 1 on the fielded hero, 2 screen centre, 3 on the monster.
    int nAlign = 0;
    std::shared_ptr<BaseSkillPackage> baseSkillPackage;
    bool bRemove = false, bRemoveArm = false;
};

class SkillEffects : public SkillSystem, public std::enable_shared_from_this<SkillEffects> {
public:
    // The hurt modes of setEnemyHurt: handed to the enemy actor as a landed hero blow; the
    // monster's HP drops at once with the hurt show (1) or quietly (2); the battle loop takes
    // it at its next frame through the monster-damage flag.
    enum class HurtMode { Blow, Shown, Quiet, Flag };

    // A matched package on its way to its application: what the dispatch found for it.
    struct Application {
        std::shared_ptr<BaseSkillPackage> package;
        std::shared_ptr<BaseSkill> skill;
        SkillTargets targets;
        // 1 heroes, 2 the monster.
        int targetKind = 0;
        int state = 0;
        SkillTriggerParam param;
        // The owner's slot 1..4.
        int slot = 0;
    };

    static constexpr long long nSkillPackageMultiple = 1000;
    static constexpr long long nSkillPackageIndex = 1;

    // A dispatcher with its buff clock running, empty meters, registry and name tips; call records off.
    static std::shared_ptr<SkillEffects> create();
    SkillEffects() { b_record = false; }

    // The set-up step after the actors exist: the references, a fresh registry, the meters
    // of every occupied slot, then BUFF twice. scene is the parent of every effect animation.
    void init(const engine::NodePtr& scene, const std::shared_ptr<Player>& player, const std::shared_ptr<Enemy>& enemy,
              const engine::NodePtr& widget, double groundY, std::vector<std::shared_ptr<BaseGenerals>> heroes,
              const std::shared_ptr<BattleStageSide>& battleScene);
    // Stores the battle's actors, scene and heroes (slots 1-4 at 0-3; the table the hero
    // actor holds as holdWeapons).
    void initVariable(const std::shared_ptr<Player>& player, const std::shared_ptr<Enemy>& enemy,
                      const std::shared_ptr<BattleStageSide>& battleScene,
                      std::vector<std::shared_ptr<BaseGenerals>> heroes);
    // Every occupied slot's active skill starts from 0 energy and gets its meter (measured
    // against the hero actor's HP figure now). A hero without an active skill gets none.
    void initWeapon(const engine::NodePtr& widget);

    // --- the dispatcher ---
    std::vector<SkillReturnInfo> setSkillTriggerState(int state, const SkillTriggerParam& param = {}) override;
    static SkillReturnInfo getReturnInfo(int kind, int effectType, double value);
    // Every package of every hero: per-monster use count 0.
    void resetRoundInfo() override;
    // Every package of every hero reset whole (stacks, ticks, shield, times, both use counts).
    void resetBaseSkillPackage();
    // Both touch indexes to the slot (1 when none is given).
    void resetTouchIndex(std::optional<int> slot = std::nullopt);
    // A hero blow hurt the monster; it changes nothing.
    void handleEnemyHurt() {}

    // --- the buff clock ---
    // Stops it: n_pause_time becomes the wall-clock second.
    void pauseSkillTime() override;
    // Lets it run again.
    void resetSkillTime() override { n_pause_time = 0; }
    bool isSkillTimeRunning() const { return n_pause_time == 0; }
    // A fallen slot's energy emptied (its Weapon's resetEnergyValue); other slots ignored.
    void resetEnergyValue(int slot) override;
    // While the clock runs: the buffs age and pay their ticks, then the name tips step; always:
    // the effect animations follow their bones and the fielded hero.
    void update(float dt) override;

    // --- the actors' buffer questions, answered by the buff engine ---
    double getBufferValue(int effectType) override;
    double getBufferValueAndHandle(int effectType, double damage) override;
    void removeBufferByType(int kind, int heroId = 0) override;

    // --- the application step and its services ---
    // Applies a matched package; its answers go to `results` when the caller still waits.
    void applyPackage(const Application& app, std::vector<SkillReturnInfo>* results);
    virtual void setEnemyHurt(double damage, HurtMode mode);
    void addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>& targets, double value, int kind) override;
    // Recomputes the formation's (slots 1-3) battle maximum HP. With the maxima before this
    // application given, it heals only when one of them rose; then every formation hero's
    // stored HP becomes his maximum and the fielded hero's figures follow.
    void addGeneralsHpLimit(const BaseSkillPackage* package, const std::array<double, 3>* before = nullptr);
    void addGeneralsEnergy(Weapon* weapon, double value);
    void setResurrection(const std::shared_ptr<ResurrectionParameter>& param);
    // Effect 64's cost through the battle scene's two HP updates, the hero bar playing it.
    void payHeroHpCost(double cost) override;

    // --- the presentation step and the effect armature registry ---
    void presentPackage(const Application& app, std::vector<SkillReturnInfo>* results);
    // Registers and shows an effect animation; false (the node never shown) when an entry of
    // that skill id and armature name exists.
    bool addSkillEffectArm(const engine::ArmaturePtr& node, const std::shared_ptr<BaseSkill>& skill, int skillId,
                           const std::string& armName, const std::shared_ptr<BaseSkillPackage>& package, int kind,
                           int align);
    static long long getSkillPackageEffectArmIndex(const BaseSkillPackage& package);
    // Removes the first registry entry of that package and kind (its node at the next action update).
    virtual void removeSkillEffectArmByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package, int kind);
    void setArmaturePos(int align, engine::Node& node);
    void updateEffectArmPos();
    void updateEffectArmVisible();
    // Redraws the icon row of the package's side; both rows, monster row first, for no package;
    // nothing for a package whose buffs show no icon (side NON).
    virtual void flushBufferLayerByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package);
    // Redraws one row (1 the monster's "guai_", 2 the heroes' "wujiang_"), 13 icons at most.
    void flushBufferLayer(int side);
    // The buff list of a side, built but neither shown nor added anywhere.
    engine::ui::WidgetPtr showBufferUI(int side);
    // A tap on an icon of that side: opens the buff list over the frozen battle.
    void openBufferList(int side);
    // The list's continue button: closes it and lets the battle run again.
    void closeBufferList();
    // The open buff list, if any.
    engine::ui::WidgetPtr buff_list_ui;

    // --- name tips ---
    // Queues the skill's name when the package shows it and it is not queued yet.
    void pushShowBuffNameTips(const BaseSkill& skill, const BaseSkillPackage& package);
    // Starts the next queued tip when none runs.
    virtual void updateShowBuffUITips(float dt);
    std::vector<engine::ui::WidgetPtr> t_skill_show_ui;
    int n_buff_tips_state = 0;
    // The tips' template (the HUD's "Image_274"); tips are copies of it beside it.
    std::weak_ptr<engine::ui::Widget> node_buff_ui;

    // --- the active-skill cast and the hero switch ---
    // The battle-start steps of init after the meters exist.
    void loadArmature();
    void initArmature(const engine::NodePtr& scene);
    void createUILayerSkill(const engine::NodePtr& scene, double groundY);
    // The skill icons hidden, the effect animations, the marks and glows, the portraits.
    void initWeaponNodes(const engine::NodePtr& hud, const engine::NodePtr& scene);
    // A touch listener on each avatar of the HUD; the widgets' own touch handling off.
    void weaponOnTouchHandle(const engine::NodePtr& scene, const engine::NodePtr& hud);
    // The avatar's touch: began (true when taken), ended at a point in scene coordinates, cancelled.
    bool onAvatarTouchBegan(int slot, engine::Vec2 point);
    void onAvatarTouchEnded(int slot, engine::Vec2 point);
    void onAvatarTouchCancelled(int slot);
    void setSkillResume(const engine::NodePtr& avatar, bool isCast);
    void changeGenerals(const engine::NodePtr& scene, const engine::NodePtr& portrait, engine::Vec2 point,
                        const std::shared_ptr<BaseGenerals>& hero);
    void skillAnimationEffectRun(const engine::NodePtr& scene, const engine::NodePtr& portrait, engine::Vec2 point);
    void setPlayerEffectsAnimationStart();
    void over();
    // INITIATIVE_SKILL now.
    void addBuffer();
    void setWeaponTouchEnable(bool on) override;
    // The marks for the monster now on stage (the enemy actor's index in the scene's list).
    void setShowMonsterAbsorbLight(bool on) override;
    void setShowMonsterAbsorbLight(const BaseMonster& monster);
    void setHeroSmallBloodBar();
    // The movement a skill's effect animation plays: "wanjian_" 5 + level / 10 with effect 65.
    static std::string skillEffectMovement(const BaseSkill& skill);

    bool b_skill_animation_doing = false;
    bool b_weapon_touch_enable = true;
    // Per slot 1..4 at 0..3: the HUD avatar, the hero's full portrait.
    std::array<engine::ui::WidgetPtr, 4> avatars;
    std::array<engine::NodePtr, 4> spr_hero_protos;
    engine::ArmaturePtr arm_skill_effets, arm_skill_back_light, arm_skill_halo, arm_change_generals_effets,
        arm_change_generals_portrait;
    engine::ui::WidgetPtr lay_skill_animation_name;
    engine::NodePtr lay_skill_scene_gray;
    // The absorb marks "attack_large_" s "_gai", per slot.
    std::array<engine::NodePtr, 4> absorb_marks;

    // --- skill energy ---
    void addWeaponEnergyValue(int smallState, double value) override;
    void addWeaponEnergyValue(std::string_view word) override;
    void setWeaponBarEnergy(int slot, engine::ui::LoadingBarPtr bar, engine::NodePtr glow);
    bool isWeaponBarEnergyFull(int slot) const;
    // The slot's meter, or null.
    Weapon* getWeapon(int slot) const;

    // --- events ---
    // What the skill system did, as one line of text ("trigger HIT", "apply 10040 1", "buff
    // start 10040", ...), for whoever watches the battle; the buff engine reports through it too.
    std::function<void(const std::string&)> observer;
    void notify(const std::string& text) const {
        if (observer) observer(text);
    }

    // --- what the buff engine reads ---
    std::shared_ptr<Player> getPlayer() const { return player.lock(); }
    std::shared_ptr<Enemy> getEnemy() const { return enemy.lock(); }
    std::shared_ptr<BattleStageSide> getBattleScene() const { return battle_scene.lock(); }

    std::weak_ptr<Player> player;
    std::weak_ptr<Enemy> enemy;
    std::weak_ptr<BattleStageSide> battle_scene;
    std::weak_ptr<engine::Node> scene;
    std::weak_ptr<engine::Node> widget;
    double n_scene_bottom_y = 0;
    // The battle's heroes by slot 1..4 at 0..3; any slot may be empty (slot 4 is the hired hero).
    std::vector<std::shared_ptr<BaseGenerals>> t_basegenerals;
    // The meters by slot 1..4 at 0..3; none for an empty slot.
    std::array<std::shared_ptr<Weapon>, 4> weapon_array;
    std::vector<SkillEffectArm> t_skill_arm_array;
    std::vector<std::string> t_skill_show_icon_name;
    // 0 while the buff clock runs, else the wall-clock second it stopped at.
    int64_t n_pause_time = 0;
    int n_touch_skill_index = 1;
    int n_touch_change_generals_index = 1;

private:
    // The slot (1..4) whose hero holds the record, 0 for none.
    int slotOf(const BaseGenerals* hero) const;
    engine::ArmaturePtr makeEffectArm(const std::string& name);
    // Starts a node's "Animation1"; false when it cannot play (it then counts as played through).
    static bool startArm(const engine::ArmaturePtr& node);
    void playSkillAnimation(const Application& app, std::vector<SkillReturnInfo>* results, bool appliedAtStart);
    void playOnce(const Application& app, bool withApplication, std::vector<SkillReturnInfo>* results);
    void playContinue(const Application& app, bool withApplication, std::vector<SkillReturnInfo>* results);
    // The skill animation's event frame: the once or continuous animation with application, or the application.
    void onSkillEventFrame(const Application& app, std::vector<SkillReturnInfo>* results);
    void soundStep(const Application& app, int kind, const std::string& eventName) const;
    void applyOnce(const Application& app, std::vector<SkillReturnInfo>* results);
    void applyBuff(const Application& app);
    bool monsterDown() const;
    void placeOnBone(SkillEffectArm& entry);

    engine::NodePtr sceneRoot() const { return scene.lock(); }
    // Pauses the whole battle scene (a press, a cut-in, a switch), or lets it run.
    void freezeBattle();
    void resumeBattle();
    void finishSwitch();
    void castOrderStep(int which);
    void effectEnded();
    bool castHeroAnimation();
    bool castEffectAnimation();
    int cast_pending_ = 0;
    bool cast_effect_fired_ = false;
    bool frozen_ = false;
    std::shared_ptr<BaseSkill> castSkill() const;
    void startNextTip();

    // The packages whose application is under way.
    std::set<const BaseSkillPackage*> applying_;
};
