/*
 * Reads, replaces and sets aside files through POSIX calls; a failure returns false with the errno
 * text in `error`. Replacement writes, flushes and renames a temporary file, in that order. The
 * temporary name depends on the path alone, so writes to one path must not overlap.
 */
#include "StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace devserver {
namespace {

std::string lastError() {
    return std::strerror(errno);
}

// "a/b" gives "a", "/b" gives "/", and a bare name gives the current directory.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

bool readFile(const std::string& path, std::string& text, std::string& error) {
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = lastError();
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's text alone; a
    // failed read can leave part of the file in it.
    text.clear();
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = lastError();
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "open " + temp + ": " + lastError();
        return false;
    }
    std::size_t written = 0;
    // One call may take fewer bytes than offered: if 4 of 10 are taken, the next call sends 6 from
    // offset 4.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close and unlink, since either may change errno.
            error = "write " + temp + ": " + lastError();
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The flush must precede the rename, or a crash could leave the final name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        error = "fsync " + temp + ": " + lastError();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "rename " + temp + ": " + lastError();
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the directory.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place here, so trouble with the directory does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
    using namespace std::chrono;
    const auto seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    const std::string base = path + ".bad-" + std::to_string(seconds);
    movedTo = base;
    // rename replaces an existing target, so a free name is sought first: the base, then base-1,
    // base-2 and so on.
    for (int n = 1; exists(movedTo); ++n)
        movedTo = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), movedTo.c_str()) != 0) {
        error = lastError();
        return false;
    }
    return true;
}

} // namespace devserver
