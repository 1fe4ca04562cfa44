/*
 * Makes sure the process has an X display, starting an Xvfb server when the environment names
 * none. The start looks for the program on PATH, spawns it with a pipe on which it reports its
 * display number, waits for that number and puts it in DISPLAY, where SDL finds it. The outcome
 * and its reason are stored for later callers. Stopping ends only a server spawned here, since the
 * process id is set just on that path.
 */
#include "VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    // The first executable match wins. Empty PATH entries are skipped, and no match gives an empty
    // string.
    for (std::string d; std::getline(dirs, d, ':');) {
        fs::path cand = fs::path(d) / "Xvfb";
        if (!d.empty() && access(cand.c_str(), X_OK) == 0) return cand.string();
    }
    return {};
}

// The last lines Xvfb wrote, for a failure message.
std::string tailOf(const std::string& path) {
    std::ifstream in(path);
    std::string line, tail;
    int kept = 0;
    // A ring of the last five lines, with kept counting all lines read. After seven lines, slots 0
    // and 1 hold the sixth and seventh, and the loop below reads slots 2, 3, 4, 0, 1 to get them
    // in order.
    std::string lines[5];
    while (std::getline(in, line))
        lines[kept++ % 5] = line;
    for (int i = kept > 5 ? kept - 5 : 0; i < kept; ++i)
        tail += (tail.empty() ? "" : " | ") + lines[i % 5];
    return tail.empty() ? "(it wrote nothing)" : tail;
}

} // namespace

VirtualDisplay& VirtualDisplay::shared() {
    // Never destroyed before the process ends: its destructor stops Xvfb at exit.
    static VirtualDisplay display;
    // A failed start also sets the flag, so it is not tried again for each test.
    if (!display.started_) display.start(&display.why_);
    return display;
}

VirtualDisplay::Result VirtualDisplay::start(std::string* why) {
    started_ = true;
    // The pointer may be why_ itself, as when shared() calls: the member is set from a copy first,
    // then the same text is moved into it.
    auto finish = [&](Result r, std::string reason) {
        result_ = r;
        why_ = reason;
        if (why) *why = std::move(reason);
        return r;
    };
    // An empty DISPLAY counts as unset. With an existing display pid_ stays -1, so stop() leaves
    // that server and the variable alone.
    if (const char* d = std::getenv("DISPLAY"); d && *d) return finish(Result::Ready, "");
    std::string xvfb = findXvfb();
    if (xvfb.empty()) return finish(Result::NoXvfb, "Xvfb is not installed");

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return finish(Result::Failed, "cannot make a pipe for Xvfb");
    // Kept clear of the descriptor Xvfb is given, so that the child's dup2 is a real copy.
    for (int& fd : fds) {
        // Gives the lowest free descriptor from 10 up. Had the pipe been on 3 already, a dup2 onto
        // itself could leave close-on-exec set and Xvfb would find the descriptor closed.
        const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        if (high >= 0) {
            close(fd);
            fd = high;
        }
    }
    // Xvfb writes its display number to descriptor 3 once it takes connections.
    constexpr int kReadyFd = 3;
    const std::string log = (fs::temp_directory_path() / ("velmora-xvfb-" + std::to_string(getpid()) + ".log")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReadyFd);
    std::string readyFd = std::to_string(kReadyFd);
    char* argv[] = {xvfb.data(),
                    const_cast<char*>("-displayfd"),
                    readyFd.data(),
                    const_cast<char*>("-screen"),
                    const_cast<char*>("0"),
                    const_cast<char*>("1280x1024x24"),
                    const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),
                    nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read below would never see the end of the
    // pipe if Xvfb exits.
    close(fds[1]);
    // posix_spawn returns its error code and does not report it through errno.
    if (rc != 0) {
        close(fds[0]);
        return finish(Result::Failed, "cannot start Xvfb: " + std::string(strerror(rc)));
    }

    // Read the number; the pipe ends early only when Xvfb exits.
    std::string number;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kReadySeconds);
    // The number may arrive in pieces, so reading goes on until a newline. Polling in slices of
    // 200 ms lets the deadline be checked while nothing arrives.
    while (!ended && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        const int n = poll(&p, 1, 200);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0)
            number.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            ended = true;
    }
    close(fds[0]);

    const size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        int status = 0;
        // A child that has already exited is reaped by this call; one still running is killed and
        // then reaped, so neither stays a zombie.
        const bool exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        const std::string said = tailOf(log);
        std::remove(log.c_str());
        return finish(Result::Failed, exited ? "Xvfb exited before it was ready: " + said
                                             : "Xvfb did not report ready within " + std::to_string(kReadySeconds) +
                                                   " s: " + said);
    }
    // Xvfb still has the log open and may go on writing; on Unix just the name disappears.
    std::remove(log.c_str());
    pid_ = pid;
    const std::string display = ":" + number.substr(0, end);
    setenv("DISPLAY", display.c_str(), 1);
    return finish(Result::Ready, "");
}

void VirtualDisplay::stop() {
    // Also guards the kill: a pid of -1 would signal every process this one may signal. Setting
    // pid_ back to -1 makes a second call, such as the destructor's, do nothing.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    unsetenv("DISPLAY");
}
