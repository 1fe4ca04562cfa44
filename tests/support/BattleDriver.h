#pragma once
// A headless battle without the battle screen: the real enemy actor against a
// scripted hero side or the real hero actor (options.team), frame by frame, with the battle scene's part played here
// (bringing monsters on, the engagement, applying damage to both sides' HP and
// bars, the death arbitration, the gold drop, the victory). For the tests and
// benchmarks of the actors until the battle stage exists.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseMonster.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "game/AnimateBar.h"
#include "game/Enemy.h"
#include "game/BattleStageSide.h"
#include "game/Player.h"
#include "game/ResurrectionParameter.h"
#include "game/SkillEffects.h"
#include "support/ScriptedHero.h"

namespace testsupport {

// The game's search paths over the repo's res/ tree, and the enemy tables loaded
// from it (the login load's part for the enemy actor).
void useGameData();

struct BattleEvent {
    int frame = 0;
    double time = 0;
    std::string what;
};

struct BattleDriverOptions {
    float fps = 60;
    double startTime = 1'767'225'600.0; // the fake wall clock's start (2026-01-01 UTC)
    double heroHp = 5000;
    // The hero's run towards the next monster, and the gold animation after a kill.
    double heroRunSeconds = 0.4;
    double goldSeconds = 0.8;
    // false: the battle scene's part does nothing, so the flags it consumes wait.
    bool sceneActs = true;
    // Non-empty: the real hero actor fields these heroes (by slot) in place of the scripted hero.
    std::vector<GeneralsPtr> team;
    // A rotation battle: each hero has his own HP and the next living one comes on at a death.
    bool rotation = false;
    // The riposte button is touched as soon as it shows.
    bool autoRiposte = true;
    // With a team: the battle's real skill system (SkillEffects, calls recorded) and the buff
    // engine attached in place of the scripted skills, the driver standing in for the battle
    // scene they read.
    bool buffEngine = false;
    // A battle started from the campaign battle list.
    bool normalBattle = true;
    // With the skill system: the battle HUD on the scene, its avatars, meters and icon rows live.
    bool hud = false;
};

// A press of the real hero's buttons at a battle time.
struct HeroPress {
    enum class Kind { Attack, Defence };
    double at = 0;
    Kind kind = Kind::Attack;
};

class BattleDriver {
public:
    explicit BattleDriver(BattleDriverOptions options = {});
    ~BattleDriver();
    BattleDriver(const BattleDriver&) = delete;
    BattleDriver& operator=(const BattleDriver&) = delete;

    // The battle set-up: fresh flags, the actors made and put on the scene, the
    // first monster called on. Records from g_managermonster by id.
    void start(const std::vector<long long>& monsterIds);
    void start(std::vector<std::shared_ptr<BaseMonster>> monsters);

    void frame();
    void frames(int n);
    void runFor(double seconds);
    // Frames until the condition holds (checked after each frame) or `seconds` pass; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds);
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool over() const { return won_ || lost_; }
    double time() const { return time_; }
    int frameCount() const { return frame_; }
    bool logged(const std::string& what) const;
    // The position of the first event with that name at or after `from`, or events.size().
    size_t find(const std::string& what, size_t from = 0) const;

    // --- the real hero's input ---
    void press(HeroPress::Kind kind);
    // Presses queued for battle times (kept in time order).
    void pressAt(double at, HeroPress::Kind kind);
    // Presses defence this many battle seconds before the next monster strike lands
    // (the strike's time read from strikeTimes by the attack's name).
    void defendNextStrike(double before);
    // From now on, defence this many seconds before every monster strike lands (nothing: stop).
    void defendEveryStrike(std::optional<double> before) {
        defendEvery_ = before;
        defendAt_ = -1;
    }
    // A defence asked for by defendNextStrike is waiting for its strike or its moment.
    bool defenceArmed() const { return defendBefore_.has_value() || defendAt_ >= 0; }
    // The monster's strike has begun and the defence waits for its moment.
    bool strikeIncoming() const { return defendAt_ >= 0; }
    std::map<std::string, double> strikeTimes = {{"attack_01", 0.9}, {"attack_02", 1.05}, {"attack_03", 1.4}};

    BattleDriverOptions options;
    std::shared_ptr<engine::FakeClock> clock;
    engine::ScenePtr scene;
    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<ScriptedHero> hero;
    std::shared_ptr<Player> player;
    // The hero side in play: the real hero actor when a team is fielded, else the scripted one.
    HeroSide& side() const;
    ScriptedSkills& skills() { return static_cast<ScriptedSkills&>(*side().skilleffects); }
    // With options.buffEngine: the battle's skill system, and the battle scene it reads.
    std::shared_ptr<SkillEffects> effects;
    std::shared_ptr<BattleStageSide> stage;
    // Rotation battles: each slot's HP.
    std::vector<double> slotHp;
    double monsterHp = 0;
    double heroHp = 0;
    AnimateBar playerHpBar, enemyHp;
    engine::ui::LoadingBarPtr heroOuter, heroInner, enemyOuter, enemyInner;
    std::vector<BattleEvent> events;
    // The battle scene's part acts only while this is true (see the options).
    bool sceneActs = true;

    // --- the battle scene's part that the skill system reaches ---
    // The fielded hero takes the damage (its slot's HP, the fall at 0).
    void heroTakes(double damage);
    // The monster loses the damage (rounded up; its death at 0).
    void damageMonster(double damage);
    void setSlotHp(int slot, double hp);
    void addHeroHp(const GeneralsPtr& hero, double amount);
    void skillRevive(SkillEffects& fx, const std::shared_ptr<ResurrectionParameter>& param);
    // With options.hud: the HUD's root widget.
    engine::ui::WidgetPtr hudWidget;
    // The HP labels the skill system writes.
    engine::ui::TextPtr hpLeft = engine::ui::Text::create(), hpTotal = engine::ui::Text::create();
    void log(const std::string& what);

private:
    void updateBattleLoop(float dt);
    void enterMonster();
    void playerPart(float dt);
    void watchPlayer();
    void heroFalls();

    double time_ = 0;
    int frame_ = 0;
    bool won_ = false, lost_ = false;
    double runTimer_ = -1;
    std::vector<HeroPress> presses_;
    std::optional<double> defendBefore_;
    std::optional<double> defendEvery_;
    double defendAt_ = -1;
    double attackCharge_ = 0, defenceCharge_ = 0;
    bool attackChargeHeld_ = false;
    bool ripostePending_ = false;
    bool enemyAttacking_ = false;
    int lastSmall_ = PlayerState::NONE;
    std::string lastMotion_;
};

} // namespace testsupport
