#pragma once
// A hero actor on its own (no enemy unless a test makes one), driven frame by
// frame with chosen deltas, the game's data and a roster built from the repo's
// tables.
#include <gtest/gtest.h>

#include <memory>

#include "GameGlobal.h"
#include "engine/Clock.h"
#include "engine/anim/Armature.h"
#include "LoadGameData.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "support/BattleDriver.h"
#include "support/RecordTables.h"

namespace herotest {

class HeroFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        // A wall clock that stands still: random draws reseeded by its second repeat.
        engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0));
        g_battleFlags = BattleFlags{};
        g_data_config = LoadGameData::getDataConfig();
        tables = testsupport::RecordTables::load();
        g_enemyInstance.reset();
    }
    void TearDown() override {
        player.reset();
        g_enemyInstance.reset();
        g_battleFlags = BattleFlags{};
        g_enum_cur_battle_type = g_enum_battle_type::COMMON_TYPE;
        engine::installClock(nullptr);
    }
    GeneralsPtr hero(int id) {
        auto h = tables->buildHero(id);
        h->setIsAlive(true);
        h->setAttack(100);
        h->setDefense(20);
        h->setHp(1000);
        return h;
    }
    Player& make(std::vector<GeneralsPtr> heroes = {}) {
        if (heroes.empty()) heroes = {hero(101)};
        player = std::make_shared<Player>();
        player->setHeroMaxHp(5000);
        player->create(std::move(heroes));
        g_battleFlags.isDefenseEnergyFull = true;
        frame(0.01f);
        return *player;
    }
    // One frame of the hero: its update, then its skeleton and the effects on its layer.
    void frame(float dt) {
        player->updateHeroFrame(dt);
        if (auto s = player->getSkeleton()) s->update(dt);
        if (!player->layer) return;
        // A copy: an effect's end may take it off the layer.
        const auto children = player->layer->getChildren();
        for (const auto& c : children)
            if (auto a = std::dynamic_pointer_cast<engine::Armature>(c)) a->update(dt);
    }
    void run(double seconds, float dt = 1.0f / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            frame(dt);
    }

    std::unique_ptr<testsupport::RecordTables> tables;
    std::shared_ptr<Player> player;
};

} // namespace herotest
