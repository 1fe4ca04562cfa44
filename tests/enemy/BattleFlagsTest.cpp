/*
 * Runs a table of battle flags through one shared check, then plays out edge cases frame by frame.
 * Each table case brings the battle to the raising of its flag, stops the one side said to lower
 * it, sees the flag outlast a full frame, lets that side run again and expects the flag down, with
 * its effect visible, one frame later. The flags live partly in the global g_battleFlags and
 * partly on the driver's hero and enemy, so the cases read both. The edge tests cover a blow on an
 * attacking monster, an enemy blow nobody answers, and flags raised while loading holds the
 * battle.
 */
#include <functional>

#include "enemy/EnemyTestSupport.h"

namespace {
using namespace enemytest;

// Who lowers a flag: pausing that side shows that nobody else does.
enum class Side { Hero, Enemy, Scene };

// Declared ahead because the two types need each other: FlagCase's arrange takes a Flags&, while
// Flags derives from WithParamInterface<FlagCase>.
class Flags;

struct FlagCase {
    const char* name;
    Side consumer;
    // Brings the battle to the point where the flag is raised next (or raises it, when
    // the test stands in for the raiser).
    std::function<void(Flags&)> arrange;
    // Polled after arrange and again on later frames, so it must only read the flag, never change
    // it.
    std::function<bool(BattleDriver&)> raised;
    // What the consumer did when it lowered the flag.
    std::function<void(BattleDriver&)> effect;
};

class Flags : public EnemyBattle, public ::testing::WithParamInterface<FlagCase> {
protected:
    // Each side has its own switch: the hero stops consuming, the scene stops acting, and the
    // enemy's whole layer is paused. The other two sides keep running, which is what lets the test
    // single out one consumer.
    void pause(Side side, bool paused) {
        switch (side) {
        case Side::Hero:
            d->hero->consumes = !paused;
            break;
        case Side::Scene:
            d->sceneActs = !paused;
            break;
        case Side::Enemy:
            if (paused)
                d->enemy->layer->pause();
            else
                d->enemy->layer->resume();
            break;
        }
    }

public:
    // The monster of the given id on stage and engaged, acting by one sequence.
    BattleDriver& engaged(std::vector<long long> ids, std::vector<std::string> seq) {
        // Only the first id gets the given sequence; a second monster, such as 1002, is left as it
        // was.
        setSequences(ids.front(), {{1.0, std::move(seq)}});
        start(ids);
        engage();
        return *d;
    }
    // The battle started, the first monster called on.
    BattleDriver& started(std::vector<long long> ids) { return start(ids); }
};

// The consumer is stopped only after arrange, which may itself need that side to run the battle up
// to its starting point. Some cases raise the flag directly and skip the wait; the others get up
// to 5 seconds for the chain of events to raise it.
TEST_P(Flags, RaisedByOneSideLoweredByTheOtherOnItsNextFrame) {
    const auto& c = GetParam();
    c.arrange(*this);
    pause(c.consumer, true);
    if (!c.raised(*d)) {
        ASSERT_TRUE(d->runUntil([&] { return c.raised(*d); }, 5)) << "never raised";
    }
    // One full frame with everyone but the consumer at work: a flag still up afterwards was not
    // lowered by another side.
    d->frame();
    ASSERT_TRUE(c.raised(*d)) << "lowered while its consumer was paused";
    pause(c.consumer, false);
    // Exactly one frame, so both the lowering and whatever the effect checks must happen within
    // it.
    d->frame();
    EXPECT_FALSE(c.raised(*d));
    c.effect(*d);
}

// Returns a reference to the global, so a case that assigns through it changes the flag the battle
// reads.
auto& F() {
    return g_battleFlags;
}

// These lambdas sit at namespace scope and capture nothing; the fixture and driver reach them as
// arguments once a test runs.
const FlagCase kCases[] = {
    {"isEnemyAttackEvent", Side::Hero, [](Flags& t) { t.engaged({1001}, {"attack_01"}); },
     [](BattleDriver&) { return F().isEnemyAttackEvent; },
     [](BattleDriver& d) {
         EXPECT_EQ(d.hero->hits, 1);
         // The hero raised isShowHeroDamage; the scene took the stored damage off the hero side.
         EXPECT_EQ(d.heroHp, d.options.heroHp - d.enemy->getHeroDamageValue());
     }},
    {"isShowHeroDamage (guarded blow)", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"attack_01"});
         d.hero->defence = ScriptedHero::Defence::Guard;
     },
     [](BattleDriver&) { return F().isShowHeroDamage; },
     [](BattleDriver& d) {
         EXPECT_EQ(d.hero->guards, 1);
         // Without this, a stored damage of 0 would let the next comparison pass although nothing
         // was taken off.
         EXPECT_GT(d.enemy->getHeroDamageValue(), 0);
         EXPECT_EQ(d.heroHp, d.options.heroHp - d.enemy->getHeroDamageValue());
     }},
    {"isStartDamageEnemy", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.hero->strike(50);
     },
     [](BattleDriver&) { return F().isStartDamageEnemy; },
     [](BattleDriver& d) { EXPECT_EQ(d.monsterHp, d.enemy->getMaxHp() - 50); }},
    {"startStackScreen", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.hero->strike(50);
     },
     [](BattleDriver&) { return F().startStackScreen; }, [](BattleDriver&) {}},
    {"isUpdateUI", Side::Hero,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.hero->strike(50);
     },
     [](BattleDriver& d) { return d.hero->isUpdateUI; }, [](BattleDriver&) { EXPECT_EQ(F().attackCombo, 1); }},
    {"isStartSetPlayerSmallState", Side::Hero,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.hero->strike(50);
     },
     [](BattleDriver& d) { return d.hero->isStartSetPlayerSmallState; },
     [](BattleDriver& d) { EXPECT_EQ(d.hero->energyGrants, 1); }},
    {"isHeroKeyFrame", Side::Enemy,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.hero->strike(50);
     },
     [](BattleDriver& d) { return d.hero->isHeroKeyFrame; },
     [](BattleDriver& d) {
         // Landed on an idle monster: hurt, and no sparks.
         EXPECT_EQ(d.enemy->getEnemyState(), enemyState::HURT);
         EXPECT_FALSE(F().isPlayHurtEffect);
     }},
    {"isPlayHurtEffect", Side::Enemy,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"attack_01"});
         d.enemy->setEnemyHurtEftNature("fire");
         F().isPlayHurtEffect = true; // as the skill system raises it for its damage
     },
     [](BattleDriver&) { return F().isPlayHurtEffect; },
     [](BattleDriver& d) {
         ASSERT_EQ(d.enemy->hurtSparks.size(), 3u);
         EXPECT_TRUE(d.enemy->hurtSparks[0]->isVisible());
         EXPECT_EQ(d.enemy->hurtSparks[0]->getArmatureName(), "enemy_hurt_fire");
     }},
    {"enemyIsStartDead", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.enemy->monsterDeadLogic(); // as the battle scene's death arbitration calls it
     },
     [](BattleDriver&) { return F().enemyIsStartDead; },
     [](BattleDriver&) { EXPECT_FALSE(F().g_enemy_play_other_action); }},
    {"g_dropGold", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001}, {"loading_01"});
         d.enemy->monsterDeadLogic();
     },
     [](BattleDriver&) { return F().g_dropGold; }, [](BattleDriver& d) { EXPECT_TRUE(d.logged("gold")); }},
    {"g_updateEnemyLevelState", Side::Enemy,
     [](Flags& t) {
         t.engaged({1001, 1002}, {"loading_01"});
         F().g_updateEnemyLevelState = true; // as the end of the gold animation raises it
     },
     [](BattleDriver&) { return F().g_updateEnemyLevelState; },
     [](BattleDriver& d) {
         // The index counts from 1, so 2 is the second monster, which is why arrange starts two.
         // With another monster to meet the hero is asked to run; after the last one he is asked
         // for VICTORY instead.
         EXPECT_EQ(d.enemy->getEnemyIndex(), 2);
         EXPECT_EQ(d.hero->statesAsked.back(), PlayerState::RUN);
     }},
    {"isFirstEnterScene", Side::Scene,
     [](Flags& t) {
         auto& d = t.engaged({1001, 1002}, {"loading_01"});
         d.sceneActs = false;
         // Raises the previous case's flag as the trigger; isFirstEnterScene then has to follow
         // from the battle's own handling while the scene is held.
         F().g_updateEnemyLevelState = true;
     },
     [](BattleDriver&) { return F().isFirstEnterScene; },
     [](BattleDriver& d) {
         ASSERT_TRUE(d.enemy->enemy);
         EXPECT_EQ(d.enemy->enemy->getId(), 1002);
         EXPECT_TRUE(d.logged("enter 1002"));
     }},
    {"comeOnOver", Side::Scene,
     [](Flags& t) {
         // Uses started rather than engaged because this flag belongs to the monster's arrival,
         // before the fight.
         auto& d = t.started({1001});
         ASSERT_TRUE(d.runUntil([&] { return d.enemy->getEnemyState() == enemyState::COME; }, 2));
     },
     [](BattleDriver& d) { return d.enemy->comeOnOver == true; },
     [](BattleDriver& d) {
         EXPECT_TRUE(F().g_enemy_play_other_action);
         EXPECT_EQ(d.enemy->getEnemyState(), enemyState::IDEL);
     }},
};

// Test names must be unique and free of spaces and brackets, so the name is cut at its first
// space: "isShowHeroDamage (guarded blow)" becomes "isShowHeroDamage". A name without a space
// stays whole, since find then returns npos.
INSTANTIATE_TEST_SUITE_P(Protocol, Flags, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    n = n.substr(0, n.find(' '));
    return n;
});

} // namespace

namespace {
using namespace enemytest;

class FlagEdges : public EnemyBattle {
protected:
    void engagedOn(std::vector<std::string> seq) {
        setSequences(1001, {{1.0, std::move(seq)}});
        start({1001});
        engage();
    }
};

TEST_F(FlagEdges, ABlowOnAnAttackingMonsterShowsSparksNextFrameAndTheAttackGoesOn) {
    engagedOn({"attack_01"});
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::ATTACK; }, 3));
    d->frame();
    enemy().setEnemyHurtEftNature("water");
    hero().strike(40);
    // Holding the enemy for one frame keeps the strike waiting, which fixes the frame after the
    // resume as the one where it lands. The checks can then separate the landing, with the flag up
    // and no sparks, from the sparks one frame later.
    d->enemy->layer->pause();
    d->frame();
    d->enemy->layer->resume();
    d->frame(); // the blow lands
    EXPECT_TRUE(g_battleFlags.isPlayHurtEffect);
    EXPECT_EQ(enemy().getEnemyState(), enemyState::ATTACK);
    EXPECT_TRUE(enemy().hurtSparks.empty());
    d->frame(); // the sparks
    EXPECT_FALSE(g_battleFlags.isPlayHurtEffect);
    ASSERT_FALSE(enemy().hurtSparks.empty());
    EXPECT_TRUE(enemy().hurtSparks[0]->isVisible());
    EXPECT_EQ(enemy().getEnemyState(), enemyState::ATTACK);
    EXPECT_TRUE(enemy().isEnemyAttack());
}

TEST_F(FlagEdges, AnEnemyBlowLeftUnresolvedIsDroppedWhenTheAttackEnds) {
    engagedOn({"attack_01"});
    hero().defence = ScriptedHero::Defence::Ignore;
    ASSERT_TRUE(d->runUntil([] { return g_battleFlags.isEnemyAttackEvent; }, 3));
    // The hit comes at 0.9 s of a 1.4 s attack: the flag stands until the attack's end.
    d->runFor(0.4);
    // About 0.9 + 0.4 = 1.3 s into the attack, still short of its 1.4 s end. The next wait reaches
    // about 1.6 s, so the drop must come around the end.
    EXPECT_TRUE(g_battleFlags.isEnemyAttackEvent);
    ASSERT_TRUE(d->runUntil([] { return !g_battleFlags.isEnemyAttackEvent; }, 0.3));
    EXPECT_EQ(hero().hits, 0);
    // The flag went down without a hit, so the hero's HP is untouched: the blow is discarded, not
    // applied late.
    EXPECT_EQ(d->heroHp, d->options.heroHp);
}

TEST_F(FlagEdges, WhileTheLoadingScreenRunsRaisedFlagsWaitAndNothingActs) {
    engagedOn({"loading_01"});
    hero().consumes = false;
    hero().strike(30);
    g_battleFlags.g_updateEnemyLevelState = true;
    g_load_update_pause = true;
    const auto actionBefore = enemy().enemyCurrentAction;
    // Two seconds would be ample for both raised flags to be consumed if loading did not hold the
    // battle.
    d->runFor(2);
    EXPECT_TRUE(hero().isHeroKeyFrame);
    EXPECT_TRUE(g_battleFlags.g_updateEnemyLevelState);
    EXPECT_FALSE(g_battleFlags.isStartDamageEnemy);
    EXPECT_EQ(enemy().getEnemyIndex(), 1);
    g_load_update_pause = false;
    // One frame after loading ends, both waiting flags are taken, so the pause delayed them
    // without losing them.
    d->frame();
    EXPECT_FALSE(hero().isHeroKeyFrame);
    EXPECT_FALSE(g_battleFlags.g_updateEnemyLevelState);
    d->frame(); // the scene takes the landed blow on its next frame
    EXPECT_EQ(d->monsterHp, enemy().getMaxHp() - 30);
    EXPECT_EQ(hero().statesAsked.back(), PlayerState::VICTORY); // the only monster: the wave check ends the battle
}

} // namespace
