// velmora-devserver: the local game server beside a client on this machine.
#include "devserver/DevServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

// These replace the zeros of DevServerOptions, which would mean any free port; `--port 0` brings
// that choice back.
constexpr int kDefaultGamePort = 8080; // the client's default game server setting
constexpr int kDefaultDirectoryPort = 8888;

// Goes to stdout when help was asked for and to stderr after a mistake. The two %d and the %s are
// filled in the order of the trailing arguments, so a new default has to keep its place in both.
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: velmora-devserver [--port P] [--directory-port P] [--host H] [--state FILE] [--res DIR]\n"
                 "  --port P            game server port (default %d, 0 = any free port)\n"
                 "  --directory-port P  directory (server list) port (default %d, 0 = any free port)\n"
                 "  --host H            address to listen on (default 127.0.0.1)\n"
                 "  --state FILE        keep accounts and player state in FILE\n"
                 "  --res DIR           the game's data directory (default %s)\n"
                 "  --new-player-guide G  the tutorial progress a new player starts with (nine 0/1, default 000000000)\n"
                 "  --fault W:CODE[:N]  refuse the word W once with CODE, after N normal answers (default 0);\n"
                 "                      may be given more than once\n"
                 "  --bailong-every N   every N-th won normal battle grants a dragon-boss encounter (default 3, 0 = never)\n"
                 "  --now SECONDS       the server clock stands at SECONDS since the epoch (default: the real time)\n",
                 kDefaultGamePort, kDefaultDirectoryPort, VELMORA_DEVSERVER_RES);
}

// A refusal scripted from the command line: the word, the code, and how many normal answers come first.
struct CommandLineFault {
    std::string word;
    int code = 0;
    int after = 0;
};

// Accepts a decimal number that fills the whole text and lies within lo..hi; otherwise `out` keeps
// its value. The bounds must fit an int because of the cast. A number too large for long comes
// back as the largest long and fails the range test.
bool parseWhole(const std::string& text, long lo, long hi, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol returns 0 for it and leaves `end` on the terminator,
    // which would pass as a valid 0.
    if (text.empty() || *end != '\0' || value < lo || value > hi) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits WORD:CODE[:AFTER]. "W:4004:2" has colons at 1 and 6, giving word W, code 4004 and after
// 2; "W:4004" leaves after at 0. An empty word, a trailing colon or a fourth part is refused.
// `fault` may be half filled on false.
bool parseFault(const std::string& text, CommandLineFault& fault) {
    const std::size_t first = text.find(':');
    if (first == std::string::npos || first == 0) return false;
    fault.word = text.substr(0, first);
    const std::size_t second = text.find(':', first + 1);
    const std::string code =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!parseWhole(code, 0, 1000000, fault.code)) return false;
    fault.after = 0;
    return second == std::string::npos || parseWhole(text.substr(second + 1), 0, 1000000, fault.after);
}

// Port 0 passes, as the request for any free port. `end == text` catches text without digits, the
// empty string included.
bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.gamePort = kDefaultGamePort;
    options.directoryPort = kDefaultDirectoryPort;
    // Nobody reads the request log of the program: keeping it would only grow it.
    options.recordRequests = false;
    std::vector<CommandLineFault> faults;
    // Optional, so that `--now 0`, a clock standing at the epoch, differs from no option at all.
    std::optional<long long> now;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        // Every option but help takes a value, so this is tested before the name is looked at; an
        // unknown option in last place is therefore reported as lacking a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "velmora-devserver: %s needs a value\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        // Steps over the value, whatever it looks like: in `--port --host` the second word is read
        // as the port and refused.
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--port")
            ok = parsePort(value, options.gamePort);
        else if (arg == "--directory-port")
            ok = parsePort(value, options.directoryPort);
        else if (arg == "--host")
            options.host = value;
        else if (arg == "--state")
            options.stateFile = value;
        else if (arg == "--res")
            options.resDir = value;
        else if (arg == "--new-player-guide") {
            options.newPlayerGuide = value;
            ok = options.newPlayerGuide.size() == 9 &&
                 options.newPlayerGuide.find_first_not_of("01") == std::string::npos;
        }
        else if (arg == "--bailong-every") {
            char* end = nullptr;
            const long n = std::strtol(value, &end, 10);
            ok = end != value && *end == '\0' && n >= 0 && n <= 1000000;
            // Stored before `ok` is looked at; a refused number doesn't reach the server, since
            // the test below returns first.
            options.bailongEvery = int(n);
        }
        else if (arg == "--now") {
            char* end = nullptr;
            // strtoll sets errno on overflow but doesn't clear it on success. Overflow returns the
            // largest value, which passes the other tests, so errno alone reveals it.
            errno = 0;
            const long long seconds = std::strtoll(value, &end, 10);
            ok = end != value && *end == '\0' && errno == 0 && seconds >= 0;
            now = seconds;
        }
        else if (arg == "--fault") {
            CommandLineFault fault;
            if (!parseFault(value, fault)) {
                std::fprintf(stderr, "velmora-devserver: bad fault %s (WORD:CODE[:AFTER])\n", value);
                return 2;
            }
            faults.push_back(fault);
        } else {
            std::fprintf(stderr, "velmora-devserver: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "velmora-devserver: bad value %s for %s\n", value, arg.c_str());
            return 2;
        }
    }

    // Every thread started from here on inherits the mask, so the signals
    // arrive only at the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that arrives during start-up stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    // The clock and the faults are set before start(), so the first request already meets them.
    if (now) server.clock().set(*now);
    for (const CommandLineFault& fault : faults) {
        // A delay of nothing answers as usual; it holds the refusal's place in the word's queue.
        if (fault.after > 0) server.scriptFault(fault.word, devserver::Fault::delay(0), fault.after);
        // The count of 1 matters, because the default is kForever. With after = 2, two requests
        // are answered and the third is refused; a further fault for the same word queues behind
        // that.
        server.scriptFault(fault.word, devserver::Fault::refuse(fault.code), 1);
    }
    devserver::DevServer::Ports ports;
    try {
        ports = server.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-devserver: %s\n", e.what());
        return 1;
    }
    // Prints the ports actually bound, which differ from the options when 0 was asked for.
    std::printf("velmora-devserver host=%s game-port=%d directory-port=%d\n", options.host.c_str(), ports.game,
                ports.directory);
    // Output to a pipe is buffered in blocks, and the program now sleeps until a signal; without
    // the flush a waiting parent process would not see the ports.
    std::fflush(stdout);

    int received = 0;
    // The main thread rests here while the server's background threads answer requests.
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "velmora-devserver: %s, stopping\n", strsignal(received));
    server.stop();
    return 0;
}
