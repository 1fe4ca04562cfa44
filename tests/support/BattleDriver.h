#pragma once
// A headless battle without the battle screen: the real enemy actor against a
// scripted hero side, frame by frame, with the battle scene's part played here
// (bringing monsters on, the engagement, applying damage to both sides' HP and
// bars, the death arbitration, the gold drop, the victory). For the tests and
// benchmarks of the actors until the battle stage exists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseMonster.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "game/AnimateBar.h"
#include "game/Enemy.h"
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

    BattleDriverOptions options;
    std::shared_ptr<engine::FakeClock> clock;
    engine::ScenePtr scene;
    std::shared_ptr<Enemy> enemy;
    std::shared_ptr<ScriptedHero> hero;
    ScriptedSkills& skills() { return static_cast<ScriptedSkills&>(*hero->skilleffects); }
    double monsterHp = 0;
    double heroHp = 0;
    AnimateBar playerHpBar, enemyHp;
    engine::ui::LoadingBarPtr heroOuter, heroInner, enemyOuter, enemyInner;
    std::vector<BattleEvent> events;
    // The battle scene's part acts only while this is true (see the options).
    bool sceneActs = true;

private:
    void log(const std::string& what);
    void updateBattleLoop(float dt);
    void enterMonster();

    double time_ = 0;
    int frame_ = 0;
    bool won_ = false, lost_ = false;
    double runTimer_ = -1;
};

} // namespace testsupport
