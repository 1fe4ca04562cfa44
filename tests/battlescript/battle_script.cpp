// battle-script: a headless battle with the real skill system, played from a script.
//   battle-script [--fps F] [--window] SCRIPT
// --window shows the battle in the SDL window when a display is there (else it runs
// headless, as velmora does); the battle scene carries the HUD, whose widgets the script
// runner's tap, press, release, drag, expect-visible and screenshot reach by name.
// Exit status 0 when the script passes, 1 at the first failed command (printed as
// "SCRIPT:LINE: what was expected, what was found"), 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/ScriptRunner.h"
#include "engine/SdlBackend.h"
#include "game/SkillEffects.h"
#include "support/SkillBattle.h"

namespace {
using testsupport::SkillBattle;

// The returned 2 is the bad-command-line status, so callers in main can print the usage and leave
// in one return statement.
int usage() {
    std::fprintf(stderr, "usage: battle-script [--fps F] [--window] SCRIPT\n");
    return 2;
}

// Runs of blanks, tabs and a trailing carriage return all separate words, so no word is ever empty
// and a blank argument gives an empty list, which callers have to test for.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The text must be used up to its last character: "1.5" passes, "1.5s" stops at the "s" and fails.
// The empty check is needed because strtod on an empty string also ends at the terminator. On
// failure v is still overwritten, so callers must not use it.
bool number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Same full-match rule as number, in base 10 only: "12" passes, "12.5" stops at the point and
// fails. A minus sign is accepted, so commands that need a positive value check the range
// themselves.
bool whole(const std::string& s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

// The carriage return is dropped only at the end, so a line from a script with CRLF endings
// compares equal to plain text such as "off".
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The handlers keep a reference to the battle, which must therefore outlive every call through the
// runner. The two guard lambdas are locals of this function, so handlers capture them by value. A
// handler returns false after filling failure with the expected half, a comma and the found half.
void registerCommands(engine::ScriptRunner& r, SkillBattle& b) {
    using Args = const std::string&;
    // Guard for the commands that set up the battle. It returns true when the command may go on,
    // and otherwise has already written the failure, so the handler just returns false.
    auto notStarted = [&b](std::string& failure, const char* what) {
        if (!b.started()) return true;
        failure = std::string(what) + " before start, the battle has started";
        return false;
    };
    // The opposite guard, for commands that act on the running battle. It runs before the
    // arguments are parsed, so a command in the wrong phase reports that rather than its syntax.
    auto started = [&b](std::string& failure, const char* what) {
        if (b.started()) return true;
        failure = std::string(what) + " in a running battle, no battle started";
        return false;
    };
    r.registerCommand("team", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "team")) return false;
        std::vector<std::pair<int, int>> team;
        for (const auto& w : words(args)) {
            if (w == "-") {
                // A dash keeps its place in the list with id 0 and level 1, so the later heroes
                // stay in their slots: "101@5 - 104" becomes {101, 5}, {0, 1}, {104, 1}.
                team.push_back({0, 1});
                continue;
            }
            const auto at = w.find('@');
            long long id = 0, level = 1;
            // Without an "@", at is npos, the first substr takes the whole word and the level
            // stays 1. With one, the level must be there: "101@" leaves an empty string, which
            // whole refuses.
            if (!whole(w.substr(0, at), id) || (at != std::string::npos && !whole(w.substr(at + 1), level))) {
                failure = "a hero ID[@LEVEL] or -, found " + w;
                return false;
            }
            team.push_back({int(id), int(level)});
        }
        // Dashes count as slots here, so "101 - - -" is a full team of four.
        if (team.empty() || team.size() > 4) {
            failure = "1 to 4 slots, found " + std::to_string(team.size());
            return false;
        }
        std::string why;
        if (!b.setTeam(team, why)) {
            failure = "heroes from the tables, " + why;
            return false;
        }
        return true;
    });
    r.registerCommand("hp", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "hp")) return false;
        const auto w = words(args);
        long long slot = 0;
        double hp = 0;
        // The tests run left to right, so w is indexed only when it has two words and the battle
        // is touched only once both numbers have parsed.
        if (w.size() != 2 || !whole(w[0], slot) || !number(w[1], hp) || !b.setHeroHp(int(slot), hp)) {
            failure = "hp SLOT HP for an occupied slot, found " + args;
            return false;
        }
        return true;
    });
    r.registerCommand("monsters", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "monsters")) return false;
        std::vector<long long> ids;
        for (const auto& w : words(args)) {
            long long id = 0;
            if (!whole(w, id)) {
                failure = "monster ids, found " + w;
                return false;
            }
            ids.push_back(id);
        }
        std::string why;
        // An empty list never reaches setMonsters, so why would be blank; the message below says
        // "none given" in that case.
        if (ids.empty() || !b.setMonsters(ids, why)) {
            failure = "monsters from the tables, " + (ids.empty() ? std::string("none given") : why);
            return false;
        }
        return true;
    });
    r.registerCommand("monster-hp", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "monster-hp")) return false;
        const auto w = words(args);
        long long index = 0;
        double hp = 0;
        // As with hp, the size test guards the indexing and the setter runs last. The index is
        // passed on unchecked, and a false from setMonsterHp becomes the same failure as bad
        // syntax.
        if (w.size() != 2 || !whole(w[0], index) || !number(w[1], hp) || !b.setMonsterHp(int(index), hp)) {
            failure = "monster-hp INDEX HP for a monster of the wave, found " + args;
            return false;
        }
        return true;
    });
    r.registerCommand("normal", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "normal")) return false;
        const std::string a = trimmed(args);
        // A bare "normal" is accepted and means on, since below only the word "off" switches it
        // off.
        if (a != "on" && a != "off" && !a.empty()) {
            failure = "normal on|off, found " + a;
            return false;
        }
        b.setNormal(a != "off");
        return true;
    });
    r.registerCommand("guide", [&b, notStarted](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!notStarted(failure, "guide")) return false;
        long long step = 0;
        if (!whole(trimmed(args), step) || step < 1) {
            failure = "guide STEP with a step from 1, found " + args;
            return false;
        }
        b.setGuide(int(step));
        return true;
    });
    r.registerCommand("fill", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "fill")) return false;
        long long slot = 0;
        // The && binds tighter than the conditional, so getWeapon is called only with a parsed
        // slot and existing effects. A bad number, no effects and no weapon all end as null and
        // share one failure.
        Weapon* w = whole(trimmed(args), slot) && b.driver->effects ? b.driver->effects->getWeapon(int(slot)) : nullptr;
        if (!w) {
            failure = "fill SLOT for a slot with a meter, found " + args;
            return false;
        }
        // Adds the meter's whole cap, whatever it already holds, so the command needs no reading
        // of the current energy.
        w->addEnergyValue(g_enum_n_skill_energy_add_type::ADD_VALUE, w->getEnergyCap());
        return true;
    });
    r.registerCommand("hero-state", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "hero-state")) return false;
        long long state = 0;
        // The number is not checked against a list of states; whatever parses is handed to the
        // player. The player pointer is tested here because it is used right after.
        if (!whole(trimmed(args), state) || !b.driver->player) {
            failure = "hero-state STATE as a number, found " + args;
            return false;
        }
        b.driver->player->setPlayerState(int(state));
        return true;
    });
    // This reads the director and not the battle, so it needs no guard and works before start too.
    r.registerCommand("expect-time-scale", [](engine::ScriptRunner&, Args args, std::string& failure) {
        double v = 0;
        const double now = engine::Director::getInstance().getTimeScale();
        // The comparison is exact, without a tolerance. A scale such as 0.5 has an exact binary
        // form and compares cleanly.
        if (!number(trimmed(args), v) || now != v) {
            failure = "the time scale " + trimmed(args) + ", found " + std::to_string(now);
            return false;
        }
        return true;
    });
    // No guard is used here: start itself decides whether the battle can begin, and puts the
    // reason in why when it cannot.
    r.registerCommand("start", [&b](engine::ScriptRunner&, Args, std::string& failure) {
        std::string why;
        if (!b.start(why)) {
            failure = "a battle set up, " + why;
            return false;
        }
        return true;
    });
    r.registerCommand("attack", [&b, started](engine::ScriptRunner&, Args, std::string& failure) {
        if (!started(failure, "attack")) return false;
        b.attack();
        return true;
    });
    r.registerCommand("defend", [&b, started](engine::ScriptRunner&, Args, std::string& failure) {
        if (!started(failure, "defend")) return false;
        b.defend();
        return true;
    });
    r.registerCommand("attack-every", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "attack-every")) return false;
        double s = 0;
        // Zero is let through to attackEvery; only negative numbers and text that is no number are
        // refused.
        if (!number(trimmed(args), s) || s < 0) {
            failure = "attack-every SECONDS, found " + args;
            return false;
        }
        b.attackEvery(s);
        return true;
    });
    r.registerCommand("defend-before", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "defend-before")) return false;
        const std::string a = trimmed(args);
        double s = 0;
        // "off" has to be tested before the number, which it would fail. It is passed as an empty
        // optional so that it stays distinct from 0, a valid number of seconds.
        if (a == "off") {
            b.defendBefore(std::nullopt);
            return true;
        }
        if (!number(a, s) || s < 0) {
            failure = "defend-before SECONDS|off, found " + a;
            return false;
        }
        b.defendBefore(s);
        return true;
    });
    // Unlike most battle commands this has no phase guard, so a script may give it before or after
    // start. A bare "riposte" means on.
    r.registerCommand("riposte", [&b](engine::ScriptRunner&, Args args, std::string& failure) {
        const std::string a = trimmed(args);
        if (a != "on" && a != "off" && !a.empty()) {
            failure = "riposte on|off, found " + a;
            return false;
        }
        b.riposte(a != "off");
        return true;
    });
    r.registerCommand("trigger", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "trigger")) return false;
        const auto w = words(args);
        // With no words there is no name to look up, so state stays empty, and the check below
        // reports that together with an unknown name.
        const auto state = w.empty() ? std::nullopt : skillTriggerStateByName(w[0]);
        double v = 0;
        if (!state || w.size() > 2 || (w.size() == 2 && !number(w[1], v))) {
            failure = "trigger STATE [VALUE] with a state's name, found " + args;
            return false;
        }
        // A missing value goes on as an empty optional and not as 0, so the battle can tell
        // "trigger STATE" from "trigger STATE 0".
        b.trigger(*state, w.size() == 2 ? std::optional<double>(v) : std::nullopt);
        return true;
    });
    r.registerCommand("run-until", [&b, started](engine::ScriptRunner&, Args args, std::string& failure) {
        if (!started(failure, "run-until")) return false;
        const std::string a = trimmed(args);
        // Only the first space splits, so the text may hold spaces: "5 dies 1001" waits up to 5
        // seconds for "dies 1001". Trimming first keeps leading blanks from making the number
        // empty and ensures that something follows the space.
        const auto sp = a.find(' ');
        double s = 0;
        if (sp == std::string::npos || !number(a.substr(0, sp), s)) {
            failure = "run-until SECONDS TEXT, found " + a;
            return false;
        }
        const std::string text = trimmed(a.substr(sp + 1));
        // The battle is advanced inside this call, so on failure the message can give the time it
        // had reached.
        if (!b.runUntil(s, text)) {
            failure = "an event '" + text + "' within " + a.substr(0, sp) + " s, none by " + std::to_string(b.time()) +
                      " s";
            return false;
        }
        return true;
    });
    r.registerCommand("expect-event", [&b](engine::ScriptRunner&, Args args, std::string& failure) {
        const std::string text = trimmed(args);
        // One logged match is enough, however many there are; expect-count is the command for an
        // exact number. Neither this nor expect-no-event advances the battle, so they judge the
        // log as it stands.
        if (b.count(text) == 0) {
            failure = "an event '" + text + "', none logged";
            return false;
        }
        return true;
    });
    r.registerCommand("expect-no-event", [&b](engine::ScriptRunner&, Args args, std::string& failure) {
        const std::string text = trimmed(args);
        if (const int n = b.count(text); n != 0) {
            failure = "no event '" + text + "', " + std::to_string(n) + " logged";
            return false;
        }
        return true;
    });
    r.registerCommand("expect-count", [&b](engine::ScriptRunner&, Args args, std::string& failure) {
        const std::string a = trimmed(args);
        const auto sp = a.find(' ');
        long long n = 0;
        // The count comes first and the rest of the line is the text, split as in run-until.
        // "expect-count 0 TEXT" is valid and then checks the same thing as expect-no-event.
        if (sp == std::string::npos || !whole(a.substr(0, sp), n)) {
            failure = "expect-count N TEXT, found " + a;
            return false;
        }
        const std::string text = trimmed(a.substr(sp + 1));
        if (const int c = b.count(text); c != n) {
            failure = std::to_string(n) + " events '" + text + "', " + std::to_string(c) + " logged";
            return false;
        }
        return true;
    });
    r.registerCommand("events", [&b](engine::ScriptRunner&, Args args, std::string& failure) {
        const std::string path = trimmed(args);
        std::ofstream out(path);
        out << b.eventsText();
        // A stream that failed to open ignores the write and stays failed, so this one test covers
        // the opening as well.
        if (!out) {
            failure = "the event log written to " + path + ", it could not be written";
            return false;
        }
        return true;
    });
    r.registerCommand("hp-log", [&b, started](engine::ScriptRunner&, Args, std::string& failure) {
        if (!started(failure, "hp-log")) return false;
        b.hpLog();
        return true;
    });
}
} // namespace

// The command line and the script's readability are settled before any battle is built, so those
// errors leave with 2 and the runner's own status is left for what happens in the script.
int main(int argc, char** argv) {
    float fps = 60;
    bool window = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fps") {
            if (i + 1 >= argc) return usage();
            double f = 0;
            // Written as !(f > 0) so that NaN, which strtod accepts, is refused along with zero
            // and negatives; the upper limit also catches infinity.
            if (!number(argv[++i], f) || !(f > 0) || f > 10000) return usage();
            fps = float(f);
        } else if (a == "--window") {
            window = true;
        } else if (!a.empty() && a[0] == '-') {
            // This follows the known options, so anything else with a leading dash is an error
            // rather than a script name.
            return usage();
        } else if (script.empty()) {
            script = a;
        } else {
            // A second script name is refused instead of replacing the first.
            return usage();
        }
    }
    if (script.empty()) return usage();
    if (!std::ifstream(script)) {
        std::fprintf(stderr, "battle-script: cannot read %s\n", script.c_str());
        return 2;
    }
    // Declared before the runner so that it is destroyed after it, since the runner's handlers and
    // frame stepper refer to it.
    SkillBattle battle;
    battle.setFps(fps);
    // The HUD is on in headless runs too, so scripts that reach widgets by name do not depend on
    // --window.
    battle.setHud(true);
    if (window) {
        std::string reason;
        battle.backend = engine::SdlBackend::create({}, &reason);
        // A missing window is only a warning: the backend stays null and the script still runs.
        if (!battle.backend) std::fprintf(stderr, "battle-script: no window (%s); running headless\n", reason.c_str());
    }
    // The runner's step is the inverse of the rate given to setFps, about 0.0167 s at 60. Both
    // must come from the same fps, or the runner's waits and the battle's clock would drift apart.
    engine::ScriptRunner runner(engine::Director::getInstance(), 1.0f / fps);
    runner.setOutput([](std::string_view line) { std::cerr << line << '\n'; });
    // The runner's step length is ignored because the battle advances by its own frame, at the
    // rate set above.
    runner.setFrameStepper([&battle](float) {
        battle.frame();
        return true;
    });
    // Must come before runFile, which looks up the battle's commands as it meets them.
    registerCommands(runner, battle);
    runner.runFile(script);
    return runner.exitStatus();
}
