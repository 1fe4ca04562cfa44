#pragma once
// A battle as the buff engine sees it, without scene or animations: bare hero and
// enemy actors whose fields the tests set (the hero on stage, the monster and its
// entrance flag), a battle scene that keeps slot HP, four hero slots and packages
// made from rows in the shape of "HeroSkillEffectInfo.json" with the few fields a
// case needs (the rest default: no mutex group, no overlay type, works off stage).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "game/BattleFlags.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"

namespace bufftest {

namespace E = g_enum_n_skill_effect_type;
namespace L = g_enum_n_buffer_list_type;
namespace S = g_enum_n_skill_trigger_state;

class TestStage : public BattleStageSide {
public:
    std::array<double, 4> slotHp{};
    std::weak_ptr<Player> player;
    double getCurHeroHp() const override {
        auto p = player.lock();
        return p ? getSlotHp(p->heroIndex) : 0;
    }
    double getSlotHp(int slot) const override { return slot >= 1 && slot <= 4 ? slotHp[size_t(slot - 1)] : 0; }
};

// One frame step at 60 fps, as the hero actor's frame update hands it on.
inline constexpr float kFrame60 = 1.0f / 60;

class BuffFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
        engine::installClock(clock);
        g_battleFlags = BattleFlags{};
        fx = SkillEffects::create();
        fx->b_record = true;
        stage = std::make_shared<TestStage>();
        player = std::make_shared<Player>();
        enemy = std::make_shared<Enemy>();
        stage->player = player;
        player->skilleffects = fx;
        player->holdWeapons.assign(4, nullptr);
        fx->t_basegenerals.assign(4, nullptr);
        fx->initVariable(player, enemy, stage, fx->t_basegenerals);
        buffs().init(fx);
    }
    void TearDown() override {
        g_battleFlags = BattleFlags{};
        engine::installClock(nullptr);
    }

    static ManagerBattleBuffer& buffs() { return ManagerBattleBuffer::getInstance(); }

    // A hero in a slot: weapon kind 1 sword .. 4 bow, element 1 earth .. 6 dark.
    GeneralsPtr putHero(int slot, int id, int kind = 1, int element = 1, double hp = 1000) {
        auto h = BaseGenerals::create();
        h->setId(id);
        h->enum_n_type = kind;
        h->enum_n_attribute_type = element;
        h->setHp(hp);
        h->setIsAlive(true);
        fx->t_basegenerals[size_t(slot - 1)] = h;
        player->holdWeapons[size_t(slot - 1)] = h;
        stage->slotHp[size_t(slot - 1)] = hp;
        stage->n_player_total_hp += hp;
        return h;
    }
    // Puts the hero of a slot on stage.
    void field(int slot) {
        player->heroIndex = slot;
        player->curGenerals = player->weapon = fx->t_basegenerals[size_t(slot - 1)];
    }
    // The monster now fighting: nature 1 earth .. 6 dark (0: none of the six).
    std::shared_ptr<BaseMonster> putMonster(int nature = 1, double hp = 10000) {
        auto m = BaseMonster::create();
        m->setId(1000 + nature);
        static const char* names[] = {"metal", "earth", "fire", "water", "wind", "light", "dark"};
        m->setNatureType(names[nature]);
        m->setHp(hp);
        enemy->currentEnemy = {m};
        stage->t_monster_array = {m};
        enemy->setEnemyIndex(1);
        enemy->setMaxHp(hp);
        return m;
    }

    // A package from a row's fields over the defaults, owned by a skill of that level; the
    // owner is the hero id of n_generals_id.
    std::shared_ptr<BaseSkillPackage> pkg(const std::string& fields, int level = 1, int owner = 0) {
        engine::Json row = engine::Json::parse(R"({"effect_id": 1, "need_battle": 0, "trigger_type": 2,
            "trigger_event_type1": 8, "condition_type1": 8, "effect_type": 10, "effect_value1": 10,
            "effect_step_value1": 0, "continue_type": 2, "continue_time": 8, "buff_interval_time": 0,
            "buff_type": null, "buff_priority": 0, "overlay_type": null, "overlay_max": 0,
            "buff_pos_type": 0, "buff_icon": ""})");
        const engine::Json over = engine::Json::parse(fields);
        for (const auto& [k, v] : over.items())
            row[k] = v;
        auto skill = BaseSkill::create();
        skill->setLevel(level);
        auto p = skill->addPackage();
        p->initWithConfig(row);
        p->n_generals_id = owner;
        skills.push_back(skill);
        return p;
    }
    // A package as a hero's skill holds it (the dispatcher walks these).
    std::shared_ptr<BaseSkillPackage> givePackage(const GeneralsPtr& hero, const std::string& fields, int level = 1) {
        auto p = pkg(fields, level, hero->getId());
        for (auto& s : hero->t_baseskill)
            if (!s || s->t_base_skill_page.empty()) {
                s = skills.back();
                return p;
            }
        hero->t_baseskill[3]->t_base_skill_page.push_back(p);
        return p;
    }

    // What the effect application does with a lasting package: the mutex test, then a
    // refresh or a new buff aimed at the selector's targets, or the replace. The answer.
    int apply(const std::shared_ptr<BaseSkillPackage>& p) {
        const auto m = buffs().isMutex(*p);
        if (m.answer == 0 && !buffs().isOverlay(*p))
            buffs().addBuffer(*p, buffs().getTargetObjArrayAndObjType(*fx, *p).first);
        if (m.answer == 2) buffs().replaceBuffer(m.package, *p);
        return m.answer;
    }
    void frames(int n, float dt = kFrame60) {
        for (int i = 0; i < n; ++i)
            fx->update(dt);
    }
    int countBuffs() const { return int(buffs().allBuffers().size()); }
    // The active buff of a package id, or null.
    std::shared_ptr<BaseBuffer> buffOf(int id) const {
        for (const auto& b : buffs().allBuffers())
            if (b->baseSkillPackage->n_id == id) return b;
        return nullptr;
    }
    // The recorded calls of one service.
    std::vector<SkillSystem::Call> callsOf(const std::string& what) const {
        std::vector<SkillSystem::Call> out;
        for (const auto& c : fx->calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::shared_ptr<engine::FakeClock> clock;
    std::shared_ptr<SkillEffects> fx;
    std::shared_ptr<TestStage> stage;
    std::shared_ptr<Player> player;
    std::shared_ptr<Enemy> enemy;
    std::vector<std::shared_ptr<BaseSkill>> skills;
};

} // namespace bufftest
