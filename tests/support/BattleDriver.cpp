#include "support/BattleDriver.h"

#include <algorithm>
#include <cmath>

#include "GameGlobal.h"
#include "GameMain.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "game/BattleFlags.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerMonster.h"
#include "sound/Sound.h"

namespace testsupport {

namespace {
// The battle scene's HP state as the skill system reads it: the driver's slot HP.
class DriverStage : public BattleStageSide {
public:
    explicit DriverStage(const BattleDriver& d) : d_(d) {}
    double getCurHeroHp() const override { return d_.heroHp; }
    double getSlotHp(int slot) const override {
        if (slot < 1) return 0;
        if (!d_.options.rotation) return d_.player && d_.player->heroIndex == slot ? d_.heroHp : 0;
        return size_t(slot) <= d_.slotHp.size() ? d_.slotHp[size_t(slot - 1)] : 0;
    }

private:
    const BattleDriver& d_;
};
} // namespace

void useGameData() {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths(gameSearchPaths());
    loadEnemyTables();
}

BattleDriver::BattleDriver(BattleDriverOptions o) : options(o), sceneActs(o.sceneActs) {
    clock = std::make_shared<engine::FakeClock>(options.startTime);
    engine::installClock(clock);
    engine::Director::getInstance().reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    if (!g_sound) g_sound = Sound::create();
    scene = engine::Scene::create();
    scene->setName("battle");
    engine::Director::getInstance().runWithScene(scene);
    heroOuter = engine::ui::LoadingBar::create();
    heroInner = engine::ui::LoadingBar::create();
    enemyOuter = engine::ui::LoadingBar::create();
    enemyInner = engine::ui::LoadingBar::create();
    playerHpBar.init(heroOuter, heroInner);
    enemyHp.init(enemyOuter, enemyInner);
}

BattleDriver::~BattleDriver() {
    engine::Director::getInstance().reset();
    g_enemyInstance.reset();
    g_player.reset();
    g_enum_cur_battle_type = g_enum_battle_type::COMMON_TYPE;
    g_battleFlags = BattleFlags{};
    g_load_update_pause = false;
    engine::installClock(nullptr);
}

void BattleDriver::start(const std::vector<long long>& monsterIds) {
    std::vector<std::shared_ptr<BaseMonster>> monsters;
    for (long long id : monsterIds)
        monsters.push_back(ManagerMonster::getInstance().createMonster(id));
    start(std::move(monsters));
}

void BattleDriver::start(std::vector<std::shared_ptr<BaseMonster>> monsters) {
    g_battleFlags = BattleFlags{};
    g_battleFlags.g_startScheduler = true;
    heroHp = options.heroHp;
    playerHpBar.setMaxHp(heroHp);

    enemy = std::make_shared<Enemy>();
    g_enemyInstance = enemy;
    std::shared_ptr<HeroSide> heroSide;
    if (!options.team.empty()) {
        g_enum_cur_battle_type = options.rotation ? g_enum_battle_type::ISTURN_TYPE : g_enum_battle_type::COMMON_TYPE;
        player = std::make_shared<Player>();
        g_player = player;
        if (options.buffEngine) {
            // The set-up's order: the skill system and the buff engine before the actors.
            effects = SkillEffects::create();
            effects->b_record = true;
            effects->t_basegenerals = options.team;
            effects->t_basegenerals.resize(4);
            auto st = std::make_shared<DriverStage>(*this);
            st->t_monster_array = monsters;
            st->b_battle_normal = options.normalBattle;
            for (const auto& h : options.team)
                if (h) st->n_player_total_hp += h->getHp();
            stage = st;
            ManagerBattleBuffer::getInstance().init(effects);
        } else {
            player->skilleffects = std::make_shared<ScriptedSkills>();
        }
        if (options.rotation) {
            slotHp.clear();
            for (const auto& h : options.team)
                slotHp.push_back(h ? h->getHp() : 0);
        } else {
            player->setHeroMaxHp(heroHp);
        }
        scene->addChild(player->create(options.team), 1);
        if (options.rotation) heroHp = slotHp[size_t(player->getHeroIndex() - 1)];
        if (stage) stage->heroMaxHp = player->getHeroMaxHp();
        playerHpBar.setMaxHp(heroHp);
        player->getDamageHero()->setScene(scene);
        heroSide = player;
    } else {
        if (!hero) hero = std::make_shared<ScriptedHero>();
        scene->addChild(hero->attach(), 1);
        hero->enemy = enemy;
        heroSide = hero;
    }
    auto enemyLayer = enemy->create(std::move(monsters), heroSide);
    if (effects) {
        effects->initVariable(player, enemy, stage, effects->t_basegenerals);
        player->skilleffects = effects;
    }
    if (enemyLayer) {
        enemyLayer->setPosition(564, 560);
        scene->addChild(enemyLayer, 2);
    }
    enemy->getDamageDigit()->setScene(scene);

    scene->schedule([this](float dt) { updateBattleLoop(dt); }, 0.0f, "updateBattleLoop");
    g_battleFlags.isFirstEnterScene = true;
}

HeroSide& BattleDriver::side() const {
    if (player) return *player;
    return *hero;
}

void BattleDriver::press(HeroPress::Kind kind) {
    if (!player || heroHp <= 0) return;
    if (kind == HeroPress::Kind::Attack) {
        const std::string before = player->pCurMotion;
        player->attackButton();
        log(player->pCurMotion != before || player->getPlayerState() == PlayerState::ATTACK ? "press attack"
                                                                                               : "press attack refused");
    } else {
        player->defenseButton();
        log(player->getPlayerState() == PlayerState::DEFENSE ? "press defence" : "press defence refused");
    }
}

void BattleDriver::pressAt(double at, HeroPress::Kind kind) {
    presses_.push_back({at, kind});
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const HeroPress& a, const HeroPress& b) { return a.at < b.at; });
}

void BattleDriver::defendNextStrike(double before) {
    defendBefore_ = before;
    defendAt_ = -1;
}

void BattleDriver::frame() {
    const float dt = 1.0f / options.fps;
    // Touches arrive between frames.
    while (!presses_.empty() && presses_.front().at <= time_ + 1e-9) {
        const auto kind = presses_.front().kind;
        presses_.erase(presses_.begin());
        press(kind);
    }
    if (defendAt_ >= 0 && time_ + 1e-9 >= defendAt_) {
        defendAt_ = -1;
        press(HeroPress::Kind::Defence);
    }
    if (ripostePending_) {
        ripostePending_ = false;
        if (player && player->getIsParry()) {
            player->skills().setSkillTriggerState(g_enum_n_skill_trigger_state::RIPOSTE);
            player->setIsParry(false);
            g_battleFlags.isClearAttackChargePercent = true;
            player->setPlayerState(PlayerState::ATTACK);
            player->setPlayerStateAndCheckAction(PlayerState::CRITICAL_ATTACK, true);
            log("riposte");
        }
    }
    clock->advance(dt);
    ++frame_;
    time_ += dt;
    engine::Director::getInstance().mainLoop(dt);
    if (player) watchPlayer();
}

size_t BattleDriver::find(const std::string& what, size_t from) const {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].what == what) return i;
    return events.size();
}

void BattleDriver::watchPlayer() {
    // What the hero did, as the battle screen would show it.
    const int small = player->getPlayerSmallState();
    if (small != lastSmall_) {
        if (small == PlayerState::PARRY_DEFENSE) log("parry");
        if (small == PlayerState::COMMON_DEFENSE) log("guard");
        if (small == PlayerState::HIT) log("hit");
        if (small == PlayerState::COMBO2 || small == PlayerState::COMBO3) log("combo");
        lastSmall_ = small;
    }
    if (player->pCurMotion != lastMotion_) {
        lastMotion_ = player->pCurMotion;
        if (lastMotion_ == playerAniSeq::ATTACK_RIPOSTE) log("riposte blow");
    }
    // The next strike of the monster: its attack has just started.
    const bool attacking = enemy->getEnemyState() == enemyState::ATTACK && enemy->isEnemyAttack();
    const bool attackStarts = attacking && !enemyAttacking_;
    enemyAttacking_ = attacking;
    if (defendBefore_ && attackStarts) {
        auto it = strikeTimes.find(enemy->enemyCurrentAction);
        if (it != strikeTimes.end()) {
            defendAt_ = time_ + it->second - *defendBefore_;
            defendBefore_.reset();
        }
    }
}

void BattleDriver::heroFalls() {
    auto& f = g_battleFlags;
    f.isEnemyAttackEvent = false;
    f.isShowHeroDamage = false;
    f.g_enemy_play_other_action = false;
    if (!player) {
        enemy->setEnemyState(enemyState::IDEL);
        hero->allDead = true;
        hero->setPlayerStateAndCheckAction(PlayerState::DEAD, true);
        lost_ = true;
        log("defeat");
        return;
    }
    if (auto h = player->getCurHero()) h->setIsAlive(false);
    player->setHeroIsDead(true);
    if (!options.rotation) {
        for (const auto& h : player->holdWeapons)
            if (h) h->setIsAlive(false);
        player->setHeroMaxHp(0);
    }
    log("hero falls " + std::to_string(player->getHeroIndex()));
}

void BattleDriver::playerPart(float dt) {
    auto& f = g_battleFlags;
    // The charge bars.
    if (f.isClearAttackChargePercent) {
        attackCharge_ = 0;
        attackChargeHeld_ = true;
    }
    if (attackChargeHeld_ && f.isResetAttackChargePercent) attackChargeHeld_ = false;
    if (f.isResetDefenseChargePercent) defenceCharge_ = 0;
    if (!attackChargeHeld_) attackCharge_ += dt;
    defenceCharge_ += dt;
    f.isAttackEnergyFull = attackCharge_ >= player->getAttackEnergySpeed();
    f.isDefenseEnergyFull = defenceCharge_ >= player->getDefenseEnergySpeed();
    if (f.isPlayBigAttackAni && options.autoRiposte) ripostePending_ = true;

    // The death of the hero on stage while the monster lives, and the next one.
    if (player->getHeroIsDead() && !enemy->getMonsterIsDead() && !lost_) {
        if (player->resurrectionMonsterDeadTimes == 0) {
            player->heroDeadLogicState();
            log("hero dies " + std::to_string(player->getHeroIndex()));
        }
    }
    if (player->heroStartDead) {
        player->heroStartDead = false;
        player->resetCombo();
    }
    if (player->isHeroDeadOver) {
        player->isHeroDeadOver = false;
        player->skills().setSkillTriggerState(g_enum_n_skill_trigger_state::PLAYER_DIE);
        GeneralsPtr next;
        if (options.rotation)
            for (const auto& h : player->holdWeapons)
                if (h && h->getIsAlive()) {
                    next = h;
                    break;
                }
        if (next) {
            player->setHeroIsDead(false);
            player->setSwitchHeroType(Player::switchNormal);
            player->changeWeapon(next, false, true, player->layer);
            heroHp = slotHp[size_t(player->getHeroIndex() - 1)];
            playerHpBar.setMaxHp(heroHp);
            if (stage) stage->heroMaxHp = player->getHeroMaxHp();
            enemy->comeOnOver = true;
            enemy->actionId = 1;
            f.g_enemy_play_other_action = false;
            player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
            runTimer_ = options.heroRunSeconds;
            log("hero on " + std::to_string(player->getHeroIndex()));
        } else {
            lost_ = true;
            log("defeat");
        }
    }
}

void BattleDriver::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

void BattleDriver::runFor(double seconds) {
    const double until = time_ + seconds - 1e-9;
    while (time_ < until)
        frame();
}

bool BattleDriver::runUntil(const std::function<bool()>& done, double seconds) {
    const double until = time_ + seconds;
    while (time_ < until) {
        frame();
        if (done()) return true;
    }
    return false;
}

bool BattleDriver::logged(const std::string& what) const {
    for (const auto& e : events)
        if (e.what == what) return true;
    return false;
}

void BattleDriver::log(const std::string& what) {
    events.push_back({frame_, time_, what});
}

void BattleDriver::enterMonster() {
    const int index = enemy->getEnemyIndex();
    if (index < 1 || index > int(enemy->currentEnemy.size())) return;
    const auto& m = enemy->currentEnemy[size_t(index - 1)];
    enemy->changeNextEnemy(m);
    monsterHp = enemy->getMaxHp();
    enemyHp.setMaxHp(monsterHp);
    log("enter " + std::to_string(m->getId()));
    // The hero runs in; when the run ends the monster enters and the hero stops.
    runTimer_ = options.heroRunSeconds;
}

void BattleDriver::updateBattleLoop(float dt) {
    if (g_load_update_pause) return;
    playerHpBar.update(dt);
    enemyHp.update(dt);
    if (!sceneActs) return;
    auto& f = g_battleFlags;

    if (player) playerPart(dt);
    if (runTimer_ >= 0 && (runTimer_ -= dt) < 0) {
        if (enemy->comeOnOver != true) enemy->setEnemyState(enemyState::COME);
        side().setPlayerStateAndCheckAction(PlayerState::STOP, true);
    }
    bool& stopOver = player ? player->heroStopOver : hero->heroStopOver;
    if (enemy->comeOnOver == true && stopOver) {
        enemy->setEnemyState(enemyState::IDEL);
        f.g_enemy_play_other_action = true;
        enemy->comeOnOver = false;
        stopOver = false;
        log("engage " + std::to_string(enemy->enemy ? enemy->enemy->getId() : 0));
    }

    if (heroHp <= 0) {
        f.isEnemyAttackEvent = false;
        f.isShowHeroDamage = false;
    }
    if (enemy->getMonsterIsDead() && heroHp > 0) {
        enemy->setMonsterIsDead(false);
        enemy->monsterDeadLogic();
        log("dies " + std::to_string(enemy->enemy ? enemy->enemy->getId() : 0));
    }
    if (f.isShowHeroDamage) {
        f.isShowHeroDamage = false;
        const double d = enemy->getHeroDamageValue();
        playerHpBar.playDamage(d);
        heroHp = options.rotation ? std::floor(heroHp - d) : std::ceil(heroHp - d);
        log("hero takes " + std::to_string(static_cast<long long>(d)));
        if (player && options.rotation) slotHp[size_t(player->getHeroIndex() - 1)] = heroHp;
        if (player && !options.rotation) player->setHeroMaxHp(std::max(0.0, heroHp));
        if (heroHp <= 0.001) {
            heroHp = 0;
            heroFalls();
            if (player && !options.rotation) {
                enemy->setEnemyState(enemyState::IDEL);
                player->setPlayerStateAndCheckAction(PlayerState::DEAD, true);
                lost_ = true;
                log("defeat");
            }
        }
    }
    if (f.isStartDamageEnemy) {
        f.isStartDamageEnemy = false;
        const double d = side().getEnemyDamageValue();
        monsterHp = std::ceil(monsterHp - d);
        log("monster takes " + std::to_string(static_cast<long long>(d)));
        if (monsterHp <= 0) {
            enemy->setMonsterIsDead(true);
            enemy->nextState = false;
            f.isAttackEnergyFull = f.isDefenseEnergyFull = true;
            enemy->setMaxHp(0);
        }
        enemyHp.playDamage(d);
    }
    f.startStackScreen = false;
    if (f.g_dropGold) {
        f.g_dropGold = false;
        log("gold");
        scene->scheduleOnce([](float) { g_battleFlags.g_updateEnemyLevelState = true; }, float(options.goldSeconds),
                            "goldDrop");
    }
    if (f.enemyIsStartDead) {
        f.enemyIsStartDead = false;
        f.g_enemy_play_other_action = false;
    }
    if (f.isFirstEnterScene) {
        f.isFirstEnterScene = false;
        enterMonster();
    }
    if (f.enemyDeadOver) {
        f.enemyDeadOver = false;
        won_ = true;
        log("victory");
    }
    f.isPlayBigAttackAni = false;
    f.isClearAttackChargePercent = f.isResetAttackChargePercent = f.isResetDefenseChargePercent = false;
}

} // namespace testsupport
