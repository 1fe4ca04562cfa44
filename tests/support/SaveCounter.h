#pragma once
// Counts the times the settings file is replaced: every save renames a finished
// temporary file over it, so each rename onto the file's name is one write.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/UserDefault.h"

namespace testsupport {

class SaveCounter {
public:
    explicit SaveCounter(const std::filesystem::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SaveCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The writes since the counter was made.
    int saves() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len > 0 && std::string(e->name) == engine::UserDefault::kFileName) ++saves_;
                p += sizeof(inotify_event) + e->len;
            }
        return saves_;
    }

private:
    int fd_;
    int saves_ = 0;
};

} // namespace testsupport
