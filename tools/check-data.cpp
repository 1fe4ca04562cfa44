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

#include "GameMain.h"
#include "data/ConfigTablesCheck.h"
#include "data/EnemyDataCheck.h"
#include "data/GeneratedFilesCheck.h"
#include "data/GuideDataCheck.h"
#include "data/NamedFilesCheck.h"
#include "data/PlayerDataCheck.h"
#include "data/RecordsCheck.h"
#include "data/ScreenLayoutsCheck.h"
#include "data/SoundDataCheck.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/anim/AnimationData.h"
#include "engine/ui/LayoutReader.h"

namespace fs = std::filesystem;

namespace {

using Problems = std::vector<std::string>;

// Printed, not counted: what is not there yet but is read safely.
Problems notes;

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

// The layouts found by bare name through the "res/pavoui/" search path: the .ExportJson files
// directly in that folder (its subfolders hold animations, but for the dragon battle's).
bool isPavoLayout(const std::string& rel) {
    return rel.rfind("pavoui/", 0) == 0 && rel.find('/', 7) == std::string::npos && endsWith(rel, ".ExportJson");
}

// Layouts: res/ui/**/*.json, any *.layout.json and the pause menu's; each must load with no problem.
size_t checkLayouts(const fs::path& res, Problems& problems) {
    auto files = filesUnder(res, [](const std::string& rel) {
        return (rel.rfind("ui/", 0) == 0 && endsWith(rel, ".json")) || endsWith(rel, ".layout.json") ||
               isPavoLayout(rel) || (rel.rfind("pavoui/bailong/", 0) == 0 && endsWith(rel, ".ExportJson"));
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
    auto found = checkRecordTables();
    problems.insert(problems.end(), found.begin(), found.end());
    auto enemy = checkEnemyTables();
    problems.insert(problems.end(), enemy.begin(), enemy.end());
    auto player = checkPlayerDataTables();
    problems.insert(problems.end(), player.begin(), player.end());
    auto named = checkNamedFiles();
    problems.insert(problems.end(), named.begin(), named.end());
    return filesUnder(res, [](const std::string& rel) { return rel.rfind("json/", 0) == 0 && endsWith(rel, ".json"); })
        .size();
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Animation descriptors: every *.skel.json, *.arm.json and *.ExportJson outside the layouts
// (res/ui and the top of res/pavoui hold layouts of that suffix too), and any other .json
// outside the layouts and the tables whose root is a descriptor's ("animations" or "movements").
size_t checkAnimationDescriptors(const fs::path& res, Problems& problems) {
    auto files = filesUnder(res, [&](const std::string& rel) {
        if (rel.rfind("ui/", 0) == 0 || rel.rfind("pavoui/bailong/", 0) == 0 || isPavoLayout(rel)) return false;
        if (endsWith(rel, ".skel.json") || endsWith(rel, ".arm.json") || endsWith(rel, ".ExportJson")) return true;
        if (!endsWith(rel, ".json") || rel.rfind("json/", 0) == 0 || endsWith(rel, ".layout.json")) return false;
        auto root = engine::parseJson(readAll(res / rel));
        return root && root->is_object() && (root->contains("animations") || root->contains("movements"));
    });
    for (auto& rel : files) {
        for (auto& e : engine::anim::validateDescriptorFile((res / rel).string())) {
            // The validator names the file by the path it was given; report it under res like the rest.
            std::string full = (res / rel).string();
            problems.push_back(e.rfind(full, 0) == 0 ? rel + e.substr(full.size()) : e);
        }
    }
    return files.size();
}

// Generated pictures and sounds against their manifests.
size_t checkGenerated(const fs::path& res, Problems& problems) {
    GeneratedFilesReport report = checkGeneratedFiles(res.string());
    problems.insert(problems.end(), report.problems.begin(), report.problems.end());
    return report.filesChecked;
}

size_t checkConfigurationTables(const fs::path& res, Problems& problems) {
    ConfigCheckReport report = checkConfigTables(res.string());
    problems.insert(problems.end(), report.problems.begin(), report.problems.end());
    notes.insert(notes.end(), report.notes.begin(), report.notes.end());
    return report.filesRead;
}

// The widgets the hero screens and the inventory find by name, and the summon's animation.
size_t checkHeroScreens(const fs::path& res, Problems& problems) {
    auto found = checkScreenLayouts(res.string());
    problems.insert(problems.end(), found.begin(), found.end());
    return screenLayoutFileCount();
}

// The guide table against the tutorial machine and the layouts it points into.
size_t checkGuideData(const fs::path& res, Problems& problems) {
    auto found = checkGuideTable(res.string());
    problems.insert(problems.end(), found.begin(), found.end());
    return 1;
}

// Sounds: every one a table or the code names has its file, and each generated file is current.
size_t checkSoundFiles(const fs::path& res, Problems& problems) {
    SoundCheckReport report = checkSounds(res.string());
    problems.insert(problems.end(), report.problems.begin(), report.problems.end());
    return report.named;
}

const Checker kCheckers[] = {
    {"layouts", checkLayouts},
    {"animation descriptors", checkAnimationDescriptors},
    {"configuration and data files", checkConfigurationTables},
    {"record tables and the files they name", checkRecords},
    {"generated files", checkGenerated},
    {"hero screen files", checkHeroScreens},
    {"named sounds", checkSoundFiles},
    {"guide table", checkGuideData},
};

} // namespace

int main(int argc, char** argv) {
    const fs::path res = argc > 1 ? fs::path(argv[1]) : fs::path(VELMORA_RES_ROOT) / "res";
    std::error_code ec;
    if (!fs::is_directory(res, ec)) {
        std::printf("%s: not a directory\n", res.string().c_str());
        return 1;
    }
    // The game's own search paths over this tree, whatever its folder is called, so that names
    // resolve exactly as they do in play.
    auto& files = engine::FileUtils::getInstance();
    fs::path tree = fs::absolute(res, ec).lexically_normal();
    if (!tree.has_filename()) tree = tree.parent_path(); // "res/" is the folder "res"
    files.setRootDir(tree.parent_path().string());
    files.setResourceTree(tree.string());
    files.setSearchPaths(gameSearchPaths());
    Problems problems;
    std::string summary;
    for (const Checker& c : kCheckers) {
        size_t n = c.run(res, problems);
        summary += (summary.empty() ? "" : ", ") + std::to_string(n) + " " + c.what;
    }
    for (auto& n : notes)
        std::printf("note: %s\n", n.c_str());
    for (auto& p : problems)
        std::printf("%s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("check-data: %s: no problems\n", summary.c_str());
    return 0;
}
