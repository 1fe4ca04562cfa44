// One battle frame of the buff engine with 40 active buffs: aging and the ticks due,
// then the 40 buff queries a hero's hit frame makes. Prints microseconds per frame
// (the frame budget is 16.7 ms; the engine's share should stay under 50 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"

namespace {

class Stage : public BattleStageSide {
public:
    double getCurHeroHp() const override { return 800; }
    double getSlotHp(int) const override { return 800; }
};

struct Battle {
    std::shared_ptr<SkillEffects> fx = SkillEffects::create();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<Enemy> enemy = std::make_shared<Enemy>();
    std::vector<std::shared_ptr<BaseSkill>> skills;

    Battle() {
        engine::setLogSink([](std::string_view) {});
        std::vector<GeneralsPtr> heroes;
        for (int slot = 1; slot <= 3; ++slot) {
            auto h = BaseGenerals::create();
            h->setId(100 + slot);
            h->enum_n_type = slot;
            h->enum_n_attribute_type = slot + 1;
            h->setHp(1000);
            heroes.push_back(h);
        }
        heroes.push_back(nullptr);
        auto m = BaseMonster::create();
        m->setNatureType("fire");
        m->setHp(1e9);
        enemy->currentEnemy = {m};
        enemy->setEnemyIndex(1);
        enemy->setMaxHp(1e9);
        enemy->comeOnOver = false;
        stage->t_monster_array = {m};
        stage->n_player_total_hp = 3000;
        player->holdWeapons = heroes;
        player->heroIndex = 1;
        player->curGenerals = player->weapon = heroes[0];
        player->skilleffects = fx;
        fx->t_basegenerals = heroes;
        fx->initVariable(player, enemy, stage, heroes);
        auto& buffs = ManagerBattleBuffer::getInstance();
        buffs.init(fx);
        // Forty buffs of the kinds a battle gathers: modifiers of both sides, shields,
        // switches, poisons and heals that tick every 0.05 s, in all three lists.
        const int types[] = {9,  10, 11, 12, 1,  2,  3,  4,  5,  6,  7,  8,  14, 20, 47, 62, 53, 54, 55, 58,
                             59, 60, 29, 30, 31, 32, 33, 45, 34, 46, 48, 61, 35, 38, 41, 44, 49, 51, 66, 10};
        int id = 1;
        for (int type : types) {
            const int selector = (type == 1 || type == 2 || type == 7 || type == 8 || (type >= 49 && type <= 51) ||
                                  (type >= 58 && type <= 60) || type == 29)
                                     ? 1
                                     : (id % 3 == 0 ? 3 : 2);
            engine::Json row = {{"effect_id", id},
                                {"need_battle", id % 2},
                                {"trigger_type", selector},
                                {"effect_type", type},
                                {"effect_value1", type == 55 ? 1e12 : 1.1},
                                {"continue_type", 2 + id % 3},
                                {"continue_time", 1e9},
                                {"buff_interval_time", 0.05},
                                {"buff_type", nullptr},
                                {"buff_pos_type", 1 + id % 2},
                                {"buff_icon", "buff_" + std::to_string(type)}};
            auto skill = BaseSkill::create();
            skill->setLevel(10);
            auto p = skill->addPackage();
            p->initWithConfig(row);
            p->n_generals_id = 101;
            skills.push_back(skill);
            buffs.addBuffer(*p, buffs.getTargetObjArrayAndObjType(*fx, *p).first);
            ++id;
        }
    }
};

void BM_BuffEngineFrame(benchmark::State& state) {
    Battle battle;
    auto& buffs = ManagerBattleBuffer::getInstance();
    // The hit frame's questions: the attack and defence terms, the element and weapon
    // absorptions, the crit chance, the life steal, the action switches, the blow's
    // reductions and the shields, the charge bars and the HP limits.
    const int queries[] = {11, 12, 9,  10, 1,  2,  14, 20, 47, 62, 35, 38, 41, 44, 49, 51, 3,  4,  5, 6,
                           7,  8,  53, 54, 58, 59, 45, 34, 46, 48, 32, 33, 61, 42, 37, 13, 19, 10, 9, 55};
    double sink = 0;
    for (auto _ : state) {
        battle.fx->update(1.0f / 60);
        for (int q : queries)
            sink += q == 55 ? buffs.getBufferValueAndHandle(q, 10) : buffs.getBufferValue(q);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["buffs"] = double(buffs.allBuffers().size());
}
BENCHMARK(BM_BuffEngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
