#pragma once
// The battle scene: one object per battle, made by the scene switcher for
// GAME_BATTLE_SCENE. The starter hands its BattleStartData to BattleData, which
// returns the nineteen set-up steps; the battle loading screen runs them one a
// frame. Everything a battle works with (the actors, their layers, the
// background, the effect layers, the charge state) lives on this object, so a
// new battle never sees what the last one left; only g_battleFriend and the
// battle kind outlive it, as the other screens expect.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoadingFight.h"
#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Widget.h"
#include "game/AnimateBar.h"
#include "game/BattleStageSide.h"
#include "scene/BattleReport.h"
#include "scene/BattleStartData.h"

class BaseGenerals;
class BaseGood;
class Failure;
class ReviveHost;
class Resurrection;
class BaseSacred;
class BattleGround;
class Enemy;
class Player;
class SkillEffects;
class Sound;
struct ResurrectionParameter;

// The hired hero of the last campaign, activity or tutorial battle set up; a dragon
// battle fields it in slot 4. Nothing clears it.
extern std::shared_ptr<BaseGenerals> g_battleFriend;

// The tutorial battle runs: a guide is in progress and it is guide 1001.
bool isTutorialBattleRunning();

// The z-order table of the battle scene's items.
struct BattleSceneZOrder {
    int backgroundZOrder = 0;
    int monsterLayerZOrder = 4;
    int heroLayerZOrder = 5, chestAniZOrder = 5, goldDropAniZOrder = 5;
    int heroArmatureZOrder = 6, monsterAttZOrder = 6;
    int heroAttackEftZOrder = 7, heroDefLevelIconZOrder = 7, monsterDefZOrder = 7;
    int monsterArmatureZOrder = 8;
    int monsterAttackEftZOrder = 9;
    int foregroundZOrder = 10;
    int battleLayerZOrder = 11;
    int turnScreenResZOrder = 20;
    int opearationMaskZOrder = 100, battleRestultBgZOrder = 100, bossAlertBgAniZOrder = 100, goldTileAniZOrder = 100;
    int exclamationAniZOrder = 101, battleResultAniZOrder = 101;
    int riposteZOrder = 1000;
    int pauseLayerZOrder = 2000;
};

class BattleStageScene : public BattleStageSide, public std::enable_shared_from_this<BattleStageScene> {
public:
    // A scene object with a new, empty engine scene; the data is taken by BattleData.
    static std::shared_ptr<BattleStageScene> create(const SceneValue& data = {});
    // The scene switcher's factory for GAME_BATTLE_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);
    // The battle whose engine scene this is; null for any other scene.
    static std::shared_ptr<BattleStageScene> ofScene(const engine::Node* scene);

    BattleStageScene();
    ~BattleStageScene() override;

    // Keeps the data as combatData; the nineteen steps in order.
    FightLoadSteps BattleData(std::shared_ptr<BattleStartData> data);

    // --- the set-up steps, in order ---
    void initFinghtData(const BattleStartData& data);
    void initSkillEffects();
    void initSoundInstance();
    void initHpData();
    void initConfigData();
    void initBattleType();
    void initPlayerObj();
    void initPlayerAndEnemyObj();
    void initUIAnimation();
    void initBg();
    void initComboFlagLayer();
    void initDefnesTypeLayer();
    void initBigAttackButtonEft();
    void initBossAlertEft();
    void initBossAlertRoleIcon();
    void initEftLayer();
    void initSound();
    // The HUD and its frame loop: filled by the battle's HUD.
    void initBattleLayer();

    // --- the HUD ---
    // The HUD layer: the "zhandouzhong_1.csb" widget, the charge glows on the two
    // buttons, the slots, the touch handlers and the per-frame update; adds the parry
    // mask to the scene. initBattleLayer adds the layer at z 11, tag 1.
    engine::LayerPtr createLayer();
    // The HUD's frame: charges, overlays, combo, marker, both bars, layer order, the
    // engagement check, the fielded slot's small bar. Nothing while the loading screen runs.
    void updateBattleHud(float dt);
    // The control switches. In every one a fallen hero's and an empty slot's group end greyed.
    //   on: touchable, charging as the bar allows, normal colours;
    //   on and locked: not touchable, charging stops, normal colours;
    //   off: not touchable, charging stops, grey.
    void setAttackButtonState(bool on, bool locked = false);
    void setDefenseButtonState(bool on, bool locked = false);
    // focus 1-4 leaves that slot's group in normal colour and locked after the others.
    void setWeaponBarState(bool on, int focus = 0, bool locked = false);
    // Weapon groups, attack and defence together; avatar touch on only when on and not locked.
    void setOperationPanel(bool on, bool locked = false);
    void setPauseButtonState(bool on);
    // Applies a switch state to every descendant of the node (not the node itself), sparing
    // the slots' absorb highlights ("light_", "attack_large_"); texts take an opacity.
    static void setWidgetTreeState(const engine::NodePtr& node, bool on, bool locked);
    // Tutorial only: slot 1 or 2 takes touches, avatar touch on.
    void enableGuideWeaponSlot(int slot);
    // A fallen hero's slot: greyed, avatar touch off.
    void lockDeadHeroSlot(int slot);
    // Touch began on "attack_bt" or "defense_bt" (the portraits are the skill system's).
    void onControlTouch(engine::ui::Widget* sender, engine::TouchPhase phase);
    // Touch ended on "pause_button": a new pause menu over a frozen battle.
    void onPauseTouch(engine::ui::Widget* sender, engine::TouchPhase phase);
    // Every loop frame: offers the riposte once the hero has parried (isPlayBigAttackAni).
    void showRiposteButton();
    // Touches began on the riposte layer: the riposte blow while the parry holds; whether it struck.
    bool onRiposteTouch(const std::vector<engine::Vec2>& touches);
    // The ends of the riposte button's "attack" and "attack_diffuse".
    void onRiposteAttackEnd();
    void onRiposteDiffuseEnd();
    // Last in every loop frame: the red flash while the hero is freshly hit.
    void showHurtFlash(int bigState);
    // Kept for the tutorial and the skill system: the pause layer of the last press.
    void initPauseMenuLayer();
    // A confirmed give-up: the clock stops and the battle's nodes stay frozen; the HUD and
    // the loop do nothing more (isBattleGivenUp) while the way back fetches its scores.
    void giveUpBattle();
    bool isBattleGivenUp() const { return battleGivenUp_; }
    // The way back from this battle (showLastSceneFromFinght), taken once whoever asks again.
    void leaveBattle();
    bool hasLeftBattle() const { return leftBattle_; }

    // --- the HUD's fields ---
    engine::LayerPtr layer;
    // The parry mask, full screen, black at alpha 180, z 200 of the scene.
    std::shared_ptr<engine::LayerColor> fullSceneLayer;
    // Set by the loop: the battle has started (the charges run); the controls stay off
    // at the end of a riposte animation while something dies; the riposte effect's
    // "pause" frame event for the tutorial.
    bool startGame = false;
    bool hidden = false;
    bool bigAttackEvent = false;
    // The loop's engagement check, run by the HUD's frame after the layer order.
    std::function<void()> startEngagementStep;
    engine::ui::WidgetPtr attackButtonBgLayer, defenseButtonBgLayer, attackCd, defenseCd, pauseButton;
    engine::ui::WidgetPtr comboBoostPanel, attackPercentTen, attackPercentTwenty, comboGroup, comboAtlas;
    engine::ui::WidgetPtr monsterInfoPanel, monsterName, monsterTypeIcon, roundNum;
    engine::ui::WidgetPtr hourglassAtlas, coinAtlas, treasureAtlas;
    engine::ui::WidgetPtr heroHpTotal, heroHpLeft, monsterHpTotal, monsterHpLeft;
    // Per slot 1-4 at 0-3: the group, the portrait, the small HP bar, the fielded marker.
    std::array<engine::ui::WidgetPtr, 4> weaponGroup{}, avatar{}, smallHpBar{}, headAbove{};
    engine::ArmaturePtr attackButtonGlow, defenseButtonGlow;
    // The last pause menu built (each press builds a new one; the earlier stay hidden).
    engine::LayerPtr pauseLayer;
    // Whether the portraits' own touch is on (mirrors setWeaponTouchEnable).
    bool avatarTouchOn = false;
    // "Image_274": the template the skill system clones for each buff name tip.
    engine::ui::WidgetPtr buffTipTemplate;
    // The battle clock, the battle loop, the music and the first entry: filled by the battle loop.
    void createScene();

    // The set-up ended early (a refused start, a session that ended): no step runs any more.
    bool isSetupEnded() const { return setupEnded_; }
    // The starter's part of an early end (its loading screen goes); called once.
    std::function<void()> onSetupEnded;

    // --- what the other battle parts ask of the scene ---
    engine::Vec2 getPlayerPosition() const override { return {152, heroHomeY}; }
    static const BattleSceneZOrder& getSceneItemZOrder();
    std::shared_ptr<BattleGround> getBattleGround() const { return battleGround; }
    // The background's fore layer at z, or back at foregroundZOrder.
    void setChangeFgLayerOrder(std::optional<int> z = std::nullopt);
    engine::ui::WidgetPtr getWidget() const { return battleHudWidget; }
    void setDefenseDisvisible();
    void playBigAttackButtonEft();
    void playBigAttackButtonDiffuseEft();
    void bossAlertHeroIconAppearAni(const engine::NodePtr& icon);
    void bossAlertHeroIconForwardAni(const engine::NodePtr& icon);
    void bossAlertHeroIconDisappearAni(const engine::NodePtr& icon);
    // The y of the line through (x0, y0) with slope k, at x.
    static double getBossAlertHeroIconY(double k, double x0, double y0, double x) { return k * x - k * x0 + y0; }
    void initSkillEft();
    static void setInVisible(const engine::NodePtr& node) {
        if (node) node->setVisible(false);
    }
    static void setVisible(const engine::NodePtr& node) {
        if (node) node->setVisible(true);
    }
    // The scene's exit: the battle's working values go with the object.
    virtual void onExit();

    // --- BattleStageSide ---
    double getCurHeroHp() const override;
    double getSlotHp(int slot) const override;
    void setSlotHp(int slot, double hp) override;
    // What the cast, the hero switch and the buff list ask of the battle.
    void changeForegroundOrder(std::optional<int> z) override { setChangeFgLayerOrder(z); }
    int getPauseLayerZOrder() const override { return getSceneItemZOrder().pauseLayerZOrder; }
    void pauseBattleMusic() override;
    void resumeBattleMusic() override;
    void playClickSound() override;
    engine::NodePtr getHudWidget() const override { return battleHudWidget; }
    engine::ui::WidgetPtr getBuffTipTemplate() const override { return buffTipTemplate; }

    // --- fields ---
    engine::ScenePtr scene;
    double gold = 0, experience = 0;
    std::shared_ptr<BattleStartData> combatData;
    BattleStartData::Kind battleKind = BattleStartData::Kind::Campaign;
    // Slots 1-4 at 0-3; an empty slot holds nothing.
    std::vector<std::shared_ptr<BaseGenerals>> t_hero_array;
    // Per monster index: the goods it drops, and how many.
    std::vector<std::vector<std::shared_ptr<BaseGood>>> t_drop_good_array;
    std::vector<int> t_drop_list;
    std::optional<BattleStartRecord> monsterType;
    std::string sBattleScene;
    bool b_elite = false;
    std::optional<int> countries;
    long long stage_id = 0, battle_id = 0;
    long long n_history_id = 0, n_activities_record_id = 0, n_record_id = 0;
    long long result_battle_id = 0;
    double n_gold = 0;
    double n_stamina = 0, n_lose_stamina = 0;
    double stamina = 0, n_player_exp = 0, n_hero_exp = 0, n_sacred_gold = 0;
    double n_monster_normal_gold = 0, n_monster_boss_gold = 0, n_exp_award = 0;
    std::shared_ptr<SkillEffects> skilleffects;
    Sound* soundBattleStatgeInstance = nullptr;
    AnimateBar playerHpBarObject, enemyHpObject;
    // The score constants and the per-battle state that step 5 resets (result_config,
    // isUpdate, reviveTimes, chest, the restore flags) are the charge state's, g_battleChargeBars.
    engine::NodePtr bgLayer, fgLayer;
    engine::ArmaturePtr bossAlertBgEft, exclamationEft;
    std::array<engine::SpritePtr, 4> heroIconTable{};
    engine::NodePtr clipper;
    std::vector<engine::Vec2> stencil;
    engine::Json battleSoundEft;
    // Current HP per slot 1-4 (the HUD keeps it from its set-up on).
    std::array<double, 4> small_blood_value{};

    // --- the battle's working values ---
    std::shared_ptr<Player> player;
    std::shared_ptr<Enemy> enemy;
    engine::NodePtr heroLayer, enemyLayer;
    float heroHomeX = 152, heroHomeY = 560, enemyHomeX = 564, enemyHomeY = 560;
    double teamTotalHp = 0;
    std::shared_ptr<BattleGround> battleGround;
    engine::ui::WidgetPtr battleHudWidget;
    engine::LayerPtr comboFlagLayer, defenseTypeLayer, monsterGuardLayer, riposteButtonLayer;
    engine::SpritePtr parryIcon, guardIcon, perfectIcon, monsterGuardIcon;
    engine::ArmaturePtr bigAttackButtonEft01, bigAttackButtonEft02;
    engine::LayerPtr operationMaskLayer, hurtFlashLayer;
    engine::ArmaturePtr goldTitleAni, goldDropAni, chestAni;

    // --- the battle loop ---
    // Every frame from createScene on: flags of the actors and the skill system consumed in
    // a fixed order, deaths decided, rewards granted, the next monster called on.
    void updateBattleLoop(float dt);
    // BattleStageSide: the three HP operations, the heal, the monster HP and the HP widgets.
    double getMonsterHp() const override { return monsterHp; }
    void updateEnemyHpFunction() override;
    void updatePlayerHpFunction(std::optional<double> damage = std::nullopt) override;
    void updatePlayerSingleHpFunction(int slot) override;
    void addHeroHp(const std::shared_ptr<BaseGenerals>& hero, double amount) override;
    GeneralsHpUI getGeneralsHpUI() override;
    void arbitrateDeaths();
    void handleSimultaneousDeath();
    void grantKillReward();
    // Controls off while something dies.
    void enabledOperationPanel();
    void playGoldDrop();
    void playChestDrop();
    // i: the dying monster's index (1-based).
    double computeGoldReward(int i);
    double computeChestCount(int i);
    double computeExpReward(int i);
    void checkBattleOver();
    void shakeScreen(float step, float dx, float dy);
    void onEffectFrameEvent(const std::string& armature, const std::string& event);
    void onEffectMovementEvent(const std::string& armature, const std::string& movement);

    // Monster entry and the boss entrance.
    void enterMonster(int index);
    void onMonsterArrived();
    void onDragonArrived();
    void bossAlert();
    void continueRun();
    void hightSpeed();
    void hightSpeedEaseOut();
    void waitForBossEntrance();
    void bossWalkRightPlace();
    void onBossAlertFrameEvent(const std::string& event);
    void showMonsterInfoPanel();
    void hideMonsterInfoPanel();
    // Run by the HUD's frame: the fight starts once the monster's entry and the hero's stop ended.
    void startEngagement();

    // The scripted first battle (guide 1001): the loop's step machine and the hooks the
    // engagement, the kill reward and the presses call; each does nothing outside it.
    void runTutorialBattleStep();
    void onTutorialEngagement();
    void onTutorialKill();
    void onTutorialAttackPress();
    void onTutorialDefencePress();
    // The guide's step index while the tutorial battle runs, else 0.
    int tutorialStep() const;
    void tutorialAdvance();
    // Everything stands but the loop and the guide's dialog.
    void tutorialFreeze();
    void tutorialUnfreeze();
    void tutorialHoldActors(bool hold);

    // Hero death and rotation.
    void setHeroIsDead(int slot);
    bool getHeroIsAliveBySeq(int slot) const;
    bool getHeroIsDeadBySeq(int slot) const;
    bool isAllDead() const;
    std::optional<int> checkHeroIsAliveIndex() const;
    std::shared_ptr<BaseGenerals> getNextAliveHero() const;
    // The end of the fielded hero's "dead" animation: next hero, victory at once, or a revive.
    void decideAfterHeroDeath();
    void nextHero(std::optional<int> switchType = std::nullopt);
    void monsterAndHeroAllDeadNextHero();
    void handleAllHeroesDead(std::optional<int> iType = std::nullopt);
    // Every living slot's small bar against its maximum, cut to it; then the fielded HP.
    void refreshHeroHpDisplay();
    std::shared_ptr<ResurrectionParameter> makeResurrectionParameter(int iType);

    // The result animations and the ends of a battle.
    void initBattleResultSuccessEft();
    void initBattleResultEft();
    struct ActionEventSpec {
        std::string actionName;
        engine::ArmaturePtr armatureIns;
    };
    static void setActionEventListener(const ActionEventSpec& spec, std::function<void()> handler);
    // "success" or "fail"; the caller shows it.
    void playBattleResultAni(const std::string& kind);
    void onVictoryAnimationEnd();
    void onDefeatAnimationEnd();
    // What the report and the result scene need, copied from this battle now.
    SettlementBattle settlementBattle() const;
    // Reports the loss and leaves (the defeat panel's back).
    void finishLostBattle();

    // The two call points of the paid revive and the defeat panel. The offer gets the parameter
    // and the operation to run when it is declined or runs out; until one is installed the
    // operation runs at once. The defeat panel gets the operation that reports the loss and
    // leaves; until one is installed it runs at once.
    std::function<void(const std::shared_ptr<ResurrectionParameter>&, std::function<void()> onFail)> showReviveOffer;
    std::function<void(std::function<void()> finishLost)> showDefeatPanel;
    // Installs the revive offer and the defeat panel at the two call points (BattleRevive.cpp).
    void installReviveAndDefeat();
    // The revive a revive skill causes, through the same revive as the paid one.
    void setSkillResurrection(SkillEffects& skills, const std::shared_ptr<ResurrectionParameter>& param) override;
    std::shared_ptr<ReviveHost> reviveHost;
    std::shared_ptr<Resurrection> resurrection;
    std::shared_ptr<Failure> failure;
    // Test tooling: a line for each step of the battle a player would notice.
    std::function<void(const std::string&)> observer;

    // Monster HP as the scene keeps it (the HUD's "monster_hp_left").
    double monsterHp = 0;
    // The monster on stage has reached 0: further damage changes nothing until the next entry.
    bool monsterDown = false;
    bool firstEntry = true;
    bool victoryStarted = false;
    bool lostBattleFinished = false;
    int defeatSoundId = -1;
    std::shared_ptr<BattleReport> report;
    engine::ArmaturePtr battleResultSuccessEft, battleResultFailEft;

private:
    void note(const std::string& what) const {
        if (observer) observer(what);
    }
    void setAvatarTouch(bool on);
    // A fallen hero's and an empty slot's group stay greyed whatever a switch did.
    void greyFallenAndEmptySlots();
    // Ends the set-up early: no further step, the starter's loading screen goes.
    void endSetup();
    // The steps after the first run only while the session that started the battle lasts.
    bool sessionLost() const;
    void addToScene(const engine::NodePtr& node, int z);
    std::string getSceneMusicName() const;
    double getGroundYBase() const;

    bool setupEnded_ = false;
    bool battleGivenUp_ = false;
    bool leftBattle_ = false;
};
