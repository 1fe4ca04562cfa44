/*
 * Sets up one battle in nineteen small steps and keeps the nodes and values the fight then works
 * with. BattleData wraps the set-up methods in closures; the first turns the starter's data into
 * heroes, monsters and drops, and the later ones build actors, armatures and layers from those
 * fields. Their order counts: the enemy is created with the player made one step before, the
 * background needs the scene name, and the boss portraits hang on the alert armature. A lost
 * session or a refused start raises `setupEnded_`, after which every remaining step returns at
 * once. The other methods play the riposte and boss alert effects, keep the HP per slot and wind
 * things down on exit.
 */
#include "scene/BattleStageScene.h"

#include <algorithm>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "base/BaseSacred.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ClippingPolygonNode.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/ui/LoadingBar.h"
#include "game/BattleFlags.h"
#include "game/BattleGuide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "http/HttpTip.h"
#include "layer/BattleGround.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleClock.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleStart.h"
#include "sound/Sound.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

// Rewritten by each set-up that is not a dragon's, with null too when the start brings no hired
// hero; a later dragon battle reads it back for slot 4.
std::shared_ptr<BaseGenerals> g_battleFriend;

VELMORA_REGISTER_SCREEN(g_enum_scene_id::GAME_BATTLE_SCENE, &BattleStageScene::makeScreen);

namespace {

// Applied to the portrait sprites and to the clip's size alike, so the stencil keeps matching the
// scaled picture.
constexpr float kPortraitScale = 0.75f;
// Where the portrait clip rests, measured from a node at the right screen edge; the disappear move
// brings it back here.
const engine::Vec2 kClipperHome{-940, -404};

// The engine scene of a battle: its exit runs the scene object's.
class BattleEngineScene : public engine::Scene {
public:
    // Weak, because the battle object holds this scene strongly through `scene`; a strong pointer
    // back would be a cycle and neither would ever be freed.
    std::weak_ptr<BattleStageScene> owner;
    void onExit() override {
        engine::Scene::onExit();
        // The locked pointer keeps the battle alive until its own exit has finished; if the battle
        // object is already gone, there is nothing left to run.
        if (auto o = owner.lock()) o->onExit();
    }
};

// The node's name is the armature's own name. Callers load the armature's data first.
engine::ArmaturePtr makeArmature(const std::string& name) {
    auto arm = engine::Armature::create(name);
    arm->setName(name);
    return arm;
}

} // namespace

// Worked out afresh on every call, so the answer can change while a battle runs. No guide manager,
// no guide in progress or no current step all give false.
bool isTutorialBattleRunning() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return false;
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    return step && step->getId() == BattleGuide::kTutorialBattleGuide;
}

const BattleSceneZOrder& BattleStageScene::getSceneItemZOrder() {
    static const BattleSceneZOrder table;
    return table;
}

// Both pointers aim at members of this very object, so they are valid only as long as it lives,
// and a copy of the object would still point into the old one.
BattleStageScene::BattleStageScene() {
    playerHpBar = &playerHpBarObject;
    enemyHp = &enemyHpObject;
}

BattleStageScene::~BattleStageScene() = default;

// The two objects are tied one way: the battle owns the engine scene, the scene knows the battle
// weakly. The caller must therefore hold on to the returned battle, not just its scene.
std::shared_ptr<BattleStageScene> BattleStageScene::create(const SceneValue&) {
    auto battle = std::make_shared<BattleStageScene>();
    auto s = std::make_shared<BattleEngineScene>();
    s->setName("battle");
    s->owner = battle;
    battle->scene = s;
    return battle;
}

// The cast yields null for a null node and for any other kind of scene; the lock yields null once
// the battle object has been destroyed.
std::shared_ptr<BattleStageScene> BattleStageScene::ofScene(const engine::Node* scene) {
    auto* s = dynamic_cast<const BattleEngineScene*>(scene);
    return s ? s->owner.lock() : nullptr;
}

// Returns the battle next to its scene, since the scene's weak pointer alone would not keep it
// alive past this function.
ScreenResult BattleStageScene::makeScreen(const SceneValue& data) {
    auto battle = create(data);
    return {battle->scene, battle};
}

// Nothing is set up here: the method only stores the data and builds the list of steps. The object
// must already be owned by a shared_ptr, otherwise `weak` is empty and every step silently does
// nothing.
FightLoadSteps BattleStageScene::BattleData(std::shared_ptr<BattleStartData> data) {
    combatData = std::move(data);
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    FightLoadSteps steps;
    // Wraps a method without parameters as a step. The guards run when the step is executed, not
    // when the list is made, because the session can end between two steps.
    auto add = [&](std::string name, void (BattleStageScene::*op)()) {
        steps.push_back({std::move(name), [weak, op] {
                             auto self = weak.lock();
                             if (!self || self->setupEnded_) return;
                             if (self->sessionLost()) {
                                 self->endSetup();
                                 return;
                             }
                             ((*self).*op)();
                         }});
    };
    // Written out by hand because this step passes an argument; missing data ends the set-up just
    // as a lost session does.
    steps.push_back({"initFinghtData", [weak] {
                         // The strong pointer keeps the object alive for the whole step, even when
                         // a refused start makes the step leave the battle scene.
                         auto self = weak.lock();
                         if (!self || self->setupEnded_) return;
                         if (self->sessionLost() || !self->combatData) {
                             self->endSetup();
                             return;
                         }
                         self->initFinghtData(*self->combatData);
                     }});
    add("initSkillEffects", &BattleStageScene::initSkillEffects);
    add("initSoundInstance", &BattleStageScene::initSoundInstance);
    add("initHpData", &BattleStageScene::initHpData);
    add("initConfigData", &BattleStageScene::initConfigData);
    add("initBattleType", &BattleStageScene::initBattleType);
    add("initPlayerObj", &BattleStageScene::initPlayerObj);
    add("initPlayerAndEnemyObj", &BattleStageScene::initPlayerAndEnemyObj);
    add("initUIAnimation", &BattleStageScene::initUIAnimation);
    add("initBg", &BattleStageScene::initBg);
    add("initComboFlagLayer", &BattleStageScene::initComboFlagLayer);
    add("initDefnesTypeLayer", &BattleStageScene::initDefnesTypeLayer);
    add("initBigAttackButtonEft", &BattleStageScene::initBigAttackButtonEft);
    add("initBossAlertEft", &BattleStageScene::initBossAlertEft);
    add("initBossAlertRoleIcon", &BattleStageScene::initBossAlertRoleIcon);
    add("initEftLayer", &BattleStageScene::initEftLayer);
    add("initSound", &BattleStageScene::initSound);
    add("initBattleLayer", &BattleStageScene::initBattleLayer);
    add("createScene", &BattleStageScene::createScene);
    return steps;
}

bool BattleStageScene::sessionLost() const {
    // A forced logout drops the player data and the session's managers with it; the title follows.
    return !g_manageruserdata;
}

// Can be called repeatedly; only the first call has an effect. The flag goes up before the
// callback runs, so a callback that leads back here returns at once.
void BattleStageScene::endSetup() {
    if (setupEnded_) return;
    setupEnded_ = true;
    // The callback is taken out of the member before it is called, so it runs once at most and may
    // replace `onSetupEnded` without destroying itself. The explicit null is needed because a
    // moved-from std::function has no defined content.
    auto cb = std::move(onSetupEnded);
    onSetupEnded = nullptr;
    if (cb) cb();
}

// A missing node or scene is skipped, so the set-up steps need not check before adding.
void BattleStageScene::addToScene(const engine::NodePtr& node, int z) {
    if (scene && node) scene->addChild(node, z);
}

// Turns the start data into the battle's fields. A refused start returns early, with the battle
// flags already reset but the hero, monster and drop lists untouched.
void BattleStageScene::initFinghtData(const BattleStartData& data) {
    // A fresh set of battle flags: nothing of an earlier battle reaches this one, except the
    // tutorial's latch, which the guide raised or lowered before this battle and still owns.
    const bool guideLatch = g_battleFlags.updateGuide;
    // The latch is saved before this assignment and restored after it, since the assignment wipes
    // every flag.
    g_battleFlags = BattleFlags{};
    g_battleFlags.updateGuide = guideLatch;
    g_battleFlags.g_startScheduler = true;

    // The start is checked again here: a starter that skipped the check must not
    // build actors from ids the tables lack.
    if (auto refusal = checkBattleStart(data)) {
        engine::logLine("battle set-up refused: " + *refusal);
        // Ends the set-up before the scene change, so that the starter's loading screen goes and
        // none of the remaining steps builds anything on a battle being left.
        endSetup();
        SceneSequence::getInstance()->showLastSceneFromFinght();
        // The toast goes up on the scene the way back shows, once it runs: on the battle scene,
        // which is on its way out, it would go with it.
        auto& scheduler = engine::Director::getInstance().getScheduler();
        // Held weakly so that the waiting task does not itself keep the old scene alive.
        std::weak_ptr<engine::Scene> leaving = scene;
        // Runs every frame, with interval 0 and endless repeats, until the battle scene is no
        // longer the running one.
        scheduler.schedule(
            [leaving](float) {
                auto s = leaving.lock();
                // Keeps waiting only while the old scene both exists and is running; a scene
                // already destroyed counts as left.
                if (s && engine::Director::getInstance().getRunningScene() == s.get()) return;
                // The task removes itself before showing the toast, so the toast appears once.
                engine::Director::getInstance().getScheduler().unschedule("battle_refused_toast", nullptr);
                setHttpTip(engine::Json(kBattleErrorCode));
            },
            nullptr, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false, "battle_refused_toast", {}, false, true);
        return;
    }

    battleKind = data.kind();
    // Always four entries, slot 1 at index 0 to slot 4 at index 3; null marks an empty slot.
    t_hero_array.assign(4, nullptr);
    t_monster_array.clear();
    t_drop_good_array.clear();
    t_drop_list.clear();
    b_battle_normal = data.defaultBattle;
    b_elite = data.bElite;
    sBattleScene.clear();

    // A dragon battle has exactly one monster and takes its scene, rewards and stamina from the
    // dragon object rather than from the start data. The drop lists stay empty.
    if (battleKind == BattleStartData::Kind::Dragon) {
        monsterType = data.monster;
        auto dragon = ManagerSacred::getInstance().createSacred(int(data.monster->id));
        t_monster_array.push_back(dragon);
        sBattleScene = dragon->getTaskScene();
        n_record_id = data.record ? data.record->id : 0;
        result_battle_id = n_record_id;
        n_player_exp = dragon->getPlayerRewardExp();
        n_hero_exp = dragon->getHeroRewardExp();
        n_sacred_gold = dragon->getRewardGold();
        stamina = dragon->getStamina();
    } else {
        sBattleScene = data.battle_scene;
        n_gold = data.gold;
        n_stamina = data.stamina;
        n_lose_stamina = data.lose_stamina;
        stage_id = data.stage_id;
        countries = data.countries;
        monsterType.reset();
        battle_id = data.battleid;
        auto& goods = ManagerGood::getInstance();
        // The three lists grow together, one entry per monster, so the same index means the same
        // monster in each of them.
        for (const BattleStartMonster& m : *data.monsters) {
            t_monster_array.push_back(ManagerMonster::getInstance().createMonster(m.id));
            std::vector<std::shared_ptr<BaseGood>> drops;
            for (long long good : m.props) {
                // The range is tested before the cast: an id such as 4294967297 would otherwise
                // shrink to 1 and fetch the wrong good.
                auto record = good > 0 && good <= INT32_MAX ? goods.getGoodById(int(good)) : nullptr;
                if (record)
                    drops.push_back(std::move(record));
                else
                    engine::logLine("battle drop left out: monster " + std::to_string(m.id) + " names good " +
                                std::to_string(good) + ", which no goods table holds");
            }
            // Counts the goods that were found, not the ids that were named: with props 5, 0 and
            // 7, of which 5 and 7 are in the table, the monster gets 2.
            t_drop_list.push_back(int(drops.size()));
            t_drop_good_array.push_back(std::move(drops));
        }
        n_monster_normal_gold = data.monster_normal_gold;
        n_monster_boss_gold = data.monster_boss_gold;
        n_exp_award = data.exp_award;
        n_history_id = data.history_id.value_or(0);
        result_battle_id = n_history_id;
        // A record id takes precedence over the history id. With history 12 and record 40 the
        // result is reported under 40; without a record it stays 12.
        if (data.record_id) {
            n_activities_record_id = *data.record_id;
            result_battle_id = *data.record_id;
        }
    }

    if (battleKind == BattleStartData::Kind::Dragon) {
        t_hero_array[3] = g_battleFriend;
    } else {
        t_hero_array[3] = data.friendHero;
        g_battleFriend = data.friendHero;
    }

    // The tutorial replaces all four slots, the hired hero's included; slots beyond the guide's
    // list become empty.
    if (isTutorialBattleRunning()) {
        auto guideHeroes = g_managerguide->getGuideGenerals();
        for (size_t i = 0; i < 4; ++i)
            t_hero_array[i] = i < guideHeroes.size() ? guideHeroes[i] : nullptr;
    } else {
        auto& config = ManagerFightConfig::getInstance();
        const int set = config.getCurrentFightIndex();
        // Slot n goes to index n - 1. The limit must not exceed 4, the size of the array, and a
        // limit of 4 would overwrite the hired hero placed in slot 4 above.
        for (int slot = 1; slot <= g_n_max_config_weapon_number; ++slot)
            t_hero_array[size_t(slot - 1)] = config.getWeaponObject(set, slot);
    }
}

// Copies the hero list as it stands now, so the slots must be final by this step. The actors and
// the HUD are handed over later, in initSkillEft.
void BattleStageScene::initSkillEffects() {
    skilleffects = SkillEffects::create();
    skilleffects->t_basegenerals = t_hero_array;
    ManagerBattleBuffer::getInstance().init(skilleffects);
}

// The sound object is shared and created only if none exists yet. The scene keeps a plain pointer
// that does not own it, so `g_sound` must outlive its use here.
void BattleStageScene::initSoundInstance() {
    if (!g_sound) g_sound = Sound::create();
    soundBattleStatgeInstance = g_sound.get();
}

void BattleStageScene::initHpData() {
    // The HUD puts the bars' pictures up; until then they are bars of their own.
    playerHpBarObject.init(engine::ui::LoadingBar::create(), engine::ui::LoadingBar::create());
    enemyHpObject.init(engine::ui::LoadingBar::create(), engine::ui::LoadingBar::create());
}

// The `::` picks the free function, which the method of the same name would otherwise hide.
void BattleStageScene::initConfigData() {
    gold = 0;
    experience = 0;
    ::initConfigData(scene.get());
    g_battleClock.reset();
}

void BattleStageScene::initBattleType() {
    g_enum_cur_battle_type = g_enum_battle_type::ISTURN_TYPE;
}

// Creates both actors, because the charge bars want the enemy as well; the enemy gets its monsters
// only in the next step. The team's HP is the sum over the filled slots: heroes of 300 and 500 in
// slots 1 and 3 give 800 and slot values of 300, 0, 500, 0.
void BattleStageScene::initPlayerObj() {
    player = std::make_shared<Player>();
    enemy = std::make_shared<Enemy>();
    g_player = player;
    g_enemyInstance = enemy;

    teamTotalHp = 0;
    small_blood_value.fill(0);
    for (size_t i = 0; i < 4; ++i) {
        const auto& hero = t_hero_array[i];
        if (!hero) continue;
        teamTotalHp += hero->getHp();
        small_blood_value[i] = hero->getHp();
        // A hired hero's object can outlive its battle through `g_battleFriend`, so a death from
        // an earlier fight could still be marked on it.
        hero->setIsAlive(true);
    }
    n_player_total_hp = teamTotalHp;
    g_battleChargeBars.teamTotalHp = teamTotalHp;
    g_battleChargeBars.followHero(player);
    g_battleChargeBars.enemy = enemy;

    heroLayer = player->create(t_hero_array);
    heroMaxHp = player->getHeroMaxHp();

    // Against a dragon or a single monster the heroes start beyond the left edge at x -160; with
    // three monsters, say, they stand at 152 from the beginning.
    const bool offScreen = battleKind == BattleStartData::Kind::Dragon || t_monster_array.size() == 1;
    heroHomeX = offScreen ? -160.f : 152.f;
    heroHomeY = 560;
    if (heroLayer) {
        heroLayer->setAnchorPoint({0, 0});
        heroLayer->setPosition(heroHomeX, heroHomeY);
        heroLayer->setScale(1.2f);
        addToScene(heroLayer, getSceneItemZOrder().heroLayerZOrder);
    }
    if (auto digits = player->getDamageHero()) digits->setScene(scene);
}

// Needs the player from the step before. The layer is placed at its home but stays hidden.
void BattleStageScene::initPlayerAndEnemyObj() {
    enemyLayer = enemy->create(t_monster_array, player);
    enemyHomeX = 564;
    enemyHomeY = 560;
    if (enemyLayer) {
        enemyLayer->setAnchorPoint({0, 0});
        enemyLayer->setPosition(enemyHomeX, enemyHomeY);
        enemyLayer->setVisible(false);
        addToScene(enemyLayer, getSceneItemZOrder().monsterLayerZOrder);
    }
    if (auto digits = enemy->getDamageDigit()) digits->setScene(scene);
}

// Each armature's data is loaded before the armature is created by name.
void BattleStageScene::initUIAnimation() {
    const auto& z = getSceneItemZOrder();
    loadArmature("res/ui/jinbitexiao/jinbitexiao");
    loadArmature("res/ui/jinbidiaoluo/jinbidiaoluo");
    loadArmature("res/ui/baoxiang1/baoxiang1");
    goldTitleAni = makeArmature("jinbitexiao");
    goldTitleAni->setVisible(false);
    goldTitleAni->setPosition(355, 648);
    addToScene(goldTitleAni, z.goldTileAniZOrder);
    goldDropAni = makeArmature("jinbidiaoluo");
    addToScene(goldDropAni, z.goldDropAniZOrder);
    chestAni = makeArmature("baoxiang1");
    addToScene(chestAni, z.chestAniZOrder);
}

// Uses the scene name chosen by the first step. The two halves enclose the actors: background at z
// 0, monsters at 4, heroes at 5, foreground at 10.
void BattleStageScene::initBg() {
    const auto& z = getSceneItemZOrder();
    battleGround = BattleGround::create(sBattleScene);
    bgLayer = battleGround->getBgLayer();
    fgLayer = battleGround->getFgLayer();
    addToScene(bgLayer, z.backgroundZOrder);
    addToScene(fgLayer, z.foregroundZOrder);
}

// Empty until initBg has run, and also for a background that names no music.
std::string BattleStageScene::getSceneMusicName() const {
    return battleGround ? battleGround->getSceneMusic().value_or("") : std::string();
}

// Falls back to the general ground line while no background exists.
double BattleStageScene::getGroundYBase() const {
    return battleGround ? battleGround->getGroundYBase() : BattleGround::kGroundY;
}

// Without a value the layer returns to its usual z of 10. Does nothing before initBg.
void BattleStageScene::setChangeFgLayerOrder(std::optional<int> z) {
    if (fgLayer) fgLayer->setLocalZOrder(z.value_or(getSceneItemZOrder().foregroundZOrder));
}

void BattleStageScene::initComboFlagLayer() {
    comboFlagLayer = engine::Layer::create();
}

void BattleStageScene::initDefnesTypeLayer() {
    const auto& z = getSceneItemZOrder();
    defenseTypeLayer = engine::Layer::create();
    parryIcon = engine::Sprite::create("parry.png");
    parryIcon->setName("parry");
    guardIcon = engine::Sprite::create("guard.png");
    guardIcon->setName("guard");
    perfectIcon = engine::Sprite::create("perfect.png");
    perfectIcon->setName("perfect");
    // Hidden until the HUD shows the one a defence earned, where it earned it.
    for (const auto& icon : {parryIcon, guardIcon, perfectIcon})
        icon->setVisible(false);
    defenseTypeLayer->addChild(parryIcon);
    defenseTypeLayer->addChild(guardIcon);
    defenseTypeLayer->addChild(perfectIcon);
    addToScene(defenseTypeLayer, z.heroDefLevelIconZOrder);

    monsterGuardLayer = engine::Layer::create();
    monsterGuardIcon = engine::Sprite::create("guard.png");
    monsterGuardLayer->addChild(monsterGuardIcon);
    monsterGuardLayer->setPosition(600, 870);
    // Here the layer is hidden and not the icon, so showing the layer alone is enough to show the
    // monster's guard.
    monsterGuardLayer->setVisible(false);
    addToScene(monsterGuardLayer, z.monsterDefZOrder);
}

// Clears the icons' own flags besides the layer's, so that showing the layer again does not bring
// back an old guard or parry.
void BattleStageScene::setDefenseDisvisible() {
    setInVisible(defenseTypeLayer);
    setInVisible(guardIcon);
    setInVisible(parryIcon);
}

void BattleStageScene::initBigAttackButtonEft() {
    // Made per battle: the nodes belong to this scene's layer alone (the login load only
    // warms their data up).
    loadArmature("res/effect/attack/attack");
    loadArmature("res/effect/attack_2/attack_2");
    riposteButtonLayer = engine::Layer::create();
    // The tutorial frees this touch area by name at its riposte step.
    riposteButtonLayer->setName("riposte_bt");
    riposteButtonLayer->setContentSize({720, 312});
    riposteButtonLayer->setPosition(0, 0);
    bigAttackButtonEft01 = makeArmature("attack");
    bigAttackButtonEft01->setPosition(-215, -80);
    bigAttackButtonEft01->setVisible(false);
    bigAttackButtonEft02 = makeArmature("attack_2");
    bigAttackButtonEft02->setPosition(0, 0);
    bigAttackButtonEft02->setVisible(false);
    riposteButtonLayer->addChild(bigAttackButtonEft02, 0);
    riposteButtonLayer->addChild(bigAttackButtonEft01, 1);
    // The layer itself stays visible while both effects are hidden, as it is the touch area, 720
    // by 312 from the lower left corner.
    riposteButtonLayer->setVisible(true);
    addToScene(riposteButtonLayer, getSceneItemZOrder().riposteZOrder);
}

// Shows one effect and hides the other, so the two never overlap; the tutorial plays a movement of
// its own. Does nothing until both armatures exist.
void BattleStageScene::playBigAttackButtonEft() {
    if (!bigAttackButtonEft01 || !bigAttackButtonEft02) return;
    bigAttackButtonEft01->setVisible(true);
    bigAttackButtonEft02->setVisible(false);
    bigAttackButtonEft01->getAnimation().play(isTutorialBattleRunning() ? "attack2" : "attack");
}

// The counterpart of playBigAttackButtonEft: the diffuse effect takes the place of the first one.
void BattleStageScene::playBigAttackButtonDiffuseEft() {
    if (!bigAttackButtonEft01 || !bigAttackButtonEft02) return;
    bigAttackButtonEft02->setVisible(true);
    bigAttackButtonEft01->setVisible(false);
    bigAttackButtonEft02->getAnimation().play("attack_diffuse");
}

// The exclamation lies one z above the alert background. That background also becomes the parent
// of the portraits, so it has to exist before initBossAlertRoleIcon.
void BattleStageScene::initBossAlertEft() {
    const auto& z = getSceneItemZOrder();
    loadArmature("res/effect/boss_appear1/boss_appear1");
    loadArmature("res/effect/boss_appear/boss_appear");
    bossAlertBgEft = makeArmature("boss_appear1");
    bossAlertBgEft->setPosition(0, 800);
    addToScene(bossAlertBgEft, z.bossAlertBgAniZOrder);
    exclamationEft = makeArmature("boss_appear");
    exclamationEft->setPosition(570, 800);
    addToScene(exclamationEft, z.exclamationAniZOrder);
}

void BattleStageScene::initBossAlertRoleIcon() {
    int highest = 0;
    // Finds the last filled slot, so that the loop below spans gaps: with heroes in slots 1 and 3
    // it runs to 3 and skips 2.
    for (int slot = 1; slot <= 4; ++slot)
        if (t_hero_array[size_t(slot - 1)]) highest = slot;
    auto clip = engine::ClippingPolygonNode::create();
    engine::Size portrait{};
    heroIconTable.fill(nullptr);
    for (int slot = 1; slot <= highest; ++slot) {
        const auto& hero = t_hero_array[size_t(slot - 1)];
        if (!hero) continue;
        auto icon = engine::Sprite::create(getResPathStringHeroProtos(*hero));
        // With the anchor in the lower left corner the picture covers the same coordinates as the
        // stencil, which also starts at 0, 0.
        icon->setAnchorPoint({0, 0});
        icon->setScale(kPortraitScale);
        icon->setVisible(false);
        clip->addChild(icon);
        // Stored by slot and not by order of creation, so the hero of slot 3 is at index 2 even
        // when slot 2 is empty.
        heroIconTable[size_t(slot - 1)] = icon;
        // The first portrait with a real width sets the clip's size for all of them, so the
        // portraits are expected to be equally large.
        if (portrait.width <= 0) portrait = icon->getContentSize();
    }
    // A picture of 400 by 600 gives 300 by 450. The stencil's lower edge then rises from 0 at the
    // left to 130 at x 300; the 130 is fixed and does not scale with the picture.
    const float w = portrait.width * kPortraitScale, h = portrait.height * kPortraitScale;
    clip->setContentSize({w, h});
    clip->setAnchorPoint({0, 0});
    clip->setPosition(kClipperHome);
    clip->setVisible(false);
    // The portrait with a slanted lower edge.
    stencil = {{0, 0}, {w, 130}, {w, h}, {0, h}};
    clip->setStencil(stencil);
    clipper = clip;
    // The portrait's points are measured from the screen's right edge: taken from the alert's own origin at the
    // left edge, every one of them (the rest at x -940, the stop at -400) lies off screen and the portrait never
    // shows.
    auto origin = engine::Node::create();
    origin->setPosition(g_size_visible.width, 0);
    origin->addChild(clip);
    if (bossAlertBgEft) bossAlertBgEft->addChild(origin, 1);
}

// Shows one hero's portrait and slides the shared clip in. Running moves are stopped first, or two
// of them would pull the clip to different places.
void BattleStageScene::bossAlertHeroIconAppearAni(const engine::NodePtr& icon) {
    if (!icon || !clipper) return;
    icon->setVisible(true);
    clipper->setVisible(true);
    clipper->stopAllActions();
    clipper->runAction(engine::MoveTo::create(0.04f, {-400, -275}));
}

// Continues from where the appear move stops, so the start point -400, -275 must be the same in
// both. The end lies on a line of slope 0.24: at x -300 the y is -72 + 96 - 275 = -251.
void BattleStageScene::bossAlertHeroIconForwardAni(const engine::NodePtr& icon) {
    if (!icon || !clipper) return;
    icon->setVisible(true);
    clipper->stopAllActions();
    const float x = -300;
    clipper->runAction(engine::MoveTo::create(0.12f, {x, float(getBossAlertHeroIconY(0.24, -400, -275, x))}));
}

// Sets the portrait to full opacity so that the fade starts from an opaque picture. The fade takes
// 0.24 s and the clip's way home 0.28 s, so the picture is gone before the clip comes to rest.
void BattleStageScene::bossAlertHeroIconDisappearAni(const engine::NodePtr& icon) {
    if (!icon || !clipper) return;
    icon->setVisible(true);
    icon->setOpacity(255);
    icon->stopAllActions();
    icon->runAction(engine::FadeOut::create(0.24f));
    clipper->stopAllActions();
    clipper->runAction(engine::MoveTo::create(0.28f, kClipperHome));
}

// Both overlays start hidden. The red flash at z 20 covers the play layers, which end at 11; the
// dark mask at z 100 lies above it and is only 505 high, not the full screen.
void BattleStageScene::initEftLayer() {
    const auto& z = getSceneItemZOrder();
    operationMaskLayer = engine::LayerColor::create({0, 0, 0, 180}, {g_size_visible.width, 505});
    operationMaskLayer->setVisible(false);
    addToScene(operationMaskLayer, z.opearationMaskZOrder);
    hurtFlashLayer = engine::LayerColor::create({150, 0, 0, 120}, g_size_visible);
    hurtFlashLayer->setVisible(false);
    addToScene(hurtFlashLayer, z.turnScreenResZOrder);
}

void BattleStageScene::initSound() {
    // The table the login load read; read here when no login load ran (a test's battle).
    battleSoundEft = ::battleSoundEft.is_object() ? ::battleSoundEft
                                                  : getJsonData(g_enum_n_json_file_name_id::BATTLE_SOUND_CONFIG);
    // Without a sound object the table is still filled, only nothing is loaded ahead.
    if (!soundBattleStatgeInstance) return;
    if (battleSoundEft.is_object())
        for (const auto& [key, name] : battleSoundEft.items())
            if (name.is_string()) soundBattleStatgeInstance->preloadEffect(name.get<std::string>());
    // The music name comes from the background, so initBg must have run before this step.
    soundBattleStatgeInstance->preloadMusic(getSceneMusicName());
    soundBattleStatgeInstance->preloadMusic("qiangdilaixi");
}

// Completes what initSkillEffects began, once the actors, the HUD widget and the background's
// ground line exist. The player gets the same effects object, so both work on one state.
void BattleStageScene::initSkillEft() {
    if (!skilleffects || !player) return;
    skilleffects->init(scene, player, enemy, battleHudWidget, getGroundYBase(), t_hero_array, shared_from_this());
    player->skilleffects = skilleffects;
}

// Called by the engine scene's exit, also after a refused start; the sound pointer can then still
// be null, as it is set only in the third step.
void BattleStageScene::onExit() {
    if (soundBattleStatgeInstance) soundBattleStatgeInstance->stopMusic();
    stopBattleTimer();
    teamTotalHp = 0;
    clearConfigData();
    // The battle's pictures go with it; the armature data stays, as the login load warmed some of
    // it for every battle.
    setClearAllCache();
}

// The fielded hero's HP by slot; 0 while there is no player yet.
double BattleStageScene::getCurHeroHp() const {
    return player ? getSlotHp(player->getHeroIndex()) : 0;
}

// Slots count from 1, so slot 4 reads index 3. Numbers outside 1 to 4 give 0.
double BattleStageScene::getSlotHp(int slot) const {
    return slot >= 1 && slot <= 4 ? small_blood_value[size_t(slot - 1)] : 0;
}

// A slot outside 1 to 4 is ignored. The value is stored as given, without being held between 0 and
// the hero's maximum.
void BattleStageScene::setSlotHp(int slot, double hp) {
    if (slot >= 1 && slot <= 4) small_blood_value[size_t(slot - 1)] = hp;
}
