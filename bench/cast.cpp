// The active-skill cut-in and the buff displays on a headless battle with the HUD.
// BM_CutInFrame: one battle frame while a cut-in plays (target under 0.1 ms, 0.6 % of the
// 16.7 ms frame). BM_RedrawIconRows: both buff icon rows redrawn, 26 icons shown (target under
// 50 us, 0.3 %). BM_OpenBuffList: a tap's buff list of 20 lines built and opened over the frozen
// battle (a one-off on a tap; target under 5 ms). Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BaseBuffer.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"
#include "support/SkillBattle.h"

namespace {
namespace P = g_enum_n_skill_effect_buff_icon_pos_type;

// Starts a battle with three heroes against one monster and runs it towards the engagement, so
// each benchmark begins mid-fight. The huge HP of the first hero and the monster keeps the fight
// from ending while it is measured.
struct Battle {
    testsupport::SkillBattle b;
    std::vector<std::shared_ptr<BaseSkill>> skills;
    Battle() {
        std::string why;
        b.setTeam({{101, 1}, {104, 1}, {107, 1}}, why);
        b.setMonsters({1001}, why);
        b.setHeroHp(1, 1e9);
        b.setMonsterHp(1, 1e9);
        b.setHud(true);
        b.start(why);
        b.runUntil(5, "engage");
    }
    // The effects belong to the battle's driver, so the reference is good only while this struct
    // lives.
    SkillEffects& fx() { return *b.driver->effects; }
    // Adds n buffs shown on the given side. The target is the first hero for either side; only the
    // row's id and position type depend on the side.
    void addBuffs(int side, int n) {
        for (int i = 0; i < n; ++i) {
            engine::Json row = engine::Json::parse(R"({"need_battle": 0, "trigger_type": 2, "trigger_event_type1": 8,
                "condition_type1": 8, "effect_type": 10, "effect_value1": 0.1, "effect_step_value1": 0,
                "continue_type": 2, "continue_time": 1000, "buff_interval_time": 0, "buff_type": null,
                "buff_priority": 0, "overlay_type": null, "overlay_max": 0, "buff_tips": "攻击提升A",
                "buff_name": "增益"})");
            // Each side has its own hundred of ids, so two sides do not collide while n is at most
            // 100. With side 2 and n = 13 the ids run from 95200 to 95212.
            row["effect_id"] = 95000 + side * 100 + i;
            row["buff_pos_type"] = side;
            // The icon number stays within 1 to 60 and starts over after that: i = 59 gives
            // buff_60, i = 60 gives buff_1 again.
            row["buff_icon"] = "buff_" + std::to_string(i % 60 + 1);
            auto skill = BaseSkill::create();
            auto p = skill->addPackage();
            p->initWithConfig(row);
            p->n_generals_id = 101;
            // The package was made by this skill, so the skill is kept for as long as the battle
            // may use the buff.
            skills.push_back(skill);
            ManagerBattleBuffer::getInstance().addBuffer(*p, {SkillTarget{fx().t_basegenerals[0], nullptr}});
        }
    }
    // Starts the cut-in as a player would. Adding the whole cap fills the energy whatever it held
    // before, and the touch then begins and ends on the same point, the middle of the first
    // avatar, in world coordinates.
    void startCutIn() {
        auto* w = fx().getWeapon(1);
        w->addEnergyValue(g_enum_n_skill_energy_add_type::ADD_VALUE, w->getEnergyCap());
        const auto& a = fx().avatars[0];
        const engine::Vec2 at = a->convertToWorldSpace({a->getContentSize().width / 2, a->getContentSize().height / 2});
        fx().onAvatarTouchBegan(1, at);
        fx().onAvatarTouchEnded(1, at);
    }
};

void BM_CutInFrame(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    Battle battle;
    battle.startCutIn();
    for (auto _ : state) {
        // A cut-in is shorter than the run. When it is over, 30 untimed frames pass and another is
        // started, so the timed frames stay those of a cut-in.
        if (!battle.fx().b_skill_animation_doing) {
            state.PauseTiming();
            for (int i = 0; i < 30; ++i) battle.b.frame();
            battle.startCutIn();
            state.ResumeTiming();
        }
        battle.b.frame();
    }
}
BENCHMARK(BM_CutInFrame)->Unit(benchmark::kMicrosecond);

void BM_RedrawIconRows(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    Battle battle;
    // Both rows are filled before the loop, so the timed part redraws the same 26 icons each
    // round.
    battle.addBuffs(P::GENERALS_BUF, 13);
    battle.addBuffs(P::ENEMY_BUF, 13);
    for (auto _ : state) battle.fx().flushBufferLayerByBaseSkillPackage(nullptr);
}
BENCHMARK(BM_RedrawIconRows)->Unit(benchmark::kMicrosecond);

void BM_OpenBuffList(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    Battle battle;
    battle.addBuffs(P::ENEMY_BUF, 20);
    for (auto _ : state) {
        battle.fx().openBufferList(P::ENEMY_BUF);
        state.PauseTiming();
        // Closing is left out of the time, but it must happen every round so that the next one
        // opens a list from the closed state.
        battle.fx().closeBufferList();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBuffList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
