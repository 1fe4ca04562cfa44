// check-data [RES_DIR]: reads every data file under res/ the way the game does
// and prints one line per problem; the exit status is 1 when there is any.
//
// Each kind of data has a checker below; a new kind adds one to kCheckers.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/RecordsCheck.h"
#include "engine/FileUtils.h"
#include "engine/ui/LayoutReader.h"

namespace fs = std::filesystem;

namespace {

using Problems = std::vector<std::string>;

struct Checker {
    const char* what;
    // Adds a line per problem; returns how many files it read.
    size_t (*run)(const fs::path& res, Problems& problems);
};

// Files under res whose path (relative, '/'-separated) passes the filter, sorted.
template <class Filter> std::vector<std::string> filesUnder(const fs::path& res, Filter keep) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(res, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), res, ec).generic_string();
        if (keep(rel)) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Layouts: res/ui/**/*.json and any *.layout.json; each must load with no problem.
size_t checkLayouts(const fs::path& res, Problems& problems) {
    auto files = filesUnder(res, [](const std::string& rel) {
        return (rel.rfind("ui/", 0) == 0 && endsWith(rel, ".json")) || endsWith(rel, ".layout.json");
    });
    for (auto& rel : files) {
        std::ifstream in(res / rel, std::ios::binary);
        if (!in) {
            problems.push_back(rel + ": cannot read");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto result = engine::ui::LayoutReader::read(text.str(), engine::ui::LayoutFormat::Text, rel);
        problems.insert(problems.end(), result.errors.begin(), result.errors.end());
    }
    return files.size();
}

// The game's record tables, read through the game's own configuration access.
size_t checkRecords(const fs::path& res, Problems& problems) {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(res.parent_path().string());
    fu.setSearchPaths({res.filename().string(), (res.filename() / "json").string()});
    auto found = checkRecordTables();
    problems.insert(problems.end(), found.begin(), found.end());
    return filesUnder(res, [](const std::string& rel) { return rel.rfind("json/", 0) == 0 && endsWith(rel, ".json"); })
        .size();
}

const Checker kCheckers[] = {
    {"layouts", checkLayouts},
    {"configuration tables", checkRecords},
};

} // namespace

int main(int argc, char** argv) {
    const fs::path res = argc > 1 ? fs::path(argv[1]) : fs::path(VELMORA_RES_ROOT) / "res";
    std::error_code ec;
    if (!fs::is_directory(res, ec)) {
        std::printf("%s: not a directory\n", res.string().c_str());
        return 1;
    }
    Problems problems;
    std::string summary;
    for (const Checker& c : kCheckers) {
        size_t n = c.run(res, problems);
        summary += (summary.empty() ? "" : ", ") + std::to_string(n) + " " + c.what;
    }
    for (auto& p : problems)
        std::printf("%s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("check-data: %s: no problems\n", summary.c_str());
    return 0;
}
