// The active-skill cut-in and the hero switch, played by touches on the HUD avatars of a
// headless battle with the shipped heroes, skills and battle-scene animations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "manager/ManagerBattleBuffer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "game/BattleFlags.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "support/SkillBattle.h"
#include "util/NodeFunctions.h"

namespace skilltest {
namespace {

using testsupport::SkillBattle;
namespace W = g_enum_n_skill_energy_add_type;

// A point in the field, above the HUD's line at 505.
constexpr engine::Vec2 kField{360, 800};

// Plays a battle with real touches and reads the outcome from two places: the event log the driver
// keeps and the state of the skill effects. Call start() before any other helper, because they all
// reach through the battle's driver. Slots are counted from 1 as in the HUD, while the vectors
// behind them start at 0.
class CastTest : public ::testing::Test {
protected:
    // Sets team, monsters, HUD and guide before the battle starts, then runs until "engage" is
    // logged, so that each test begins with the fight under way. It returns nothing because the
    // ASSERT macros need a void function.
    void start(std::vector<std::pair<int, int>> heroes, int guideStep = 0) {
        std::string why;
        ASSERT_TRUE(b.setTeam(heroes, why)) << why;
        ASSERT_TRUE(b.setMonsters({1001, 1001}, why)) << why;
        b.setHeroHp(1, 50000);
        b.setHud(true);
        // Step 0 stands for no guide at all, so the guide is left unset.
        if (guideStep) b.setGuide(guideStep);
        ASSERT_TRUE(b.start(why)) << why;
        ASSERT_TRUE(b.runUntil(5, "engage"));
    }
    testsupport::BattleDriver& d() { return *b.driver; }
    SkillEffects& fx() { return *d().effects; }
    // The slot must hold a hero with an active skill, since an empty slot has no meter to add to.
    // The amount has to reach what that skill needs, because the cut-in tests build on a full
    // meter.
    void fill(int slot) { fx().getWeapon(slot)->addEnergyValue(W::ADD_VALUE, 100000); }
    // Gives the centre of the avatar in world coordinates, as the dispatcher expects: slot 2 reads
    // avatars[1] and converts half its width and height from the node's own space. An empty slot
    // has an avatar too, so this also works for it.
    engine::Vec2 avatar(int slot) {
        const auto& a = fx().avatars[size_t(slot - 1)];
        return a->convertToWorldSpace({a->getContentSize().width / 2, a->getContentSize().height / 2});
    }
    engine::EventDispatcher& touches() { return engine::Director::getInstance().getEventDispatcher(); }
    // A finger down at a point: whether an avatar took it.
    bool down(engine::Vec2 at) {
        // The touch id 1 has to be the same in up(), otherwise the release would belong to another
        // finger.
        touches().touchBegan(d().scene.get(), at, 1);
        // The dispatcher holds on to a touch only if a listener claimed it, so this tells a press
        // that was taken from one that fell through.
        return touches().hasActiveTouch();
    }
    void up(engine::Vec2 at) { touches().touchEnded(at, 1); }
    // The freeze is read as the scene being paused in the scheduler, not from a flag of the skill
    // effects.
    bool frozen() { return engine::Director::getInstance().getScheduler().isTargetPaused(d().scene.get()); }
    int count(const std::string& text) const { return b.count(text); }
    // Gives the time of the first matching event from index "from" on, or -1 if there is none.
    // Callers that subtract a start time then get a negative number, which their range checks
    // reject.
    double timeOf(const std::string& text, size_t from = 0) const {
        for (size_t i = from; i < b.driver->events.size(); ++i)
            if (testsupport::eventMatches(b.driver->events[i].what, text)) return b.driver->events[i].time;
        return -1;
    }
    // Steps the battle frame by frame; at 60 fps, 120 frames are two seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i) b.frame();
    }
    SkillBattle b;
};

// --- the press ---

struct PressCase {
    const char* name;
    int slot;
    // 0 means no guide is running.
    int guideStep;
    // What the case changes before the press.
    enum What { Nothing, HeroHit, SlotDead, TouchesOff, AnimationUnderWay, OutsideTheAvatar } what;
    // Also decides the freeze: a press that is taken must log one "freeze", a refused one none.
    bool taken;
};

class CastPress : public CastTest, public ::testing::WithParamInterface<PressCase> {};

// Each row changes one condition after the battle has engaged and then presses. The avatar's point
// is taken before the change, so the row differs from "Idle" in that condition alone and not in
// where the finger lands.
TEST_P(CastPress, APressFreezesTheBattleOnlyWhenNothingForbidsIt) {
    const PressCase& c = GetParam();
    start({{101, 1}, {104, 1}, {107, 1}}, c.guideStep);
    engine::Vec2 at = avatar(c.slot);
    // HeroHit alters the fielded hero, whichever slot is pressed, while SlotDead alters the hero
    // of the pressed slot. The two guard different rules: a hero being hit blocks the avatars of
    // the others as well.
    switch (c.what) {
    case PressCase::HeroHit: d().player->setPlayerState(PlayerState::HIT); break;
    case PressCase::SlotDead: fx().t_basegenerals[size_t(c.slot - 1)]->setIsAlive(false); break;
    case PressCase::TouchesOff: fx().setWeaponTouchEnable(false); break;
    case PressCase::AnimationUnderWay: fx().b_skill_animation_doing = true; break;
    case PressCase::OutsideTheAvatar: break;
    case PressCase::Nothing: break;
    }
    // The 60 is measured from the avatar's centre, so this row relies on the avatar being less
    // than 120 wide.
    if (c.what == PressCase::OutsideTheAvatar) {
        // The listener's own check, on a point just off the avatar's box.
        EXPECT_EQ(fx().onAvatarTouchBegan(c.slot, at + engine::Vec2{60, 0}), c.taken);
    } else {
        EXPECT_EQ(down(at), c.taken);
        // The finger is lifted even after a refused press, so no touch is left open when the
        // battle is torn down.
        up(at);
    }
    EXPECT_EQ(count("freeze"), c.taken ? 1 : 0);
}

// The guide rows come in pairs: at step 26 only avatar 2 answers among those tried, at step 33
// only avatar 1. A change to the guide's rules has to keep both halves of a pair, the refusal and
// the acceptance.
INSTANTIATE_TEST_SUITE_P(
    Table, CastPress,
    ::testing::Values(PressCase{"Idle", 2, 0, PressCase::Nothing, true},
                      PressCase{"HeroBeingHit", 2, 0, PressCase::HeroHit, false},
                      PressCase{"DeadSlot", 3, 0, PressCase::SlotDead, false},
                      PressCase{"AvatarTouchesOff", 2, 0, PressCase::TouchesOff, false},
                      PressCase{"AnimationUnderWay", 2, 0, PressCase::AnimationUnderWay, false},
                      PressCase{"GuideStep26OtherAvatar", 1, 26, PressCase::Nothing, false},
                      PressCase{"GuideStep26Avatar2", 2, 26, PressCase::Nothing, true},
                      PressCase{"GuideStep33OtherAvatar", 2, 33, PressCase::Nothing, false},
                      PressCase{"GuideStep33Avatar1", 1, 33, PressCase::Nothing, true},
                      PressCase{"OutsideTheAvatar", 2, 0, PressCase::OutsideTheAvatar, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler is called directly with the centre of avatar 3, a point inside its box, so the
// refusal comes from the missing hero and not from the bounds check.
TEST_F(CastTest, AnEmptySlotsAvatarTakesNoPress) {
    start({{101, 1}, {104, 1}});
    EXPECT_FALSE(fx().onAvatarTouchBegan(3, avatar(3)));
    EXPECT_EQ(count("freeze"), 0);
}

TEST_F(CastTest, APressHeldStopsTheBattleAndOtherAvatarsUntilTheFingerIsLifted) {
    start({{101, 1}, {104, 1}});
    const double monsterHp = d().monsterHp;
    // The attack is queued for the present moment, before the finger goes down. If the battle kept
    // running, it would have two seconds to land, which is what gives the unchanged monster HP its
    // meaning.
    d().pressAt(d().time(), testsupport::HeroPress::Kind::Attack);
    ASSERT_TRUE(down(avatar(2)));
    EXPECT_TRUE(frozen());
    frames(120);
    EXPECT_EQ(d().monsterHp, monsterHp);
    // The pressed avatar's listener is live, the others' are paused with the battle.
    auto* sched = &engine::Director::getInstance().getScheduler();
    EXPECT_FALSE(sched->isTargetPaused(fx().avatars[1].get()));
    EXPECT_TRUE(sched->isTargetPaused(fx().avatars[0].get()));
    // The meter is not full and the finger is still on the HUD, so the release only resumes the
    // battle.
    up(avatar(2));
    EXPECT_FALSE(frozen());
    EXPECT_EQ(count("resume"), 1);
    EXPECT_EQ(count("cut-in"), 0);
    EXPECT_EQ(count("switch"), 0);
}

// --- the release ---

struct ReleaseCase {
    const char* name;
    int slot;
    int guideStep;
    // Whether the slot's meter is filled before the press.
    bool full;
    // True lifts the finger in the field, false on the avatar that was pressed.
    bool inField;
    // The last switch or cast was on this slot already.
    bool sameAsLast;
    // Avatar touches are switched off while the finger is down, after the press was taken.
    bool touchesOffBetween;
    // StaysFrozen means the release is ignored: nothing starts, but the battle is not resumed
    // either.
    enum Outcome { Resume, Switch, CutIn, StaysFrozen } outcome;
};

class CastRelease : public CastTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The press must succeed in every row; only the release differs. Besides the event that starts the
// outcome, the test checks the animation flag and the freeze, then runs a switch or cut-in to its
// end to see both cleared.
TEST_P(CastRelease, WhereTheFingerIsLiftedDecidesWhatFollows) {
    const ReleaseCase& c = GetParam();
    start({{101, 1}, {104, 1}, {107, 1}}, c.guideStep);
    if (c.full) fill(c.slot);
    // Writes the remembered slot directly, in place of playing a whole switch to the same hero
    // first.
    if (c.sameAsLast) fx().n_touch_change_generals_index = c.slot;
    ASSERT_TRUE(down(avatar(c.slot)));
    if (c.touchesOffBetween) fx().setWeaponTouchEnable(false);
    up(c.inField ? kField : avatar(c.slot));
    const std::string slot = std::to_string(c.slot);
    EXPECT_EQ(count("switch " + slot), c.outcome == ReleaseCase::Switch ? 1 : 0);
    EXPECT_EQ(count("cut-in " + slot + " start"), c.outcome == ReleaseCase::CutIn ? 1 : 0);
    const bool running = c.outcome == ReleaseCase::Switch || c.outcome == ReleaseCase::CutIn;
    EXPECT_EQ(fx().b_skill_animation_doing, running);
    // A switch and a cut-in run while the battle is still frozen, so the freeze is lifted at once
    // only for Resume.
    EXPECT_EQ(frozen(), c.outcome != ReleaseCase::Resume);
    if (c.outcome == ReleaseCase::StaysFrozen) {
        // The pressed avatar stays live: it can be pressed again.
        EXPECT_TRUE(down(avatar(c.slot)));
        up(avatar(c.slot));
    }
    if (running) {
        ASSERT_TRUE(b.runUntil(6, c.outcome == ReleaseCase::Switch ? "switch end" : "cut-in " + slot + " end"));
        EXPECT_FALSE(frozen());
        EXPECT_FALSE(fx().b_skill_animation_doing);
    }
}

// In the field the remembered slot matters: the same slot twice gives Resume instead of Switch. On
// the HUD it does not, as HudFullAtGuideStep33 casts with sameAsLast set. At step 26 even a full
// meter only resumes, and touches switched off during the press cancel a cast that was otherwise
// due.
INSTANTIATE_TEST_SUITE_P(
    Table, CastRelease,
    ::testing::Values(
        ReleaseCase{"FieldOnAnotherLivingHero", 2, 0, false, true, false, false, ReleaseCase::Switch},
        ReleaseCase{"FieldOnTheLastSwitchedSlot", 2, 0, false, true, true, false, ReleaseCase::Resume},
        ReleaseCase{"FieldAtGuideStep23Avatar2", 2, 23, false, true, false, false, ReleaseCase::Switch},
        ReleaseCase{"FieldAtGuideStep23Avatar3", 3, 23, false, true, false, false, ReleaseCase::StaysFrozen},
        ReleaseCase{"FieldAtGuideStep33", 1, 33, false, true, false, false, ReleaseCase::StaysFrozen},
        ReleaseCase{"FieldAtGuideStep34", 2, 34, false, true, false, false, ReleaseCase::StaysFrozen},
        ReleaseCase{"HudWithAFullMeter", 2, 0, true, false, false, false, ReleaseCase::CutIn},
        ReleaseCase{"HudWithoutAFullMeter", 2, 0, false, false, false, false, ReleaseCase::Resume},
        ReleaseCase{"HudFullAtGuideStep26", 2, 26, true, false, false, false, ReleaseCase::Resume},
        ReleaseCase{"HudFullAtGuideStep33", 1, 33, true, false, true, false, ReleaseCase::CutIn},
        ReleaseCase{"TouchesOffBetweenPressAndRelease", 2, 0, true, false, false, true, ReleaseCase::Resume}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, AtGuideStep33TheReleaseOnTheHudAdvancesTheGuideBeforeTheCutIn) {
    start({{101, 1}, {104, 1}}, 33);
    fill(1);
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    const size_t next = d().find("guide next 33");
    // The lookups give indices into the log. This one is checked to lie inside it first, so that
    // the comparisons below are about order and not about a missing event.
    ASSERT_LT(next, d().events.size());
    EXPECT_LT(d().find("guide arrow removed"), next);
    EXPECT_LT(next, d().find("cut-in 1 start"));
}

// The guide moves on after "switch end 2", not at the release. Advancing earlier would let the
// next step begin while the switch animation still holds the battle frozen.
TEST_F(CastTest, AtGuideStep26TheEndOfTheSwitchAdvancesTheGuide) {
    start({{101, 1}, {104, 1}}, 26);
    ASSERT_TRUE(down(avatar(2)));
    up(kField);
    ASSERT_TRUE(b.runUntil(6, "switch end 2"));
    EXPECT_EQ(count("guide next 26"), 1);
    EXPECT_GT(d().find("guide next 26"), d().find("switch end 2"));
}

// --- the switch ---

TEST_F(CastTest, TheSwitchFieldsTheNewHeroAtItsKeyFrameAndShowsHisHp) {
    start({{101, 1}, {104, 1}});
    ASSERT_TRUE(down(avatar(2)));
    up(kField);
    // The release alone does not change the hero; slot 1 stays fielded until the animation reaches
    // its key frame.
    EXPECT_EQ(d().player->getHeroIndex(), 1);
    ASSERT_TRUE(b.runUntil(3, "switch key frame, hero on 2"));
    EXPECT_EQ(d().player->getHeroIndex(), 2);
    EXPECT_EQ(count("trigger GENERALS_CHANGE"), 1);
    auto total = std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(d().hudWidget, "hime_hp_total"));
    ASSERT_TRUE(total);
    // The label shows the HP that ManagerBattleBuffer works out for the hero of slot 2, as a whole
    // number behind a slash. The cast drops the decimals that std::to_string would print for a
    // floating-point value.
    EXPECT_EQ(total->getString(), "/" + std::to_string(static_cast<long long>(
                                      ManagerBattleBuffer::getInstance().getGeneralsHp(fx().t_basegenerals[1].get()))));
    ASSERT_TRUE(b.runUntil(3, "switch end 2"));
}

TEST_F(CastTest, TwoSwitchesInARowShowEachIncomingHerosPortrait) {
    start({{101, 1}, {104, 1}, {107, 1}});
    std::vector<std::string> shown;
    for (int slot : {2, 3}) {
        ASSERT_TRUE(down(avatar(slot)));
        up(kField);
        // The portrait is looked up in the animation data registered under one shared name, right
        // after the release. Both switches use that same entry, so an image left from the first
        // would show head_104 again on the second.
        auto data = engine::ArmatureDataManager::getInstance().getAnimationData("change_weapon_2");
        ASSERT_TRUE(data);
        ASSERT_FALSE(data->attachments.empty());
        shown.push_back(data->attachments.front().image);
        // The first switch has to finish before the next press, since avatars refuse a press while
        // an animation is under way.
        ASSERT_TRUE(b.runUntil(3, "switch end " + std::to_string(slot)));
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("head_104"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("head_107"), std::string::npos) << shown[1];
}

// --- the cut-in ---

TEST_F(CastTest, ACastByABenchedHeroFieldsHimThenPlaysTheCutInAndEmptiesHisMeter) {
    // A cast from the bench fields the hero during the release itself, with no frame run in
    // between, whereas a switch waits for its key frame. The log must therefore show
    // GENERALS_CHANGE before the cut-in starts, and the skill's own trigger fires once by its end.
    start({{101, 1}, {104, 1}});
    fill(2);
    ASSERT_TRUE(down(avatar(2)));
    up(avatar(2));
    // He takes the field standing before the cut-in starts.
    EXPECT_EQ(d().player->getHeroIndex(), 2);
    const size_t change = d().find("trigger GENERALS_CHANGE");
    EXPECT_LT(d().find("trigger BUFF"), d().events.size());
    EXPECT_LT(change, d().find("cut-in 2 start"));
    ASSERT_TRUE(b.runUntil(6, "cut-in 2 end"));
    EXPECT_EQ(count("trigger INITIATIVE_SKILL"), 1);
    EXPECT_EQ(fx().getWeapon(2)->getEnergy(), 0);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(d().player->getPlayerState(), PlayerState::IDEL);
}

TEST_F(CastTest, ACastByTheFieldedHeroFiresNeitherBuffNorGeneralsChange) {
    start({{101, 1}, {104, 1}});
    fill(1);
    // BUFF may already have been logged while the battle started, so the count is compared with
    // this earlier one and not with zero.
    const int buffs = count("trigger BUFF");
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    ASSERT_TRUE(b.runUntil(6, "cut-in 1 end"));
    EXPECT_EQ(count("trigger GENERALS_CHANGE"), 0);
    EXPECT_EQ(count("trigger BUFF"), buffs);
}

TEST_F(CastTest, ACastDuringAnAttackLeavesTheHeroReadyToDefend) {
    start({{101, 1}});
    fill(1);
    d().press(testsupport::HeroPress::Kind::Attack);
    frames(2);
    // Confirms that the cast really interrupts an attack. With an idle hero the last check would
    // hold without proving anything.
    ASSERT_EQ(d().player->getPlayerState(), PlayerState::ATTACK);
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    ASSERT_TRUE(b.runUntil(6, "cut-in 1 end"));
    EXPECT_EQ(d().player->getPlayerState(), PlayerState::IDEL);
}

// The cut-in's steps at 60 fps against the skill's play order: 101 plays skill first (3),
// 102 both together (1), 103 the hero first (2).
struct OrderCase {
    int hero;
    int order;
    // Clears the name of the animation event at which the skill normally takes effect.
    bool emptyEffectFrame;
};

class CastOrder : public CastTest, public ::testing::WithParamInterface<OrderCase> {};

// Measures each step from "cut-in 1 start". For hero 103, who plays first, the cast comes at 1.52,
// the effect starts 0.5 later, its hit falls at 2.52 and the end at 1.52 + 1.5 + 0.5 = 3.52. The
// tolerances are a few frames, because steps can only begin on a frame.
TEST_P(CastOrder, TheTimelineFollowsThePortraitThenThePlayOrder) {
    const OrderCase& c = GetParam();
    start({{c.hero, 1}});
    auto skill = fx().getWeapon(1)->getSkill();
    // The expected times hold only for this play order, so a change in the shipped skill data
    // fails here and not in the timing checks.
    ASSERT_EQ(skill->getArmaturePlaySequence(), c.order);
    if (c.emptyEffectFrame) skill->setArmatureEventName("");
    fill(1);
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    const double t0 = timeOf("cut-in 1 start");
    ASSERT_TRUE(b.runUntil(8, "cut-in 1 end"));
    const double cast = timeOf("cast 1") - t0;
    const double fired = timeOf("initiative 1") - t0;
    const double end = timeOf("cut-in 1 end") - t0;
    // The portrait: in over 0.1 s, 1 s still, out over 0.42 s; then the cast.
    EXPECT_NEAR(cast, 1.52, 2.0 / 60);
    // The shipped animations: the hero's cast 0.5 s, the skill effect 1.0 s with "hit" at 0.5 s;
    // then the grey layer's 0.5 s fade.
    const double effectStart = c.order == 2 ? 0.5 : 0.0;
    // Played together, the longer of 0.5 and 1.0 counts; played one after the other, they add up
    // to 1.5. Order 1 thus ends at 3.02, the others at 3.52.
    const double last = c.order == 1 ? 1.0 : 1.5;
    EXPECT_NEAR(end, 1.52 + last + 0.5, 4.0 / 60) << "order " << c.order;
    // Without an event frame the skill still fires, but only when the cut-in ends.
    if (c.emptyEffectFrame)
        EXPECT_NEAR(fired, end, 1.0 / 60);
    else
        EXPECT_NEAR(fired, 1.52 + effectStart + 0.5, 3.0 / 60);
    EXPECT_EQ(count("trigger INITIATIVE_SKILL"), 1);
    EXPECT_GE(end, 2.5);
    EXPECT_LE(end, 3.5 + 4.0 / 60);
}

INSTANTIATE_TEST_SUITE_P(Table, CastOrder,
                         ::testing::Values(OrderCase{101, 3, false}, OrderCase{102, 1, false},
                                           OrderCase{103, 2, false}, OrderCase{102, 1, true}),
                         [](const auto& info) {
                             // Hero 102 appears twice, and test names must be unique within a
                             // suite, so the row without an event name gets a suffix.
                             return "Hero" + std::to_string(info.param.hero) +
                                    (info.param.emptyEffectFrame ? "WithoutEffectFrame" : "");
                         });

// A quarter second is 15 frames, so the halo is checked on both sides of it, after 13 frames and
// after 16, and not on the exact frame.
TEST_F(CastTest, TheHaloStartsAQuarterSecondAfterTheStroke) {
    start({{101, 1}});
    fill(1);
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    EXPECT_TRUE(fx().arm_skill_back_light->isVisible());
    EXPECT_FALSE(fx().arm_skill_halo->isVisible());
    frames(13); // 0.217 s
    EXPECT_FALSE(fx().arm_skill_halo->isVisible());
    frames(3); // 0.267 s
    EXPECT_TRUE(fx().arm_skill_halo->isVisible());
    EXPECT_TRUE(fx().lay_skill_scene_gray->isVisible());
    EXPECT_TRUE(fx().lay_skill_animation_name->isVisible());
}

TEST_F(CastTest, AnEffectAnimationThatCannotPlayCountsAsEndedSoTheBattleResumes) {
    start({{102, 1}});
    fill(1);
    // A cast animation the skeleton lacks and an effect movement the animation lacks.
    auto skill = fx().getWeapon(1)->getSkill();
    skill->s_weapon_play_animation_name = "no_such_cast";
    ASSERT_TRUE(down(avatar(1)));
    up(avatar(1));
    // The effect's armature is removed once the cut-in is running, so no end and no event frame
    // can come from it. The cut-in must still finish, release the freeze and fire the skill once.
    fx().arm_skill_effets = nullptr;
    ASSERT_TRUE(b.runUntil(5, "cut-in 1 end"));
    EXPECT_FALSE(fx().b_skill_animation_doing);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(count("trigger INITIATIVE_SKILL"), 1);
}

// Needs no battle, since the movement is worked out from the skill alone: a package with this
// effect type selects the wanjian family and the level selects which one. Levels 1 and 9 share
// wanjian_5, 35 gives wanjian_8 and 70 gives wanjian_12.
TEST(CastMovement, ASkillCarryingTheHitCountPlaysTheWanjianMovementOfItsLevel) {
    auto owned = BaseSkill::create();
    BaseSkill& skill = *owned;
    auto pkg = std::make_shared<BaseSkillPackage>();
    pkg->n_effect_type = g_enum_n_skill_effect_type::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE;
    skill.t_base_skill_page.push_back(pkg);
    const std::pair<int, const char*> cases[] = {{1, "wanjian_5"}, {9, "wanjian_5"}, {35, "wanjian_8"},
                                                 {70, "wanjian_12"}};
    for (const auto& [level, movement] : cases) {
        skill.n_level = level;
        EXPECT_EQ(SkillEffects::skillEffectMovement(skill), movement) << "level " << level;
    }
    // The level is still 70 here, so the fallback to "Animation1" shows that the level has no say
    // without the effect type.
    pkg->n_effect_type = 0;
    EXPECT_EQ(SkillEffects::skillEffectMovement(skill), "Animation1");
}

// --- the absorb marks ---

struct AbsorbCase {
    const char* name;
    // Pairs of hero id and level, placed in the slots from 1 on.
    std::vector<std::pair<int, int>> team;
    std::vector<double> absorb; // sword, spear, fan, bow
    // One entry per slot, empty slots included; those must stay unmarked.
    std::vector<bool> marked;
};

class CastAbsorb : public CastTest, public ::testing::WithParamInterface<AbsorbCase> {};

// The highest value is sought only among the kinds the team carries, and ties are all marked. In
// SwordFanBow spear and fan share 1.5, but nobody carries a spear, so only the fan hero in slot 2
// is marked. SpearFan carries both and marks both; with all values at 1 every hero present is
// marked.
TEST_P(CastAbsorb, TheHeroesOfTheMostAbsorbedKindTheTeamCarriesAreMarked) {
    const AbsorbCase& c = GetParam();
    start(c.team);
    // A bare monster that never enters the battle: only its absorb values are set for the call.
    BaseMonster m;
    m.enum_n_weapon_absorb_value = c.absorb;
    fx().setShowMonsterAbsorbLight(m);
    for (size_t s = 0; s < c.marked.size(); ++s)
        EXPECT_EQ(fx().absorb_marks[s]->isVisible(), c.marked[s]) << "slot " << s + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CastAbsorb,
    ::testing::Values(AbsorbCase{"SwordFanBow", {{101, 1}, {107, 1}, {110, 1}}, {1.2, 1.5, 1.5, 0.8},
                                 {false, true, false, false}},
                      AbsorbCase{"SpearFan", {{104, 1}, {107, 1}}, {1.2, 1.5, 1.5, 0.8}, {true, true, false, false}},
                      AbsorbCase{"NoneAbsorbedMore", {{101, 1}, {110, 1}}, {1, 1, 1, 1}, {true, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace skilltest
