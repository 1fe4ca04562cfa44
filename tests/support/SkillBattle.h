#pragma once
// A headless battle with the real skill system and the shipped skills, set up from
// table ids and driven by presses at battle times: what the battle scripts and the
// skill suites play. Heroes come from the hero tables (every skill at a chosen
// level), monsters from "AllMonsters.json"; the driver plays the battle scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "game/BattleGuide.h"
#include "support/BattleDriver.h"
#include "support/RecordTables.h"

namespace testsupport {

// A tutorial standing in for the guide manager: guide 1001 at a step, which nextGuideStep
// advances by one; both calls are logged through `log`.
class StandInGuide : public BattleGuide {
public:
    explicit StandInGuide(int step) : step(step) {}
    bool isGuideDoing() const override { return step > 0; }
    std::optional<GuideStepRef> getGuideStepCurent() const override {
        if (step <= 0) return std::nullopt;
        return GuideStepRef{kTutorialBattleGuide, step};
    }
    void nextGuideStep(engine::Node*) override {
        if (log) log("guide next " + std::to_string(step));
        ++step;
    }
    void removeArrow(engine::Node*) override {
        if (log) log("guide arrow removed");
    }
    int step = 0;
    std::function<void(const std::string&)> log;
};

// Whether an event's text is `text`, or begins with `text` and a space.
bool eventMatches(const std::string& event, const std::string& text);

class SkillBattle {
public:
    SkillBattle();
    ~SkillBattle();

    // --- before start ---
    // The heroes by slot from slot 1 (0 leaves a slot empty), every skill at its level; false
    // (with why) for an id the tables lack.
    bool setTeam(const std::vector<std::pair<int, int>>& idsAndLevels, std::string& why);
    // Heroes made elsewhere, by slot (null leaves a slot empty).
    void useTeam(std::vector<GeneralsPtr> heroes) { team = std::move(heroes); }
    // A hero's base HP.
    bool setHeroHp(int slot, double hp);
    bool setMonsters(const std::vector<long long>& ids, std::string& why);
    bool setMonsterHp(int index, double hp);
    void setNormal(bool on) { normal_ = on; }
    void setFps(float fps) { fps_ = fps; }
    // The battle HUD on the scene (avatars, meters, icon rows).
    void setHud(bool on) { hud_ = on; }
    // A stand-in tutorial at guide 1001, that step (installed until the battle goes).
    void setGuide(int step);
    std::shared_ptr<StandInGuide> guide;
    // Put on the director once the battle is made (the driver starts from a fresh director).
    std::shared_ptr<engine::Backend> backend;
    // The battle set-up.
    bool start(std::string& why);
    bool started() const { return driver != nullptr; }

    // --- while it runs ---
    void attack();
    void defend();
    // Attack every `seconds` battle seconds from now; 0 stops.
    void attackEvery(double seconds);
    // Defence this many seconds before each monster strike lands; nothing stops.
    void defendBefore(std::optional<double> seconds);
    void riposte(bool on);
    std::vector<SkillReturnInfo> trigger(int state, std::optional<double> value);
    // One frame with the presses due.
    void frame();
    // Frames until an event matching `text` is logged (true) or `seconds` pass (false).
    bool runUntil(double seconds, const std::string& text);
    int count(const std::string& text) const;
    // The log so far, one line an event: "<frame> <seconds> <text>".
    std::string eventsText() const;
    // Logs "hp <slot> <current> <maximum>" for every occupied slot.
    void hpLog();
    double time() const { return driver ? driver->time() : 0; }

    std::unique_ptr<RecordTables> tables;
    std::vector<GeneralsPtr> team;
    std::vector<std::shared_ptr<BaseMonster>> monsters;
    std::unique_ptr<BattleDriver> driver;

private:
    bool normal_ = true;
    bool hud_ = false;
    float fps_ = 60;
    double attackEvery_ = 0;
    double nextAttack_ = 0;
    bool riposte_ = true;
};

} // namespace testsupport
