// What the hero screens' benchmarks share: the sample game's heroes and goods multiplied to
// the sizes a long-played account reaches, written where the game looks first, and stand-ins for
// pictures the art has not brought yet so that every figure is that of a complete game.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameMain.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"

namespace bench_heroes {

namespace fs = std::filesystem;
using engine::Json;

// The ids of the copied heroes: clear of every id the tables ship (the playable 101..112 and the tutorial's).
constexpr int kFirstCopy = 2001;
constexpr int kLastCopy = 2200;

inline Json readTable(const std::string& name) {
    std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "res/json" / name);
    return Json::parse(in);
}

// The sample game's twelve heroes and 200 more (ids kFirstCopy..kLastCopy, each a copy of one of the twelve), written
// where the game looks first.
inline fs::path writeHeroTables(const std::string& tag) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Json heroes = readTable("AllHeros.json");
    Json growth = readTable("HeroGrowupTable.json");
    Json grades = readTable("HeroGradeTable.json");
    Json skills = readTable("HeroSkillBaseInfo.json");
    const Json baseGrowth = growth, baseGrades = grades, baseSkills = skills;
    for (int id = kFirstCopy; id <= kLastCopy; ++id) {
        const int base = 101 + (id - kFirstCopy) % 12;
        Json row = heroes[std::to_string(base)];
        row["id"] = id;
        heroes[std::to_string(id)] = row;
        for (const Json& r : baseGrowth)
            if (r["heroid"] == base) growth.push_back(Json(r)), growth.back()["heroid"] = id;
        for (const Json& r : baseGrades)
            if (r["heroid"] == base) grades.push_back(Json(r)), grades.back()["heroid"] = id;
        for (const Json& r : baseSkills)
            if (r["generals_id"] == base) skills.push_back(Json(r)), skills.back()["generals_id"] = id;
    }
    std::ofstream(dir / "AllHeros.json") << heroes.dump();
    std::ofstream(dir / "HeroGrowupTable.json") << growth.dump();
    std::ofstream(dir / "HeroGradeTable.json") << grades.dump();
    std::ofstream(dir / "HeroSkillBaseInfo.json") << skills.dump();
    return dir;
}

// The first 200 goods of the five tables, each held in a few.
inline Json twoHundredGoods() {
    Json props = Json::object();
    for (const char* table :
         {"AllEquipments.json", "AllScrolls.json", "AllFragments.json", "AllSouls.json", "AllSupplys.json"}) {
        const Json rows = readTable(table);
        for (auto& [id, row] : rows.items())
            if (props.size() < 200) props[id] = {{"num", 1 + int(props.size()) % 7}};
    }
    return props;
}

// Every picture a screen's tree names that the data tree lacks yet (the art still to come) gets a stand-in in
// the folder searched first, so that the figures are those of a game with all its pictures.
inline void standInMissingPictures(const engine::NodePtr& root, const fs::path& dir) {
    const fs::path picture = fs::path(VELMORA_SOURCE_DIR) / "res/ui/bars/badge_dot.png";
    auto& files = engine::FileUtils::getInstance();
    std::vector<engine::NodePtr> todo = {root};
    while (!todo.empty()) {
        engine::NodePtr n = todo.back();
        todo.pop_back();
        std::string name;
        if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) name = image->getImage();
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(n)) name = sprite->getFileName();
        if (!name.empty() && !files.isFileExist(name)) {
            fs::create_directories((dir / name).parent_path());
            fs::copy_file(picture, dir / name, fs::copy_options::overwrite_existing);
        }
        for (const auto& child : n->getChildren())
            todo.push_back(child);
    }
    files.purgeCachedEntries();
}

// The copied heroes as a login reply's "heros" lists them, of mixed stars, levels and worn pieces.
inline Json copiedHeroRecords() {
    Json heros = Json::array();
    for (int id = kFirstCopy; id <= kLastCopy; ++id)
        heros.push_back({{"heroid", id},
                         {"grade", "white"},
                         {"star", 1 + id % 5},
                         {"level", 1 + id % 60},
                         {"ap", 50 + id % 37},
                         {"dp", 30},
                         {"hp", 700},
                         {"equipment_1", id % 2}});
    return heros;
}

// The game searches `dir` before its own folders, so the written tables and stand-ins are found first.
inline void searchFirst(const fs::path& dir) {
    std::vector<std::string> paths = {dir.string()};
    for (const std::string& p : gameSearchPaths())
        paths.push_back(p);
    engine::FileUtils::getInstance().setSearchPaths(paths);
}

} // namespace bench_heroes
