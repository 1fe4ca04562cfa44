/*
 * Turns resource names into paths of existing files, reads those files, and picks the writable
 * directory. A relative name is tried under each search path in order and then against the root,
 * and the first existing file wins. Hits are cached by name, and changing the search paths, root
 * or resource tree clears the cache. Misses are not cached, so a file that appears later is found;
 * a cached path is not checked again until the cache is purged.
 */
#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// Anything but a directory counts as a file here, and stat follows symbolic links.
bool isExistingFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// An unset variable and an empty one both give an empty string, so callers treat them alike.
std::string nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Falls back on the user database when HOME is unset or empty; an empty result means that neither
// source knew a directory.
std::string homeDir() {
    std::string home = nonEmptyEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

bool makeDirs(const std::string& path) {
    // Walk the components so that every missing parent is made as well.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (part.empty() || part == "/") continue;
        // For "/a/b/" this makes "/a", then "/a/b", then tries "/a/b/", which EEXIST lets pass.
        // EEXIST also covers a plain file of that name, hence the directory check at the end.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::addSearchPath(std::string path) {
    // A path already listed keeps its place, so adding it again does not change its priority.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) return;
    searchPaths_.push_back(std::move(path));
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return searchPaths_;
}

void FileUtils::setRootDir(std::string dir) {
    rootDir_ = std::move(dir);
    purgeCachedEntries();
}

const std::string& FileUtils::getRootDir() const {
    return rootDir_;
}

void FileUtils::setResourceTree(std::string dir) {
    resourceTree_ = std::move(dir);
    purgeCachedEntries();
}

std::string FileUtils::resolveAgainstRoot(const std::string& path) const {
    if (isAbsolute(path)) return path;
    // With a tree set, "res/img/a.png" becomes "img/a.png" under the tree, while "resource/a.png"
    // does not match. A bare "res" has length 3, so the min keeps substr from throwing and leaves
    // an empty remainder.
    if (!resourceTree_.empty() && (path == "res" || path.rfind("res/", 0) == 0))
        return joinPath(resourceTree_, path.substr(std::min<size_t>(path.size(), 4)));
    return joinPath(rootDir_, path);
}

std::string FileUtils::lookUp(const std::string& name) const {
    if (isAbsolute(name)) return isExistingFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        std::string candidate = joinPath(resolveAgainstRoot(dir), name);
        if (isExistingFile(candidate)) return candidate;
    }
    std::string candidate = resolveAgainstRoot(name);
    return isExistingFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string path = lookUp(name);
    if (!path.empty()) cache_.emplace(name, path);
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets failbit on out, not badbit on in, so it yields an empty string and not
    // nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// The first source that gives a path wins: the override, VELMORA_DATA_DIR, XDG_DATA_HOME, then the
// home directory. With no home the path is relative to the working directory. Nothing is
// remembered, so each call looks again and creates the directory if needed.
std::string FileUtils::getWritablePath() const {
    std::string path = writableOverride_;
    if (path.empty()) path = nonEmptyEnv("VELMORA_DATA_DIR");
    if (path.empty()) {
        // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
        std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
        if (isAbsolute(xdg)) path = joinPath(xdg, "velmora");
    }
    if (path.empty()) {
        std::string home = homeDir();
        path = home.empty() ? std::string("velmora-data") : joinPath(home, ".local/share/velmora");
    }
    path = withTrailingSlash(std::move(path));
    // A failure is logged and the path is returned all the same, so the result does not tell
    // callers whether the directory exists.
    if (!makeDirs(path)) logInfo("FileUtils: cannot create the writable path %s", path.c_str());
    return path;
}

void FileUtils::setWritablePathForTests(std::string path) {
    writableOverride_ = std::move(path);
}

void FileUtils::purgeCachedEntries() {
    cache_.clear();
}

} // namespace engine
