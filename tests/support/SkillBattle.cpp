/*
 * Builds a battle from table ids and plays it frame by frame with the real skill system. The
 * setters fill team, monsters and options, start() hands them to a new BattleDriver, and from then
 * on presses and frames go through that driver. What happens is read back from the driver's event
 * list, which runUntil(), count() and eventsText() search or print. Most options are copied in
 * start(), so they must be set before it.
 */
#include "support/SkillBattle.h"

#include "engine/Director.h"

#include <cstdio>
#include <sstream>

#include "GameGlobal.h"
#include "LoadGameData.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "game/BattleFlags.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerWeapon.h"

namespace testsupport {

bool eventMatches(const std::string& event, const std::string& text) {
    if (event == text) return true;
    // The space check keeps matches to whole words: "guide next" matches "guide next 2", but
    // "guide nex" does not. The size test comes first, so the index stays inside the event.
    return event.size() > text.size() && event.compare(0, text.size(), text) == 0 && event[text.size()] == ' ';
}

SkillBattle::SkillBattle() {
    useGameData();
    ManagerMonster::clear();
    g_data_config = LoadGameData::getDataConfig();
    tables = RecordTables::load();
}

SkillBattle::~SkillBattle() {
    // The guide's log callback uses the driver through this object, so the guide is uninstalled
    // before the driver goes.
    if (guide) setBattleGuide(nullptr);
    driver.reset();
    ManagerMonster::clear();
}

// Each pair is a hero id and the level given to all his skills. On an unknown id the team keeps
// the heroes added before it.
bool SkillBattle::setTeam(const std::vector<std::pair<int, int>>& idsAndLevels, std::string& why) {
    team.clear();
    for (const auto& [id, level] : idsAndLevels) {
        if (id == 0) {
            team.push_back(nullptr);
            continue;
        }
        // A level-1 hero with his grade's stats, as a battle's temporary heroes are made.
        auto h = tables->roster->addGeneralsInfoTempById(id);
        if (!h) {
            why = "no hero " + std::to_string(id) + " in the hero tables";
            return false;
        }
        h->setIsAlive(true);
        for (const auto& skill : h->t_baseskill)
            if (skill) skill->setLevel(level);
        team.push_back(h);
    }
    return true;
}

bool SkillBattle::setHeroHp(int slot, double hp) {
    // Slots count from 1, so slot 3 is team[2]; an empty slot is refused like one out of range.
    if (slot < 1 || size_t(slot) > team.size() || !team[size_t(slot - 1)]) return false;
    team[size_t(slot - 1)]->setHp(hp);
    return true;
}

bool SkillBattle::setMonsters(const std::vector<long long>& ids, std::string& why) {
    monsters.clear();
    for (long long id : ids) {
        auto m = ManagerMonster::getInstance().createMonster(id);
        if (!m) {
            why = "no monster " + std::to_string(id) + " in AllMonsters.json";
            return false;
        }
        monsters.push_back(m);
    }
    return true;
}

bool SkillBattle::setMonsterHp(int index, double hp) {
    if (index < 1 || size_t(index) > monsters.size()) return false;
    monsters[size_t(index - 1)]->setHp(hp);
    return true;
}

bool SkillBattle::start(std::string& why) {
    if (driver) {
        why = "the battle has started already";
        return false;
    }
    bool anyHero = false;
    for (const auto& h : team)
        anyHero = anyHero || h;
    if (!anyHero) {
        why = "no team";
        return false;
    }
    if (monsters.empty()) {
        why = "no monsters";
        return false;
    }
    BattleDriverOptions o;
    o.fps = fps_;
    o.team = team;
    o.rotation = true;
    o.buffEngine = true;
    o.normalBattle = normal_;
    o.autoRiposte = riposte_;
    o.hud = hud_;
    driver = std::make_unique<BattleDriver>(o);
    // Has to follow the driver's construction, which would otherwise undo it.
    if (backend) engine::Director::getInstance().setBackend(backend);
    // Set once the driver exists, because the callback writes to it, and before driver->start() so
    // that calls made during the start are logged. A guide set after start() has no log callback.
    if (guide) guide->log = [this](const std::string& t) { driver->log(t); };
    driver->start(monsters);
    return true;
}

void SkillBattle::setGuide(int step) {
    guide = std::make_shared<StandInGuide>(step);
    setBattleGuide(guide);
}

void SkillBattle::attack() {
    if (driver) driver->press(HeroPress::Kind::Attack);
}

void SkillBattle::defend() {
    if (driver) driver->press(HeroPress::Kind::Defence);
}

void SkillBattle::attackEvery(double seconds) {
    // Zero or a negative interval stops the presses. Otherwise the first one falls due at once and
    // goes out with the next frame().
    attackEvery_ = seconds > 0 ? seconds : 0;
    nextAttack_ = time();
}

// Nothing is stored here, so a call before start() has no effect; riposte() in contrast also keeps
// its value for start().
void SkillBattle::defendBefore(std::optional<double> seconds) {
    if (driver) driver->defendEveryStrike(seconds);
}

void SkillBattle::riposte(bool on) {
    riposte_ = on;
    if (driver) driver->options.autoRiposte = on;
}

std::vector<SkillReturnInfo> SkillBattle::trigger(int state, std::optional<double> value) {
    if (!driver || !driver->effects) return {};
    return driver->effects->setSkillTriggerState(state, value);
}

void SkillBattle::frame() {
    if (!driver) return;
    if (attackEvery_ > 0 && driver->time() + 1e-9 >= nextAttack_) {
        // Stepping from the due time rather than the current time keeps the rhythm even: from 0
        // with 0.5 s, presses are due at 0, 0.5, 1.0 and so on. At most one goes out per frame,
        // ahead of the driver's own frame.
        nextAttack_ += attackEvery_;
        attack();
    }
    driver->frame();
}

bool SkillBattle::runUntil(double seconds, const std::string& text) {
    if (!driver) return false;
    const double until = driver->time() + seconds;
    // Events already logged are skipped, so only something that happens during this call can end
    // the wait. Each frame's new events are searched before the time limit is tested again.
    size_t seen = driver->events.size();
    while (driver->time() < until - 1e-9) {
        frame();
        for (; seen < driver->events.size(); ++seen)
            if (eventMatches(driver->events[seen].what, text)) return true;
    }
    return false;
}

int SkillBattle::count(const std::string& text) const {
    if (!driver) return 0;
    int n = 0;
    for (const auto& e : driver->events)
        n += eventMatches(e.what, text);
    return n;
}

std::string SkillBattle::eventsText() const {
    std::ostringstream out;
    if (!driver) return {};
    for (const auto& e : driver->events) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", e.time);
        out << e.frame << ' ' << t << ' ' << e.what << '\n';
    }
    return out.str();
}

void SkillBattle::hpLog() {
    if (!driver) return;
    auto& buffs = ManagerBattleBuffer::getInstance();
    // Empty slots print nothing but keep their number, so with slot 2 empty the lines are for 1, 3
    // and 4. A slot the driver has no HP entry for is logged with 0.
    for (size_t i = 0; i < team.size() && i < 4; ++i) {
        if (!team[i]) continue;
        const double hp = i < driver->slotHp.size() ? driver->slotHp[i] : 0;
        driver->log("hp " + std::to_string(i + 1) + " " + skillValueText(hp) + " " +
                    skillValueText(buffs.getGeneralsHp(team[i])));
    }
}

} // namespace testsupport
