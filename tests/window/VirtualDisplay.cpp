#include "VirtualDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');) {
        fs::path cand = fs::path(d) / "Xvfb";
        if (!d.empty() && access(cand.c_str(), X_OK) == 0) return cand.string();
    }
    return {};
}

} // namespace

VirtualDisplay::Result VirtualDisplay::start(std::string* why) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return Result::Ready;
    std::string xvfb = findXvfb();
    if (xvfb.empty()) {
        *why = "Xvfb is not installed";
        return Result::NoXvfb;
    }
    // Suites run in parallel: start from a number that depends on the process and
    // move on when another run took the display first.
    int first = 100 + int(getpid() % 400);
    for (int attempt = 0; attempt < 40; ++attempt) {
        int n = first + attempt;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::error_code ec;
        if (fs::exists(socket, ec) || fs::exists(lock, ec)) continue;

        std::string display = ":" + std::to_string(n);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {xvfb.data(),
                        display.data(),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("1280x1024x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        pid_t pid = -1;
        int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            *why = "cannot start Xvfb";
            return Result::Failed;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true; // most likely lost the race for this display number
                break;
            }
            if (fs::exists(socket, ec)) {
                pid_ = pid;
                setenv("DISPLAY", display.c_str(), 1);
                return Result::Ready;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            *why = "Xvfb did not open its socket in time";
            return Result::Failed;
        }
    }
    *why = "no free display number for Xvfb";
    return Result::Failed;
}

void VirtualDisplay::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    unsetenv("DISPLAY");
}
