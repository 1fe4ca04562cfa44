#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds the game's files through an ordered list of search paths and knows the writable path.
// Used from the engine's one thread only.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths are kept exactly as given, in order: "res" and "res/" are two entries.
    // Adding a path already in the list (the same string) changes nothing.
    void addSearchPath(std::string path);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const;

    // Relative search paths and relative names resolve against the root; "" (the default) is the current dir.
    void setRootDir(std::string dir);
    const std::string& getRootDir() const;
    // A data tree that stands for "res": relative search paths and names whose first part is "res"
    // resolve into it, whatever its folder is called. "" (the default): "res" under the root.
    void setResourceTree(std::string dir);

    // The path to open for `name`, or "" when there is no such file (directories do not count).
    // An absolute name is returned as is when it exists. A relative name is tried in each search path in order,
    // then against the root; with the default root a name found there comes back unchanged.
    // Found names are cached (the game asks for the same names every frame); misses are not, so a file that
    // appears later is found. Changing the search paths or the root purges the cache.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file (bytes as they are), or nullopt when it is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // $VELMORA_DATA_DIR, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora; always ends with '/'.
    // Read from the environment on each call and created when missing.
    std::string getWritablePath() const;
    // Overrides the writable path; "" returns to the environment's choice.
    void setWritablePathForTests(std::string path);

    void purgeCachedEntries();

private:
    FileUtils() = default;
    std::string lookUp(const std::string& name) const;
    std::string resolveAgainstRoot(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::string rootDir_;
    std::string resourceTree_;
    std::string writableOverride_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

} // namespace engine
