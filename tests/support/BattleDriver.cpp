#include "support/BattleDriver.h"

#include <cmath>

#include "GameGlobal.h"
#include "GameMain.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "game/BattleFlags.h"
#include "manager/ManagerMonster.h"
#include "sound/Sound.h"

namespace testsupport {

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

    if (!hero) hero = std::make_shared<ScriptedHero>();
    scene->addChild(hero->attach(), 1);
    enemy = std::make_shared<Enemy>();
    g_enemyInstance = enemy;
    hero->enemy = enemy;
    auto enemyLayer = enemy->create(std::move(monsters), hero);
    if (enemyLayer) {
        enemyLayer->setPosition(564, 560);
        scene->addChild(enemyLayer, 2);
    }
    enemy->getDamageDigit()->setScene(scene);

    scene->schedule([this](float dt) { updateBattleLoop(dt); }, 0.0f, "updateBattleLoop");
    g_battleFlags.isFirstEnterScene = true;
}

void BattleDriver::frame() {
    const float dt = 1.0f / options.fps;
    clock->advance(dt);
    ++frame_;
    time_ += dt;
    engine::Director::getInstance().mainLoop(dt);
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

    if (runTimer_ >= 0 && (runTimer_ -= dt) < 0) {
        enemy->setEnemyState(enemyState::COME);
        hero->setPlayerStateAndCheckAction(PlayerState::STOP, true);
    }
    if (enemy->comeOnOver && hero->heroStopOver) {
        enemy->setEnemyState(enemyState::IDEL);
        f.g_enemy_play_other_action = true;
        enemy->comeOnOver = false;
        hero->heroStopOver = false;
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
        heroHp = std::ceil(heroHp - d);
        log("hero takes " + std::to_string(static_cast<long long>(d)));
        if (heroHp <= 0.001) {
            heroHp = 0;
            f.isEnemyAttackEvent = false;
            f.isShowHeroDamage = false;
            enemy->setEnemyState(enemyState::IDEL);
            f.g_enemy_play_other_action = false;
            hero->allDead = true;
            hero->setPlayerStateAndCheckAction(PlayerState::DEAD, true);
            lost_ = true;
            log("defeat");
        }
    }
    if (f.isStartDamageEnemy) {
        f.isStartDamageEnemy = false;
        const double d = hero->getEnemyDamageValue();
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
