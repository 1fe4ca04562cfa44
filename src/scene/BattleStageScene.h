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
#include "scene/BattleStartData.h"

class BaseGenerals;
class BaseGood;
class BaseSacred;
class BattleGround;
class Enemy;
class Player;
class SkillEffects;
class Sound;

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
    // The battle clock, the battle loop, the music and the first entry: filled by the battle loop.
    void createScene();

    // The set-up ended early (a refused start, a session that ended): no step runs any more.
    bool isSetupEnded() const { return setupEnded_; }
    // The starter's part of an early end (its loading screen goes); called once.
    std::function<void()> onSetupEnded;

    // --- what the other battle parts ask of the scene ---
    engine::Vec2 getPlayerPosition() const { return {152, heroHomeY}; }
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

private:
    // Ends the set-up early: no further step, the starter's loading screen goes.
    void endSetup();
    // The steps after the first run only while the session that started the battle lasts.
    bool sessionLost() const;
    void addToScene(const engine::NodePtr& node, int z);
    std::string getSceneMusicName() const;
    double getGroundYBase() const;

    bool setupEnded_ = false;
};
