#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils f;
    return f;
}
void FileUtils::addSearchPath(std::string p) { paths_.push_back(std::move(p)); }
void FileUtils::setSearchPaths(std::vector<std::string> p) { paths_ = std::move(p); }
void FileUtils::setRootDir(std::string d) { root_ = std::move(d); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    fs::path direct = fs::path(name).is_absolute() || root_.empty() ? fs::path(name) : fs::path(root_) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    for (auto& p : paths_) {
        fs::path base = fs::path(p).is_absolute() || root_.empty() ? fs::path(p) : fs::path(root_) / p;
        fs::path cand = base / name;
        if (fs::is_regular_file(cand, ec)) return cand.string();
    }
    return {};
}
bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
std::string FileUtils::getWritablePath() const {
    if (!writable_.empty()) return writable_;
    const char* v = std::getenv("VELMORA_DATA_DIR");
    return v ? std::string(v) + "/" : std::string("/tmp/velmora/");
}

} // namespace engine
