#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Interim: replaced by the services branch.
class FileUtils {
public:
    static FileUtils& getInstance();
    void addSearchPath(std::string path);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return paths_; }
    void setRootDir(std::string dir);
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::string getWritablePath() const;
    void setWritablePathForTests(std::string p) { writable_ = std::move(p); }
    void purgeCachedEntries() {}

private:
    std::vector<std::string> paths_;
    std::string root_;
    std::string writable_;
};

} // namespace engine
