/*
 * Keeps settings as one JSON object in memory, loaded from a file in the writable path on first
 * use and written back whole after a change. Getters look values up through find() and fall back
 * to the caller's default when the key is absent or the type does not fit. Setters compare with
 * the stored value first and skip the write when nothing differs. Saving swaps in a complete new
 * file, and a damaged file is renamed aside while loading.
 */
#include "engine/UserDefault.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Uses lstat so that a symbolic link whose target is gone still counts as a taken name.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps the trailing slash: "/a/b.json" gives "/a/", and "/b.json" gives "/" rather than an empty
// string.
std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write() may take only part of the data, so each round continues from what is already
        // done; an interrupted call is repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces `path` with `data` so that a crash at any point leaves either the old file or the new one:
// write a temp file beside it, flush it to disk, rename it over the old one, then flush the directory entry.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string* error) {
    // The temp file shares the target's directory because rename() cannot cross file systems.
    // mkstemp() fills in the X's in place.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        *error = std::string("cannot create a temp file: ") + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) *error = std::string("cannot write: ") + std::strerror(errno);
    // Must come before the rename; otherwise the new name could reach the disk ahead of its
    // contents, and a crash would leave a partial file.
    if (ok && ::fsync(fd) != 0) {
        *error = std::string("cannot sync: ") + std::strerror(errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but a close error is reported only when
    // nothing failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        *error = std::string("cannot close: ") + std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        *error = std::string("cannot rename: ") + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut; the data is safe either way.
    int dirFd = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool isSettable(const Json& v) {
    return v.is_string() || v.is_number() || v.is_boolean();
}

// Gives -1 when the file cannot be examined, which passes the size limit in load() and leaves the
// case to readFile().
long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::optional<std::string> readFile(const std::string& path, bool* missing) {
    *missing = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *missing = !exists(path);
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file sets the fail bit on out, not on in, so it yields an empty string rather than
    // nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// Moves a damaged file out of the way, keeping it for a person to look at.
void setAside(const std::string& path, const char* why) {
    const std::string base = path + ".corrupt-" + std::to_string(clock().wallSeconds());
    std::string target = base;
    // rename() would silently replace an earlier damaged copy from the same second, so "-1", "-2"
    // and so on are tried until a name is free.
    for (int n = 1; exists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) == 0) {
        logInfo("UserDefault: %s %s; moved it to %s and started from defaults", path.c_str(), why, target.c_str());
    } else {
        logInfo("UserDefault: %s %s and cannot be moved aside (%s); starting from defaults", path.c_str(), why,
                std::strerror(errno));
    }
}

} // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefault::load() {
    // Set before the early returns below, so a failed load is not repeated at each lookup. values_
    // becomes an empty object first because erasing by key throws on other JSON types.
    loaded_ = true;
    values_ = Json::object();
    path_ = FileUtils::getInstance().getWritablePath() + kFileName;
    removeStaleTemporaryFiles();
    // Checked before reading, so that a huge file is not pulled into memory.
    if (fileSize(path_) > kMaxFileBytes) {
        setAside(path_, "is far larger than any settings file");
        return;
    }
    bool missing = false;
    std::optional<std::string> text = readFile(path_, &missing);
    if (!text) {
        if (!missing) logInfo("UserDefault: cannot read %s; starting from defaults", path_.c_str());
        return;
    }
    std::optional<Json> parsed = parseJson(*text);
    if (!parsed || !parsed->is_object()) {
        setAside(path_, "is not a JSON object");
        return;
    }
    values_ = std::move(*parsed);
}

void UserDefault::removeStaleTemporaryFiles() {
    // This process has no save under way while it loads, so every temporary file is a leftover.
    std::string dir = dirOf(path_);
    // File names are appended straight to dir below, and dirOf() gives "." without a slash.
    if (dir == ".") dir = "./";
    const std::string prefix = std::string(kFileName) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    int removed = 0;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        if (::unlink((dir + name).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    if (removed > 0) logInfo("UserDefault: removed %d temporary file(s) of interrupted saves", removed);
}

void UserDefault::reload() {
    load();
}

// The pointer leads into values_, so use it before the next change or reload.
const Json* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
    const Json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
    const Json* v = find(key);
    if (!v) return def;
    // Tested first because is_number_integer() is also true for unsigned values. A stored
    // 3000000000 does not fit an int and gives def, as does a floating value such as 5.0.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : def;
    }
    if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return def;
        return static_cast<int>(i);
    }
    return def;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) {
    const Json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

// Accepts stored integers too, unlike getIntegerForKey(), which refuses floating values.
double UserDefault::getDoubleForKey(const std::string& key, double def) {
    const Json* v = find(key);
    return v && v->is_number() ? v->get<double>() : def;
}

void UserDefault::setValue(const std::string& key, Json value) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Same type and value: nothing to write. (Json's == treats 1 and 1.0 as equal, so compare types too.)
        if (it->type() == value.type() && *it == value) return;
        *it = std::move(value);
    } else {
        values_[key] = std::move(value);
    }
    save();
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setValue(key, value);
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setValue(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key) > 0) save();
}

// Merges the given keys into the stored ones with a single save at the end. Nulls, lists and
// nested objects are skipped, and keys not mentioned stay as they are.
void UserDefault::setValuesForKeys(const Json& values) {
    ensureLoaded();
    if (!values.is_object()) return;
    bool changed = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!isSettable(it.value())) continue;
        auto old = values_.find(it.key());
        if (old != values_.end() && old->type() == it.value().type() && *old == it.value()) continue;
        values_[it.key()] = it.value();
        changed = true;
    }
    if (changed) save();
}

// Writes even when nothing has changed since the last save.
void UserDefault::flush() {
    ensureLoaded();
    save();
}

// Needs path_ from load(), which is why the callers here run ensureLoaded() first. After a failure
// the values stay in memory and go out with the next save that succeeds.
bool UserDefault::save() {
    // Text that is not UTF-8 is written with replacement characters rather than throwing.
    std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (writeFileAtomically(path_, text, &error)) return true;
    logInfo("UserDefault: cannot save %s: %s", path_.c_str(), error.c_str());
    return false;
}

} // namespace engine
