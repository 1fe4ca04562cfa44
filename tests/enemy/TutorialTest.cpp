#include "enemy/EnemyTestSupport.h"
#include "game/BattleGuide.h"
#include "game/SkillTriggerState.h"

namespace {
using namespace enemytest;

// A guide that stands at one step of a guide.
class StandingGuide : public BattleGuide {
public:
    StandingGuide(int guide, int step) : step_{guide, step} {}
    bool isGuideDoing() const override { return true; }
    std::optional<GuideStepRef> getGuideStepCurent() const override { return step_; }
    GuideStepRef step_;
};

class Tutorial : public EnemyBattle {
protected:
    void TearDown() override {
        EnemyBattle::TearDown();
        setBattleGuide(nullptr);
    }
    void at(int guide, int step) { setBattleGuide(std::make_shared<StandingGuide>(guide, step)); }
};

TEST_F(Tutorial, TheTutorialBattleTakesItsOwnBehaviourAndCues) {
    at(BattleGuide::kTutorialBattleGuide, 1);
    // The login table would have the tutorial's first monster guard; the tutorial's waits twice, then strikes.
    setSequences(1901, {{1.0, {"defense_01"}}});
    start({1901});
    engage();
    ASSERT_TRUE(d->runUntil([&] { return enemy().guideEenemyEvent; }, 4));
    EXPECT_EQ(enemy().enemyCurrentAction, "attack_01");
    EXPECT_FALSE(enemy().guideEenemyEvent_2);
    ASSERT_TRUE(d->runUntil([&] { return enemy().guideEenemyEvent_2; }, 1));
    EXPECT_EQ(hero().hits, 0);
    ASSERT_TRUE(d->runUntil([&] { return hero().hits == 1; }, 1));
    EXPECT_EQ(d->skills().countCalls("setSkillTriggerState", g_enum_n_skill_trigger_state::HIT), 1);
}

TEST_F(Tutorial, ALaterGuideLeavesTheBattleToTheLoginTable) {
    at(2001, 1);
    setSequences(1001, {{1.0, {"defense_01"}}});
    start({1001});
    engage();
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::DEFENSE; }, 3));
}

TEST_F(Tutorial, AtStepThirtyOneTheFirstAttackIsAScriptedBlow) {
    at(BattleGuide::kTutorialBattleGuide, 31);
    start({1904});
    engage();
    hero().defence = ScriptedHero::Defence::Ignore;
    ASSERT_TRUE(d->runUntil([] { return g_battleFlags.isEnemyAttackEvent; }, 4));
    // The scripted blow shows and signals its damage itself and hurts the hero; the
    // strike of the attack follows, as the attack's hit is the same frame event.
    EXPECT_EQ(hero().damageShown, 1);
    EXPECT_EQ(hero().statesAsked.back(), PlayerState::HIT);
    EXPECT_TRUE(hero().isStartSetPlayerSmallState || hero().energyGrants > 0);
    d->frame();
    EXPECT_TRUE(d->logged("hero takes 51")) << "the boss's normal attack, 47 x 1.1";
}

TEST_F(Tutorial, AHurtAtStepThreeArmsTheTutorialsAttackAndShowsSparks) {
    at(BattleGuide::kTutorialBattleGuide, 3);
    start({1001});
    engage();
    enemy().setEnemyHurtEftNature("earth");
    enemy().setEnemyState(enemyState::HURT);
    ASSERT_TRUE(d->runUntil([&] { return enemy().guide_attack_enabled; }, 0.2));
    ASSERT_FALSE(enemy().hurtSparks.empty());
    EXPECT_TRUE(enemy().hurtSparks[0]->isVisible());
    EXPECT_FALSE(enemy().guideHurtOver);
    ASSERT_TRUE(d->runUntil([&] { return enemy().guideHurtOver; }, 0.6));
}

} // namespace
