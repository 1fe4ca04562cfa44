#pragma once
// What the roster's tests share: server hero records and the session's managers
// made and dropped around each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerWeapon.h"

namespace roster_test {

using engine::Json;

// A server hero record at level 1, grade white, star 1, nothing worn; extra fields replace.
inline Json heroRecord(int id, const Json& extra = Json::object()) {
    Json r{{"heroid", id},
           {"grade", "white"},
           {"star", 1},
           {"level", 1},
           {"exp", 0},
           {"hp", 700},
           {"ap", 70},
           {"dp", 30},
           {"violence", 50},
           {"health_recover", 20},
           {"luck", 6},
           {"magic_recover", 10},
           {"attack_speed", 1.6},
           {"defense_sustain", 1}};
    for (int i = 1; i <= 6; ++i)
        r["equipment_" + std::to_string(i)] = 0;
    for (int i = 1; i <= 4; ++i)
        r["skill_" + std::to_string(i)] = 1;
    for (auto& [k, v] : extra.items())
        r[k] = v;
    return r;
}

inline std::vector<int> idsOf(const GeneralsPtrList& list) {
    std::vector<int> out;
    for (const auto& h : list)
        out.push_back(h ? h->getId() : -1);
    return out;
}

// The session's roster, inventory and formations, fresh for each test, over the
// sample hero tables and the goods of tests/fixtures/roster_goods.
class RosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
        engine::FileUtils::getInstance().setSearchPaths(searchPaths());
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        dropManagers();
        roster = &ManagerWeapon::getInstance();
        goods = &ManagerGood::getInstance();
    }
    void TearDown() override {
        dropManagers();
        ManagerWeapon::setBottomMenuFlusher(nullptr);
        ManagerWeapon::setAchievementUpdater(nullptr);
        engine::setDebugLogEnabled(false);
        engine::setLogSink(nullptr);
    }
    virtual std::vector<std::string> searchPaths() const { return {"tests/fixtures/roster_goods", "res/json"}; }
    static void dropManagers() {
        ManagerFightConfig::clear();
        ManagerWeapon::clear();
        ManagerGood::clear();
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }
    void hold(const Json& props) { goods->initHoldGoods(Json{{"props", props}}); }

    ManagerWeapon* roster = nullptr;
    ManagerGood* goods = nullptr;
    std::vector<std::string> log;
};

} // namespace roster_test
