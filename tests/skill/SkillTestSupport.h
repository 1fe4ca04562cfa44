#pragma once
// The skill dispatcher without the battle screen: the buff suite's bare battle (hero
// and enemy actors whose fields the tests set, four hero slots, packages from rows in
// the shape of "HeroSkillEffectInfo.json") with a battle scene that keeps the HP of
// both sides as the scene's operations change it, a running scene for the effect
// animations (small descriptors under tests/fixtures/skillfx), and the event lines the
// skill system reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buff/BuffTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "game/ResurrectionParameter.h"
#include "sound/Sound.h"

namespace skilltest {

using namespace bufftest;
namespace R = g_enum_n_skill_return_value_type;

class SkillStage : public TestStage {
public:
    double monsterHp = 1000;
    std::vector<std::pair<int, double>> heals; // slot, amount
    std::vector<int> revives;                  // the fielded slot at each skill revive
    std::shared_ptr<ResurrectionParameter> lastRevive;
    std::vector<int> singleHpSlots;    // updatePlayerSingleHpFunction
    std::vector<double> poolDamages;   // updatePlayerHpFunction
    void updatePlayerHpFunction(std::optional<double> damage) override { poolDamages.push_back(damage.value_or(-1)); }
    void updatePlayerSingleHpFunction(int slot) override { singleHpSlots.push_back(slot); }

    void setSlotHp(int slot, double hp) override {
        if (slot >= 1 && slot <= 4) slotHp[size_t(slot - 1)] = hp;
    }
    double getMonsterHp() const override { return monsterHp; }
    void updateEnemyHpFunction() override {
        auto p = player.lock();
        monsterHp = std::max(0.0, std::ceil(monsterHp - (p ? p->getEnemyDamageValue() : 0)));
    }
    // The scene's heal: living slots of this hero, capped at his battle maximum.
    void addHeroHp(const GeneralsPtr& hero, double amount) override {
        auto p = player.lock();
        if (!p || !hero || p->heroIsDead()) return;
        for (size_t i = 0; i < p->holdWeapons.size(); ++i) {
            if (p->holdWeapons[i] != hero || !hero->getIsAlive()) continue;
            double& hp = slotHp[i];
            hp = std::min(hp + amount, ManagerBattleBuffer::getInstance().getGeneralsHp(hero));
            heals.push_back({int(i) + 1, amount});
        }
    }
    void setSkillResurrection(SkillEffects&, const std::shared_ptr<ResurrectionParameter>& param) override {
        auto p = player.lock();
        revives.push_back(p ? p->heroIndex : 0);
        lastRevive = param;
    }
};

class SkillFixture : public BuffFixture {
protected:
    void SetUp() override {
        auto& fu = engine::FileUtils::getInstance();
        fu.setRootDir(VELMORA_SOURCE_DIR);
        fu.setSearchPaths({"tests/fixtures/skillfx", "res"});
        engine::Director::getInstance().reset();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        if (!g_sound) g_sound = Sound::create();
        root = engine::Scene::create();
        engine::Director::getInstance().runWithScene(root);
        BuffFixture::SetUp();
        // The buff suite's stage keeps slot HP only; this one keeps the scene's operations too.
        skillStage = std::make_shared<SkillStage>();
        skillStage->player = player;
        stage = skillStage;
        fx->initVariable(player, enemy, stage, fx->t_basegenerals);
        fx->scene = root;
        fx->observer = [this](const std::string& text) { events.push_back(text); };
        buffs().init(fx);
        player->setHeroMaxHp(1000);
    }
    void TearDown() override {
        g_enemyInstance.reset();
        BuffFixture::TearDown();
        engine::Director::getInstance().reset();
        engine::AudioEngine::getInstance().setBackend(nullptr);
    }

    // A hero in a slot with his meters, and the enemy actor knowing the hero actor.
    GeneralsPtr hero(int slot, int id, double hp = 1000) {
        auto h = putHero(slot, id, 1, 1, hp);
        skillStage->slotHp[size_t(slot - 1)] = hp;
        return h;
    }
    void fieldHero(int slot) {
        field(slot);
        enemy->g_heroInstance = player;
        g_enemyInstance = enemy;
    }
    std::vector<SkillReturnInfo> report(int state, const SkillTriggerParam& param = {}) {
        return fx->setSkillTriggerState(state, param);
    }
    // Frames of the running scene (the effect animations) and of the skill system.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().mainLoop(kFrame60);
            fx->update(kFrame60);
            ++frame;
        }
    }
    // The events that begin with `prefix`.
    int count(const std::string& prefix) const {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    // The skill of a package given to a hero (the last skill givePackage put in).
    std::shared_ptr<BaseSkill> skillOf(const std::shared_ptr<BaseSkillPackage>& p) const { return p->getBaseSkill(); }

    engine::RecordingAudioBackend* audio = nullptr;
    // Whether an effect of that sound name was played (the sound service adds folder and extension).
    bool played(const std::string& name) const {
        for (const auto& r : audio->recordsOf(engine::AudioRecord::Kind::PlayEffect))
            if (r.file.find(name) != std::string::npos) return true;
        return false;
    }
    engine::ScenePtr root;
    std::shared_ptr<SkillStage> skillStage;
    std::vector<std::string> events;
    int frame = 0;
};

} // namespace skilltest
