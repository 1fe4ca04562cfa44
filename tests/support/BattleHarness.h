#pragma once
// A real battle in the booted headless client: a logged-in player's formation
// against the monsters of a start data table (no server needed to start it),
// set up through the battle loading screen, then stepped frame by frame. HUD
// buttons are pressed at battle times as a finger would (touches through the
// back end's input); what the battle does is recorded as events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "scene/BattleStageScene.h"
#include "scene/BattleStartData.h"
#include "support/TestGame.h"

class LoadingFight;

namespace testsupport {

struct HarnessEvent {
    int frame = 0;
    double time = 0; // battle seconds since the loading screen finished
    std::string what;
};

struct BattleHarnessOptions {
    // The local game server runs and the player has an account there (the battle's end reports
    // reach it).
    bool startServer = true;
    // Formation 1, slots 1-3 (0: empty); every hero of 101-104 is in the roster.
    std::vector<int> formation{101, 102, 103};
    // Each roster hero's HP and attack ("hp", "ap" of its login record).
    int heroHp = 1100;
    int heroAttack = 70;
    float fps = 60;
};

class BattleHarness {
public:
    explicit BattleHarness(BattleHarnessOptions options = {});
    ~BattleHarness();
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    // A campaign start table (battle 10101, stage 101, gold 10 / 50, experience 8) over these
    // monsters, each dropping the goods listed for it; `extra` keys replace the defaults.
    static std::shared_ptr<BattleStartData> campaign(const std::vector<long long>& monsters,
                                                     const engine::Json& extra = engine::Json::object(),
                                                     const std::vector<std::vector<long long>>& drops = {});

    // The battle set up through the loading screen; null when the start was refused.
    std::shared_ptr<BattleStageScene> start(const std::shared_ptr<BattleStartData>& data);

    void frames(int n = 1);
    void runFor(double seconds);
    // Frames until done() holds (checked after each frame), for at most `seconds` of battle time.
    bool runUntil(const std::function<bool()>& done, double seconds);
    // Frames until an event of that text is recorded.
    bool runUntilEvent(const std::string& what, double seconds);

    // A press and release of the named HUD node at that battle time (when it takes touches then).
    void pressAt(double at, const std::string& name);
    // The script command's finger: attack every period, riposte whenever offered.
    void autofight(bool on, double period = 0.3);

    double time() const { return time_; }
    bool logged(const std::string& what) const { return find(what) < events.size(); }
    size_t find(const std::string& what, size_t from = 0) const;
    int count(const std::string& what) const;
    // Events beginning with the prefix, in order.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const;

    velmora::test::TestGame& game() { return *game_; }
    std::shared_ptr<BattleStageScene> battle;
    std::vector<HarnessEvent> events;
    BattleHarnessOptions options;

    void log(const std::string& what);

private:
    void login();
    void frame();

    std::unique_ptr<velmora::test::TestGame> game_;
    std::shared_ptr<LoadingFight> loading_;
    struct Press {
        double at;
        std::string name;
    };
    std::vector<Press> presses_;
    std::optional<engine::Vec2> held_;
    double time_ = 0;
    int frame_ = 0;
    double autofightPeriod_ = 0, nextDirectAttack_ = 0;
};

} // namespace testsupport
