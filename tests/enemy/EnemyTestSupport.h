#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "manager/ManagerMonster.h"
#include "support/BattleDriver.h"

namespace enemytest {

using testsupport::BattleDriver;
using testsupport::ScriptedHero;

// The sample game's data, a battle driver per test, captured log lines. Tests
// that change the enemy tables change the globals the login load fills; SetUp
// loads them afresh.
class EnemyBattle : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        ManagerMonster::clear();
        engine::setLogSink([this](std::string_view line) { logs.emplace_back(line); });
    }

    void TearDown() override {
        d.reset();
        engine::setLogSink(nullptr);
        ManagerMonster::clear();
    }

    // A battle of these monsters against a hero that takes every blow and strikes none.
    BattleDriver& start(const std::vector<long long>& ids, testsupport::BattleDriverOptions o = {}) {
        d = std::make_unique<BattleDriver>(o);
        d->hero = std::make_shared<ScriptedHero>();
        d->start(ids);
        return *d;
    }

    // Runs until the monster on stage and the hero have met and the behaviour is on.
    void engage() {
        ASSERT_TRUE(d->runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5))
            << "the monster never engaged";
    }

    // The monster's behaviour entry replaced by these sequences (weights in shares).
    static void setSequences(long long id, const std::vector<std::pair<double, std::vector<std::string>>>& seqs) {
        engine::Json list = engine::Json::array();
        for (const auto& [w, actions] : seqs)
            list.push_back({{"weight", w}, {"actionSeq", actions}});
        engine::Json table = engine::Json::object();
        table[std::to_string(id)] = list;
        ai_array.entries[std::to_string(id)] = MonsterAiTable::decode(table).entries.begin()->second;
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The monster sounds played so far, by sound name, in order.
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> out;
        const std::string prefix = "res/sound/monsterSE/";
        for (const auto& r :
             engine::AudioEngine::getInstance().recordingBackend()->recordsOf(engine::AudioRecord::Kind::PlayEffect))
            if (r.file.rfind(prefix, 0) == 0)
                out.push_back(r.file.substr(prefix.size(), r.file.size() - prefix.size() - 4));
        return out;
    }

    Enemy& enemy() { return *d->enemy; }
    ScriptedHero& hero() { return *d->hero; }

    std::unique_ptr<BattleDriver> d;
    std::vector<std::string> logs;
};

} // namespace enemytest
