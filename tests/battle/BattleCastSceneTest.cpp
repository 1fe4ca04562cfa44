// The skill displays on the real battle scene, through the harness: the buff list a tap on an
// icon opens stands on the scene at the pause layer's place and stops the battle until its
// continue button; a cut-in lifts the foreground over the field and puts it back at its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BaseBuffer.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Director.h"
#include "engine/Json.h"
#include "engine/Scheduler.h"
#include "game/SkillEffects.h"
#include "game/Weapon.h"
#include "manager/ManagerBattleBuffer.h"
#include "support/BattleHarness.h"
#include "util/NodeFunctions.h"

namespace {

using testsupport::BattleHarness;
namespace P = g_enum_n_skill_effect_buff_icon_pos_type;
namespace K = g_enum_n_skill_continued_type;
namespace W = g_enum_n_skill_energy_add_type;

class BattleCastScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.start(BattleHarness::campaign({1001, 1004})));
        // A strong first monster stays on stage for the whole test.
        ASSERT_TRUE(h.runUntil([&] { return h.logged("engage 1"); }, 60));
        ASSERT_TRUE(h.battle->skilleffects);
    }
    void TearDown() override { engine::Director::getInstance().setTimeScale(1); }

    SkillEffects& fx() { return *h.battle->skilleffects; }
    static float timeScale() { return engine::Director::getInstance().getTimeScale(); }
    static bool paused(const engine::NodePtr& n) {
        return engine::Director::getInstance().getScheduler().isTargetPaused(n.get());
    }
    // A 10 s monster-side buff with an icon, as a skill of hero 101 holds it.
    std::shared_ptr<BaseSkillPackage> monsterBuff() {
        engine::Json row = engine::Json::parse(R"({"need_battle": 0, "trigger_type": 2, "trigger_event_type1": 8,
            "condition_type1": 8, "effect_type": 10, "effect_value1": 0.1, "effect_step_value1": 0,
            "buff_interval_time": 0, "buff_type": null, "buff_priority": 0, "overlay_type": null,
            "overlay_max": 0, "buff_tips": "攻击降低", "effect_id": 91001, "buff_icon": "buff_1",
            "continue_time": 10, "buff_name": "减益", "show_name": 0})");
        row["buff_pos_type"] = P::ENEMY_BUF;
        row["continue_type"] = K::CONTINUE;
        auto skill = BaseSkill::create();
        skill->setName("测试技能");
        auto p = skill->addPackage();
        p->initWithConfig(row);
        p->n_generals_id = 101;
        skills.push_back(skill);
        return p;
    }
    std::shared_ptr<BaseBuffer> buffOf(const std::shared_ptr<BaseSkillPackage>& p) {
        for (const auto& b : ManagerBattleBuffer::getInstance().getBaseBuffListCur(P::ENEMY_BUF))
            if (b && b->baseSkillPackage && b->baseSkillPackage->n_id == p->n_id) return b;
        return nullptr;
    }
    // The scene's children of that tag.
    std::vector<engine::NodePtr> tagged(int tag) const {
        std::vector<engine::NodePtr> out;
        for (const auto& c : h.battle->scene->getChildren())
            if (c->getTag() == tag) out.push_back(c);
        return out;
    }

    BattleHarness h;
    std::vector<std::shared_ptr<BaseSkill>> skills;
};

TEST_F(BattleCastScene, AnIconOpensTheListOverTheFrozenBattleAndContinueLetsItRun) {
    auto pkg = monsterBuff();
    ManagerBattleBuffer::getInstance().addBuffer(*pkg, {SkillTarget{fx().t_basegenerals[0], nullptr}});
    fx().flushBufferLayerByBaseSkillPackage(nullptr);
    h.frames(1);
    ASSERT_TRUE(buffOf(pkg));
    ASSERT_TRUE(h.game().tap("guai_1")) << h.game().lastError();

    auto lists = tagged(15);
    ASSERT_EQ(lists.size(), 1u) << "one list on the battle scene itself";
    ASSERT_EQ(lists[0], fx().buff_list_ui);
    EXPECT_EQ(lists[0]->getLocalZOrder(), 2000) << "at the pause layer's place";
    EXPECT_TRUE(lists[0]->isVisible());
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_TRUE(paused(h.battle->layer)) << "the HUD stands still with the rest";
    EXPECT_FALSE(paused(lists[0]));
    // The battle stands still: the buff does not age while the list is open.
    const double aged = buffOf(pkg)->n_start_time;
    h.frames(120);
    EXPECT_DOUBLE_EQ(buffOf(pkg)->n_start_time, aged);
    EXPECT_FLOAT_EQ(timeScale(), 0);

    ASSERT_TRUE(h.game().tap("buff_jixugame")) << h.game().lastError();
    EXPECT_TRUE(tagged(15).empty());
    EXPECT_FALSE(fx().buff_list_ui);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(paused(h.battle->layer));
    EXPECT_FALSE(paused(h.battle->heroLayer));
}

TEST_F(BattleCastScene, ACutInLiftsTheForegroundAndPutsItBackWhenItEnds) {
    auto& scene = *h.battle;
    ASSERT_TRUE(scene.fgLayer);
    const int resting = scene.getSceneItemZOrder().foregroundZOrder;
    ASSERT_EQ(scene.fgLayer->getLocalZOrder(), resting);
    Weapon* w = fx().getWeapon(2);
    ASSERT_TRUE(w) << "the benched hero of slot 2 has an active skill";
    w->addEnergyValue(W::ADD_VALUE, 1e6);
    ASSERT_TRUE(fx().isWeaponBarEnergyFull(2));

    // A benched hero's avatar pressed and released where it stands, on the HUD.
    ASSERT_TRUE(h.game().press("avatar_2_gai")) << h.game().lastError();
    ASSERT_TRUE(h.game().release()) << h.game().lastError();
    ASSERT_TRUE(fx().b_skill_animation_doing) << "the cut-in runs";
    EXPECT_EQ(scene.fgLayer->getLocalZOrder(), 16);
    EXPECT_TRUE(paused(scene.layer));

    ASSERT_TRUE(h.runUntil([&] { return !fx().b_skill_animation_doing; }, 10)) << "the cut-in ends";
    EXPECT_EQ(scene.fgLayer->getLocalZOrder(), resting);
    EXPECT_FALSE(fx().isWeaponBarEnergyFull(2)) << "the cast spent the meter";
    EXPECT_FALSE(paused(scene.layer)) << "the battle runs again";
}

} // namespace
