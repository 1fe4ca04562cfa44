/*
 * Plays battles without the real battle scene: it sets up a scene on a fake clock, adds the enemy
 * and either a player team or a scripted hero, and does the scene's part itself. start() makes the
 * actors and schedules updateBattleLoop(); frame() delivers due presses, then advances the clock
 * and the director, which calls the loop. Actors and loop talk through the shared g_battleFlags:
 * the loop acts on raised flags, applies damage, deaths and entries, and lowers them. What happens
 * is logged with frame and time for tests to search.
 */
#include "support/BattleDriver.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "util/NodeFunctions.h"

#include <algorithm>
#include <cmath>

#include "GameGlobal.h"
#include "GameMain.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "game/BattleFlags.h"
#include "base/BaseSkillPackage.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerMonster.h"
#include "sound/Sound.h"

namespace testsupport {

namespace {
// The battle scene as the skill system reads and changes it: the driver's HP state and its
// stand-ins for the scene's HP operations and the skill revive.
class DriverStage : public BattleStageSide {
public:
    // Holds a plain reference and shares no ownership, so the driver has to outlive the stage.
    explicit DriverStage(BattleDriver& d) : d_(d) {}
    double getCurHeroHp() const override { return d_.heroHp; }
    // Slots count from 1, so slot 2 reads slotHp[1], and a slot outside the team gives 0. Without
    // rotation the team shares one HP value, reported for the slot on stage while the others give
    // 0.
    double getSlotHp(int slot) const override {
        if (slot < 1) return 0;
        if (!d_.options.rotation) return d_.player && d_.player->heroIndex == slot ? d_.heroHp : 0;
        return size_t(slot) <= d_.slotHp.size() ? d_.slotHp[size_t(slot - 1)] : 0;
    }
    void setSlotHp(int slot, double hp) override { d_.setSlotHp(slot, hp); }
    double getMonsterHp() const override { return d_.monsterHp; }
    void addHeroHp(const GeneralsPtr& hero, double amount) override { d_.addHeroHp(hero, amount); }
    void updateEnemyHpFunction() override { d_.damageMonster(d_.side().getEnemyDamageValue()); }
    void updatePlayerHpFunction(std::optional<double> damage) override {
        if (!d_.player || d_.player->getPlayerState() == PlayerState::DEAD) return;
        const double dmg = damage ? *damage : d_.enemy->getHeroDamageValue();
        // Rounds up, so 100 less 30.5 leaves 70. This is the stage's own figure; the driver's
        // heroHp is not touched here.
        heroMaxHp = std::ceil(heroMaxHp - dmg);
        if (heroMaxHp <= 0.001) heroMaxHp = 0;
    }
    // A strike at a slot that is not on stage is ignored. For the one on stage it goes through
    // heroTakes(), so a fall or a defeat follows as from an ordinary strike.
    void updatePlayerSingleHpFunction(int slot) override {
        if (!d_.player || d_.player->getPlayerState() == PlayerState::DEAD) return;
        if (slot != d_.player->heroIndex) return;
        d_.heroTakes(d_.enemy->getHeroDamageValue());
    }
    // With the HUD loaded, the texts are looked up in it by name on each call, and one that is
    // missing or of another type comes back null. Without it the driver's own texts serve.
    GeneralsHpUI getGeneralsHpUI() override {
        if (d_.hudWidget) {
            auto text = [this](const char* n) {
                return std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(d_.hudWidget, n));
            };
            return {text("hime_hp_left"), text("hime_hp_total"), &d_.playerHpBar};
        }
        return {d_.hpLeft, d_.hpTotal, &d_.playerHpBar};
    }
    engine::NodePtr getHudWidget() const override { return d_.hudWidget; }
    engine::ui::WidgetPtr getBuffTipTemplate() const override {
        return d_.hudWidget ? std::dynamic_pointer_cast<engine::ui::Widget>(getNodeChildByName(d_.hudWidget, "Image_274"))
                            : nullptr;
    }
    void changeForegroundOrder(std::optional<int> z) override { d_.log("foreground " + std::to_string(z.value_or(10))); }
    void pauseBattleMusic() override { d_.log("music paused"); }
    void resumeBattleMusic() override { d_.log("music resumed"); }
    void playClickSound() override { d_.log("click"); }
    void setSkillResurrection(SkillEffects& fx, const std::shared_ptr<ResurrectionParameter>& param) override {
        d_.skillRevive(fx, param);
    }

private:
    BattleDriver& d_;
};
} // namespace

// The root and the search paths are set before the tables are loaded, because the table files are
// looked up through them.
void useGameData() {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths(gameSearchPaths());
    loadEnemyTables();
}

BattleDriver::BattleDriver(BattleDriverOptions o) : options(o), sceneActs(o.sceneActs) {
    clock = std::make_shared<engine::FakeClock>(options.startTime);
    // Installed before the scene and the actors are made, so that they run on battle time, which
    // moves only when frame() advances it.
    engine::installClock(clock);
    engine::Director::getInstance().reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    // Made only if there is none; the destructor leaves it in place, so later drivers share it.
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
    // The scheduled loop captures this driver, so the director is made to let go of the scene
    // first. The globals follow, so the next battle does not start with this one's actors or
    // flags.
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
    // The flags are global and may still hold what an earlier battle left, so they are set back
    // before an actor can read them.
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
            // Skill reports go into the same event list as the driver's entries, which lets a test
            // check their order against strikes and falls.
            effects->observer = [this](const std::string& text) { log(text); };
            effects->t_basegenerals = options.team;
            // Filled up to four slots with null heroes, so a short team can still be indexed by
            // slot.
            effects->t_basegenerals.resize(4);
            auto st = std::make_shared<DriverStage>(*this);
            // Copied here because the list is moved into the enemy further down and cannot be read
            // after that.
            st->t_monster_array = monsters;
            st->b_battle_normal = options.normalBattle;
            // Empty slots are skipped. The sum is the HP that playerPart() later offers as the
            // maximum of a revive.
            for (const auto& h : options.team)
                if (h) st->n_player_total_hp += h->getHp();
            st->playerHpBar = &playerHpBar;
            st->enemyHp = &enemyHp;
            stage = st;
            ManagerBattleBuffer::getInstance().init(effects);
        } else {
            player->skilleffects = std::make_shared<ScriptedSkills>();
        }
        if (options.rotation) {
            slotHp.clear();
            // An empty slot gets 0 instead of being left out, which keeps the index equal to the
            // slot number less one.
            for (const auto& h : options.team)
                slotHp.push_back(h ? h->getHp() : 0);
        } else {
            player->setHeroMaxHp(heroHp);
        }
        scene->addChild(player->create(options.team), 1);
        // Read after create(), since the player has its hero index from then on; the bar's
        // maximum, set from the options above, is then corrected to this hero's HP.
        if (options.rotation) heroHp = slotHp[size_t(player->getHeroIndex() - 1)];
        if (stage) stage->heroMaxHp = player->getHeroMaxHp();
        playerHpBar.setMaxHp(heroHp);
        player->getDamageHero()->setScene(scene);
        heroSide = player;
    } else {
        // A scripted hero that a test has put in place beforehand is kept.
        if (!hero) hero = std::make_shared<ScriptedHero>();
        scene->addChild(hero->attach(), 1);
        hero->enemy = enemy;
        heroSide = hero;
    }
    auto enemyLayer = enemy->create(std::move(monsters), heroSide);
    if (effects && options.hud) {
        // The battle HUD as the battle scene lays it: empty slots' avatars hidden and off.
        hudWidget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::BATTLE_FILE);
        if (hudWidget) {
            scene->addChild(hudWidget, 11);
            for (int s = 1; s <= 4; ++s) {
                // The size is tested first, so a team of fewer than four is not read past its end.
                const bool used = size_t(s) <= options.team.size() && options.team[size_t(s - 1)];
                if (auto g = getNodeChildByName(hudWidget, "weapon_group_" + std::to_string(s) + "_gai"))
                    g->setVisible(used);
            }
        }
    }
    if (effects) {
        // The dispatcher's init after the actors, then the hero actor gets it.
        effects->init(scene, player, enemy, hudWidget, 505, effects->t_basegenerals, stage);
        player->skilleffects = effects;
    }
    if (enemyLayer) {
        enemyLayer->setPosition(564, 560);
        scene->addChild(enemyLayer, 2);
    }
    enemy->getDamageDigit()->setScene(scene);

    // An interval of 0 means a call on each pass of the director's main loop, so the battle
    // advances once per frame().
    scene->schedule([this](float dt) { updateBattleLoop(dt); }, 0.0f, "updateBattleLoop");
    // Makes the first pass of the loop bring in the first monster through enterMonster().
    g_battleFlags.isFirstEnterScene = true;
}

// Needs start() to have run, as that is what guarantees one of the two; with neither set, the null
// scripted hero would be dereferenced.
HeroSide& BattleDriver::side() const {
    if (player) return *player;
    return *hero;
}

// Does nothing for a scripted hero or at zero HP. The button's effect is read back from the
// player, so the log tells a press that was taken from one that was refused.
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

// The queue stays ordered by time, and the stable sort delivers presses due at the same moment in
// the order they were asked for.
void BattleDriver::pressAt(double at, HeroPress::Kind kind) {
    presses_.push_back({at, kind});
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const HeroPress& a, const HeroPress& b) { return a.at < b.at; });
}

// Sets up one defence and drops a press already timed. The moment itself is worked out in
// watchPlayer(), when the next attack starts.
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
    // The tolerance lets a press due exactly now through when the summed steps fall up to 1e-9
    // short.
    if (defendAt_ >= 0 && time_ + 1e-9 >= defendAt_) {
        defendAt_ = -1;
        press(HeroPress::Kind::Defence);
    }
    // Raised by playerPart() during the previous frame's loop, so the riposte comes one frame
    // after its signal, and only if the parry still holds.
    if (ripostePending_) {
        ripostePending_ = false;
        if (player && player->getIsParry()) {
            player->skills().setSkillTriggerState(g_enum_n_skill_trigger_state::RIPOSTE);
            player->setIsParry(false);
            // Read by playerPart() in this same frame's loop, which empties the attack charge and
            // holds it.
            g_battleFlags.isClearAttackChargePercent = true;
            player->setPlayerState(PlayerState::ATTACK);
            player->setPlayerStateAndCheckAction(PlayerState::CRITICAL_ATTACK, true);
            log("riposte");
        }
    }
    clock->advance(dt);
    ++frame_;
    // Time and frame number move before the main loop runs, so events logged inside the loop carry
    // the time at the end of this frame.
    time_ += dt;
    engine::Director::getInstance().mainLoop(dt);
    if (player) watchPlayer();
}

// Gives events.size() when there is no match, so compare with that before indexing. Passing the
// last hit plus one as the start finds the next one.
size_t BattleDriver::find(const std::string& what, size_t from) const {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].what == what) return i;
    return events.size();
}

void BattleDriver::watchPlayer() {
    // What the hero did, as the battle screen would show it.
    const int small = player->getPlayerSmallState();
    // Logs changes, not states: a guard held for ten frames gives one entry, while going from
    // COMBO2 to COMBO3 gives a second "combo".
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
    // True only in the frame where the attack begins, so one strike is not timed again in each
    // frame it lasts.
    const bool attackStarts = attacking && !enemyAttacking_;
    enemyAttacking_ = attacking;
    // A single defence asked for by defendNextStrike() goes before the standing one.
    const std::optional<double> before = defendBefore_ ? defendBefore_ : defendEvery_;
    if (before && attackStarts) {
        auto it = strikeTimes.find(enemy->enemyCurrentAction);
        if (it != strikeTimes.end()) {
            // With an attack seen at 5.0, a strike 0.8 into it and a lead of 0.1, the press is due
            // at 5.7. A moment already past is served in the next frame.
            defendAt_ = time_ + it->second - *before;
            // Dropped only when the strike's time is known, so an action without an entry leaves
            // the request waiting for a later attack.
            defendBefore_.reset();
        }
    }
}

void BattleDriver::heroFalls() {
    auto& f = g_battleFlags;
    // Lowers the pending strike flags so that the loop does not charge a fallen hero again.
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
    if (effects) {
        if (Weapon* w = effects->getWeapon(player->getHeroIndex())) w->resetEnergyValue();
    }
    // Without rotation the team lives on one shared HP value, so all its heroes fall together.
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
        // The clear signal empties the attack bar and holds it at zero until the reset signal
        // comes. With both in one frame it is released at once and starts again from this frame's
        // time.
        attackCharge_ = 0;
        attackChargeHeld_ = true;
    }
    if (attackChargeHeld_ && f.isResetAttackChargePercent) attackChargeHeld_ = false;
    if (f.isResetDefenseChargePercent) defenceCharge_ = 0;
    if (!attackChargeHeld_) attackCharge_ += dt;
    defenceCharge_ += dt;
    // The charge is counted in seconds and compared with the hero's value directly: at 1.5 the bar
    // is full after one and a half seconds without a clear.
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
        // Paused for the death; resetSkillTime() follows at the next engagement or in
        // skillRevive().
        if (effects) effects->pauseSkillTime();
    }
    if (player->isHeroDeadOver) {
        player->isHeroDeadOver = false;
        // The revive parameter goes with every fall; a revive skill that answers takes over.
        auto param = std::make_shared<ResurrectionParameter>();
        param->maxhp = stage ? stage->n_player_total_hp : 0;
        param->iType = Player::resurrecNormal;
        // Skills are asked before a replacement is sought. If one answers with a resurrection
        // effect, the return below leaves the hero to it, and no other hero comes on and no defeat
        // is logged.
        const auto died = player->skills().setSkillTriggerState(g_enum_n_skill_trigger_state::PLAYER_DIE, param);
        if (SkillSystem::findSkillEffectInfo(died, g_enum_n_skill_effect_type::PLAYER_RESURRECTION)) return;
        GeneralsPtr next;
        if (options.rotation)
            for (const auto& h : player->holdWeapons)
                if (h && h->getIsAlive()) {
                    // The first living hero in slot order takes over.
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
            // The monster is already on the field, so it is marked as arrived by hand: the run's
            // end then skips its entrance, and the fight resumes once the hero stops.
            enemy->comeOnOver = true;
            enemy->actionId = 1;
            f.g_enemy_play_other_action = false;
            player->setPlayerStateAndCheckAction(PlayerState::RUN, true);
            runTimer_ = options.heroRunSeconds;
            log("hero on " + std::to_string(player->getHeroIndex()));
            if (effects) effects->setHeroSmallBloodBar();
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
    // The small allowance keeps rounding in the summed steps from adding one more frame.
    const double until = time_ + seconds - 1e-9;
    while (time_ < until)
        frame();
}

// The condition is tested after each frame, so one that already holds still costs a frame. False
// means the time ran out.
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

void BattleDriver::heroTakes(double d) {
    // Rotation rounds down and the shared HP rounds up: 100 less 30.5 leaves 69 with rotation and
    // 70 without. The log drops the fraction and says 30.
    heroHp = options.rotation ? std::floor(heroHp - d) : std::ceil(heroHp - d);
    log("hero takes " + std::to_string(static_cast<long long>(d)));
    if (player && options.rotation) slotHp[size_t(player->getHeroIndex() - 1)] = std::max(0.0, heroHp);
    if (player && !options.rotation) player->setHeroMaxHp(std::max(0.0, heroHp));
    if (heroHp <= 0.001) {
        heroHp = 0;
        if (player && options.rotation) slotHp[size_t(player->getHeroIndex() - 1)] = 0;
        // A hero already marked dead does not fall a second time from a late strike.
        if (player && player->getHeroIsDead()) return;
        heroFalls();
        // The shared HP is gone, so the battle is lost at once. With rotation, playerPart()
        // decides after the death whether another hero comes on.
        if (player && !options.rotation) {
            enemy->setEnemyState(enemyState::IDEL);
            player->setPlayerStateAndCheckAction(PlayerState::DEAD, true);
            lost_ = true;
            log("defeat");
        }
    }
}

void BattleDriver::damageMonster(double d) {
    // Ignores blows on a monster already dead, which is why its maximum is set to 0 at the end of
    // this method.
    if (enemy->getMaxHp() <= 0 && monsterHp <= 0) return;
    // Rounds up, so a remainder of 0.4 counts as 1 and the monster lives until the damage covers
    // all its HP.
    monsterHp = std::ceil(monsterHp - d);
    log("monster takes " + std::to_string(static_cast<long long>(d)));
    if (monsterHp <= 0) {
        monsterHp = 0;
        enemy->setMonsterIsDead(true);
        enemy->nextState = false;
        g_battleFlags.isAttackEnergyFull = g_battleFlags.isDefenseEnergyFull = true;
        enemy->setMaxHp(0);
    }
}

void BattleDriver::setSlotHp(int slot, double hp) {
    // start() fills slotHp only with rotation; otherwise it has no slot to match and the call is
    // turned away here.
    if (slot < 1 || size_t(slot) > slotHp.size()) return;
    slotHp[size_t(slot - 1)] = hp;
    if (player && player->heroIndex == slot) heroHp = hp;
}

void BattleDriver::addHeroHp(const GeneralsPtr& hero, double amount) {
    if (!player || !hero || player->heroIsDead()) return;
    auto& buffs = ManagerBattleBuffer::getInstance();
    for (size_t i = 0; i < player->holdWeapons.size(); ++i) {
        if (player->holdWeapons[i] != hero || !hero->getIsAlive()) continue;
        const int slot = int(i) + 1;
        // A reference, so the heal is written straight into the slot's own value or the shared
        // one.
        double& hp = options.rotation ? slotHp[i] : heroHp;
        if (!options.rotation && slot != player->heroIndex) continue;
        const double before = hp;
        // Capped at the hero's HP with buffs: 90 healed by 30 under a cap of 100 becomes 100, and
        // 10 is logged.
        hp = std::min(hp + amount, buffs.getGeneralsHp(hero));
        // HP already above the cap is not lowered by a heal: 120 under a cap of 100 stays 120.
        if (hp < before) hp = before;
        log("heal " + std::to_string(slot) + " " + skillValueText(hp - before));
        if (slot == player->heroIndex) {
            heroHp = hp;
            player->addHp(amount);
        }
    }
}

void BattleDriver::skillRevive(SkillEffects& fx, const std::shared_ptr<ResurrectionParameter>& param) {
    if (!player || !param) return;
    auto& f = g_battleFlags;
    player->setReviveParam(*param);
    player->setResturrectionType(param->iType);
    // This kind of revive also moves on to the next monster: the index goes up by one, and the
    // raised flag makes the loop enter it.
    if (param->iType == Player::resurrecMosnterMore) {
        enemy->setEnemyIndex(enemy->getEnemyIndex() + 1);
        f.isFirstEnterScene = true;
    } else if (param->iType == Player::resurrecMonsterZero) {
        f.g_updateEnemyLevelState = true;
    }
    f.enemyIsStartDead = false;
    // playerPart() starts the death logic only while this is zero, so setting it back lets the
    // revived hero die again.
    player->resurrectionMonsterDeadTimes = 0;
    player->setPlayerState(PlayerState::REVIVE);
    if (stage) stage->heroMaxHp = param->maxhp;
    player->setHeroMaxHp(param->maxhp);
    enemy->actionId = 1;
    player->setPlayerSmallState(PlayerState::NONE);
    player->setHeroIsDead(false);
    const int slot = player->heroIndex;
    // Slots count from 1, and an index outside the team or an empty slot is skipped. The hero on
    // stage is put on again, not exchanged.
    if (slot >= 1 && size_t(slot) <= player->holdWeapons.size() && player->holdWeapons[size_t(slot - 1)])
        player->changeWeapon(player->holdWeapons[size_t(slot - 1)], true);
    player->setPlayerStateAndCheckAction(PlayerState::REVIVE, true);
    // With rotation the HP comes from the hero's slot; the shared value is kept as it stands.
    heroHp = options.rotation && size_t(slot) <= slotHp.size() ? slotHp[size_t(slot - 1)] : heroHp;
    playerHpBar.setMaxHp(heroHp);
    fx.setSkillTriggerState(g_enum_n_skill_trigger_state::RESURRECTION);
    fx.resetSkillTime();
    fx.setSkillTriggerState(g_enum_n_skill_trigger_state::BUFF);
    f.g_enemy_play_other_action = false;
    log("hero on " + std::to_string(slot));
}

void BattleDriver::log(const std::string& what) {
    events.push_back({frame_, time_, what});
}

void BattleDriver::enterMonster() {
    const int index = enemy->getEnemyIndex();
    // Monsters count from 1 too. With an index past the last one nothing enters and no new run is
    // started.
    if (index < 1 || index > int(enemy->currentEnemy.size())) return;
    const auto& m = enemy->currentEnemy[size_t(index - 1)];
    enemy->changeNextEnemy(m);
    monsterHp = enemy->getMaxHp();
    enemyHp.setMaxHp(monsterHp);
    log("enter " + std::to_string(m->getId()));
    if (effects) effects->setShowMonsterAbsorbLight(true);
    // The hero runs in; when the run ends the monster enters and the hero stops.
    runTimer_ = options.heroRunSeconds;
}

void BattleDriver::updateBattleLoop(float dt) {
    // Holds the whole loop, HP bars included, while frame() still advances the clock and the
    // director.
    if (g_load_update_pause) return;
    playerHpBar.update(dt);
    enemyHp.update(dt);
    // With this off, only the bars move and raised flags stay up for the test to read or handle
    // itself.
    if (!sceneActs) return;
    auto& f = g_battleFlags;

    if (player) playerPart(dt);
    // A negative timer means no run is under way, so the end of a run is handled once. A run of
    // 1.0 in steps of 0.25 stands at 0 after four frames and ends on the fifth.
    if (runTimer_ >= 0 && (runTimer_ -= dt) < 0) {
        if (enemy->comeOnOver != true) enemy->setEnemyState(enemyState::COME);
        side().setPlayerStateAndCheckAction(PlayerState::STOP, true);
    }
    bool& stopOver = player ? player->heroStopOver : hero->heroStopOver;
    // The fight starts when the monster has arrived and the hero has stopped, in whichever order.
    // Both marks are then lowered so it starts once.
    if (enemy->comeOnOver == true && stopOver) {
        enemy->setEnemyState(enemyState::IDEL);
        f.g_enemy_play_other_action = true;
        enemy->comeOnOver = false;
        stopOver = false;
        log("engage " + std::to_string(enemy->enemy ? enemy->enemy->getId() : 0));
        if (effects) effects->resetSkillTime();
    }

    // Comes before the damage step below, so a strike still pending against a hero at zero HP is
    // dropped.
    if (heroHp <= 0) {
        f.isEnemyAttackEvent = false;
        f.isShowHeroDamage = false;
    }
    // While the hero is down the mark stays up, and the monster's death is handled once there is
    // HP again.
    if (enemy->getMonsterIsDead() && heroHp > 0) {
        enemy->setMonsterIsDead(false);
        enemy->monsterDeadLogic();
        log("dies " + std::to_string(enemy->enemy ? enemy->enemy->getId() : 0));
    }
    if (f.isShowHeroDamage) {
        f.isShowHeroDamage = false;
        const double d = enemy->getHeroDamageValue();
        playerHpBar.playDamage(d);
        heroTakes(d);
    }
    if (f.isStartDamageEnemy) {
        const double d = takeStartDamageEnemy();
        damageMonster(d);
        enemyHp.playDamage(d);
    }
    f.startStackScreen = false;
    if (f.g_dropGold) {
        f.g_dropGold = false;
        log("gold");
        // The next step waits goldSeconds of scene time. The callback captures nothing and raises
        // just a global flag, so it does not depend on this object.
        scene->scheduleOnce([](float) { g_battleFlags.g_updateEnemyLevelState = true; }, float(options.goldSeconds),
                            "goldDrop");
    }
    if (f.enemyIsStartDead) {
        f.enemyIsStartDead = false;
        if (effects) {
            effects->addWeaponEnergyValue(PlayerStateString::KILL_ENEMY);
            effects->pauseSkillTime();
        }
        f.g_enemy_play_other_action = false;
    }
    if (f.isAddHeroHp) {
        f.isAddHeroHp = false;
        if (effects) effects->setSkillTriggerState(g_enum_n_skill_trigger_state::TREAT);
    }
    // Handled after the run timer above, so the run that enterMonster() starts loses its first
    // step in the next frame.
    if (f.isFirstEnterScene) {
        f.isFirstEnterScene = false;
        enterMonster();
    }
    if (f.enemyDeadOver) {
        f.enemyDeadOver = false;
        won_ = true;
        log("victory");
    }
    // These signals last for one pass: playerPart() has read them at the top of the loop, and left
    // raised they would empty or restart the bars again in each frame.
    f.isPlayBigAttackAni = false;
    f.isClearAttackChargePercent = f.isResetAttackChargePercent = f.isResetDefenseChargePercent = false;
}

} // namespace testsupport
