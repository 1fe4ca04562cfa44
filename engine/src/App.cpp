/*
 * Parses the command line and runs the game from start-up to shutdown. runApp() picks a window or
 * headless mode, installs the matching audio and clock, and starts the first scene. It then either
 * hands its step function to a script runner or calls it in a plain loop. Headless mode is also
 * the fallback when no window can be made. Order matters: the frame clock is in place before the
 * first scene is built, and is replaced only after the director is reset.
 */
#include "engine/App.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/DeveloperMode.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"
#include "engine/SdlBackend.h"

namespace engine {

std::string appUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--dev] [--frames N] [--fps F] [--script FILE]\n"
           "  --headless     no window, no audio device\n"
           "  --dev          developer mode: placeholders named (also VELMORA_DEV=1)\n"
           "  --frames N     stop after N frames\n"
           "  --fps F        frames a second of game time (default 60)\n"
           "  --script FILE  play the commands of FILE; the exit status is the script's verdict";
}

std::optional<AppOptions> parseAppArgs(int argc, char** argv, std::string* error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseAppArgs(args, error);
}

std::optional<AppOptions> parseAppArgs(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](std::string why) -> std::optional<AppOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop will not read it as an option. Whatever follows is
        // taken: in "--script --dev", "--dev" is the file name. Null when the option comes last.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.developer = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value();
            char* end = nullptr;
            // strtol() sets errno on overflow but does not clear it, so an old error would reject
            // a good number.
            errno = 0;
            long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
            // The test for a missing value comes first because end is still null then. "12x"
            // leaves end at the x and fails; an empty string would leave end at the terminator,
            // hence its own test.
            if (!v || v->empty() || *end != '\0' || errno != 0 || n < 0)
                return fail("--frames needs a whole number >= 0" + (v ? ", not '" + *v + "'" : std::string()));
            o.frames = n;
        } else if (a == "--fps") {
            const std::string* v = value();
            char* end = nullptr;
            errno = 0;
            double f = v ? std::strtod(v->c_str(), &end) : 0;
            // strtod() accepts "nan" and "inf"; NaN makes both range comparisons false, so
            // isfinite() has to stop it.
            if (!v || v->empty() || *end != '\0' || errno != 0 || !std::isfinite(f) || f <= 0 || f > 1000)
                return fail("--fps needs a number in (0, 1000]" + (v ? ", not '" + *v + "'" : std::string()));
            o.fps = f;
        } else if (a == "--script") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--script needs a file");
            o.script = *v;
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    return o;
}

int runApp(const AppOptions& options, const AppHooks& hooks) {
    const char* dev = std::getenv("VELMORA_DEV");
    // The variable must be exactly "1"; with "true" or "01" the command-line option alone decides.
    setDeveloperMode(options.developer || (dev && std::string(dev) == "1"));
    Director& director = Director::getInstance();
    std::shared_ptr<Backend> backend;
    if (!options.headless) {
        std::string reason;
        backend = SdlBackend::create({}, &reason);
        if (!backend) logInfo("velmora: no window (%s); running headless", reason.c_str());
    }
    const bool windowed = backend != nullptr;
    if (backend) director.setBackend(backend);
    // Sound is heard only with a window; headless runs keep the recording back end.
    if (windowed) AudioEngine::getInstance().setBackend(std::make_unique<SdlMixerAudioBackend>());
    backend.reset(); // the director holds it; reset() below lets it go

    const float dt = float(1.0 / options.fps);
    // Headless frames run as fast as they can, so the wall clock follows the frames there: a script's
    // "wait 60" is a minute for every timer of the game, however long it takes.
    std::shared_ptr<FakeClock> frameClock;
    if (!windowed) {
        frameClock = std::make_shared<FakeClock>(SystemClock().wallTime());
        installClock(frameClock);
    }
    if (hooks.firstScene)
        if (ScenePtr s = hooks.firstScene()) director.runWithScene(s);

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.fps));
    auto deadline = Clock::now();
    long framesRun = 0;
    // One frame; false when the run must stop.
    auto step = [&](float delta) {
        // A negative limit means no limit. Testing before the frame makes a limit of 0 run none.
        if (options.frames >= 0 && framesRun >= options.frames) return false;
        // Advanced first, so code in this frame already sees its new time.
        if (frameClock) frameClock->advance(delta);
        director.mainLoop(delta);
        ++framesRun;
        if (windowed) {
            // Counting from the previous deadline, not from now, keeps sleep overruns from adding
            // up. At 50 fps the period is 20 ms: up to 80 ms of lag is made up by frames without
            // sleep, and beyond that the schedule restarts.
            deadline += period;
            auto now = Clock::now();
            if (deadline > now)
                std::this_thread::sleep_until(deadline);
            else if (now - deadline > period * 4)
                deadline = now; // fell far behind (a breakpoint, a stall): do not race to catch up
        }
        return !director.shouldQuit() && !(options.frames >= 0 && framesRun >= options.frames);
    };

    int status = 0;
    if (!options.script.empty()) {
        ScriptRunner runner(director, dt);
        runner.setFrameStepper(step);
        if (hooks.prepareScript) hooks.prepareScript(runner);
        runner.runFile(options.script);
        status = runner.exitStatus();
    } else {
        while (step(dt)) {
        }
    }
    // The mixer closes its device before the window takes SDL down.
    if (windowed) AudioEngine::getInstance().setBackend(nullptr);
    director.reset(); // drops the scene first, then the window
    if (frameClock) installClock(nullptr);
    return status;
}

} // namespace engine
