/*
 * Plays waves of monsters through the battle driver and checks what happens from one to the next:
 * death, gold, the next entry, victory, and the sounds loaded and played on the way. Tests that
 * need a fixed behaviour replace the monster's sequences before the battle starts, then step the
 * driver until an event shows up. They compare event times, battle flags, calls on the skills
 * object and the states the scripted hero was asked for.
 */
#include <algorithm>
#include <set>

#include "enemy/EnemyTestSupport.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerSacred.h"

namespace {
using namespace enemytest;
namespace T = g_enum_n_skill_trigger_state;

class Wave : public EnemyBattle {
protected:
    // The monster on stage, engaged and idle, then one blow that takes all its HP.
    void killTheMonsterOnStage() {
        // Needs start() to have run, since enemy() and hero() reach through the driver. A failed
        // ASSERT in a helper leaves only the helper, so the calling test goes on and checks for
        // the death itself.
        engage();
        hero().strike(enemy().getMaxHp());
        ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::DEAD; }, 1));
    }

    // Gives the time of the first event with exactly this text, or -1 if there is none. Callers
    // wait for the event first, so that -1 does not end up in a time difference.
    double timeOf(const std::string& what) const {
        for (const auto& e : d->events)
            if (e.what == what) return e.time;
        return -1;
    }
};

TEST_F(Wave, ADeadMonsterDropsGoldThenTheNextComesOn) {
    // One sequence with the whole weight of 1.0 leaves the behaviour nothing else to pick, so no
    // attack disturbs the timings measured below.
    setSequences(1001, {{1.0, {"loading_01"}}});
    start({1001, 1002});
    killTheMonsterOnStage();
    ASSERT_TRUE(d->logged("dies 1001"));

    // The death: its buffs go, the round ends, the trigger fires, "dead_01" plays.
    auto& skills = d->skills();
    EXPECT_EQ(skills.countCalls("removeBufferByType", 1), 1);
    EXPECT_EQ(skills.countCalls("resetRoundInfo", 0), 1);
    EXPECT_EQ(skills.countCalls("setSkillTriggerState", T::ENEMY_DIE), 1);
    EXPECT_EQ(enemy().enemyCurrentAction, "dead_01");
    EXPECT_FALSE(g_battleFlags.g_enemy_play_other_action);
    // Kept because the same enemy object goes on to present the next monster with another node.
    // The later checks that the first node is hidden and then detached need this pointer.
    auto firstNode = enemy().armature;

    // "dead_01" lasts 1.2 s; its end hides the monster and drops the gold.
    ASSERT_TRUE(d->runUntil([&] { return d->logged("gold"); }, 2));
    EXPECT_NEAR(timeOf("gold") - timeOf("dies 1001"), 1.2, 0.05);
    EXPECT_FALSE(firstNode->isVisible());
    // The index is 1 while the first monster is on stage and 2 once the second is called on, so it
    // is one ahead of a position counted from 0.
    EXPECT_EQ(enemy().getEnemyIndex(), 1);

    // The end of the gold animation: the wave check calls the next monster on and the hero runs.
    ASSERT_TRUE(d->runUntil([&] { return d->logged("enter 1002"); }, 2));
    EXPECT_NEAR(timeOf("enter 1002") - timeOf("gold"), d->options.goldSeconds, 0.05);
    EXPECT_EQ(enemy().getEnemyIndex(), 2);
    EXPECT_EQ(hero().statesAsked.back(), PlayerState::RUN);
    ASSERT_TRUE(enemy().enemy);
    EXPECT_EQ(enemy().enemy->getId(), 1002);
    EXPECT_EQ(enemy().getAniType_(), "ossel");
    EXPECT_TRUE(enemy().getSkeleton());
    EXPECT_EQ(firstNode->getParent(), nullptr);
    EXPECT_EQ(enemy().getMaxHp(), 270);
    EXPECT_EQ(g_battleFlags.enemySelectedAttr, "fire");
    // The hero is told one nature per monster, in order of entry: earth for 1001, then fire for
    // 1002.
    EXPECT_EQ(hero().naturesTold, (std::vector<std::string>{"earth", "fire"}));

    // It shows when its entry starts, and engages when both are in place.
    EXPECT_FALSE(enemy().armature->isVisible());
    ASSERT_TRUE(d->runUntil([&] { return enemy().getEnemyState() == enemyState::COME; }, 1));
    ASSERT_TRUE(d->runUntil([&] { return enemy().armature->isVisible(); }, 0.1));
    EXPECT_EQ(enemy().enemyCurrentAction, "run_01");
    ASSERT_TRUE(d->runUntil([&] { return d->logged("engage 1002"); }, 1.1));
    EXPECT_TRUE(g_battleFlags.g_enemy_play_other_action);
}

TEST_F(Wave, TheLastMonsterEndsTheBattleWithNoMonsterAfterIt) {
    setSequences(1001, {{1.0, {"loading_01"}}});
    start({1001});
    killTheMonsterOnStage();
    ASSERT_TRUE(d->runUntil([&] { return d->won(); }, 4));
    EXPECT_EQ(std::count(hero().statesAsked.begin(), hero().statesAsked.end(), PlayerState::VICTORY), 1);
    // RUN is what the hero is asked for when another monster follows, as in the test above. A
    // count of zero shows that the end of the wave went straight to victory.
    EXPECT_EQ(std::count(hero().statesAsked.begin(), hero().statesAsked.end(), PlayerState::RUN), 0);
    EXPECT_FALSE(g_battleFlags.g_startScheduler);
    EXPECT_FALSE(g_battleFlags.isFirstEnterScene);
    EXPECT_EQ(enemy().getEnemyIndex(), 1);
    EXPECT_FALSE(d->logged("enter 1002"));
}

TEST_F(Wave, AMonsterThatDiesWithEveryHeroDeadDropsNoGold) {
    setSequences(1001, {{1.0, {"loading_01"}}});
    start({1001, 1002});
    engage();
    hero().allDead = true;
    // The death is called directly, with no blow from the hero. Two seconds outlast the 1.2 s of
    // "dead_01", so the monster has been hidden by then, and gold or a next monster would have
    // shown up.
    enemy().monsterDeadLogic();
    d->runFor(2);
    EXPECT_EQ(enemy().getEnemyState(), enemyState::DEAD);
    EXPECT_FALSE(enemy().armature->isVisible());
    EXPECT_FALSE(d->logged("gold"));
    EXPECT_EQ(enemy().getEnemyIndex(), 1);
}

TEST_F(Wave, TheRecordAlreadyOnStageChangesNothing) {
    start({1001});
    engage();
    // Recognisable values are planted in the action state. If passing the record already on stage
    // did any work on them, or told the hero the nature a second time, the checks below would see
    // it.
    enemy().actionId = 3;
    enemy().nextState = true;
    auto node = enemy().armature;
    enemy().changeNextEnemy(enemy().enemy);
    EXPECT_EQ(enemy().armature, node);
    EXPECT_EQ(enemy().actionId, 3);
    EXPECT_TRUE(enemy().nextState);
    EXPECT_EQ(hero().naturesTold.size(), 1u);
}

TEST_F(Wave, AWaveOfEveryKindRunsToTheVictory) {
    // Armature and skeleton monsters, a boss with an action of its own, and a dragon boss
    // whose sequences the table holds as an object.
    std::vector<std::shared_ptr<BaseMonster>> wave;
    for (long long id : {1001, 1002, 1009, 1101})
        wave.push_back(ManagerMonster::getInstance().createMonster(id));
    wave.push_back(ManagerSacred::getInstance().createSacred(8001));
    // The driver is built by hand because the fixture's start() takes only ids and sets up a hero
    // that never strikes, while this wave includes a record from ManagerSacred and needs a hero
    // that fights.
    d = std::make_unique<BattleDriver>();
    d->hero = std::make_shared<ScriptedHero>();
    d->hero->attackEvery = 0.6;
    d->hero->blowDamage = 400;
    d->start(wave);
    // 180 is a limit and not an expected length. The wait ends when the battle is over either way,
    // and the next check tells victory from defeat.
    ASSERT_TRUE(d->runUntil([&] { return d->over(); }, 180));
    EXPECT_TRUE(d->won());
    for (const char* id : {"1001", "1002", "1009", "1101", "8001"})
        EXPECT_TRUE(d->logged(std::string("dies ") + id)) << id;
    // This is the fixture's logged(), which searches the captured engine log, not the driver's
    // logged() used in the loop above.
    EXPECT_FALSE(logged("stands idle"));
    // The fixture's TearDown clears ManagerMonster only, so this manager is cleared here.
    ManagerSacred::clear();
}

// --- sounds ---

TEST_F(Wave, SoundsArePreloadedOnceForTheBattleAndReleasedWhenTheLayerLeaves) {
    // 1001 and 1009 share their animation set and its sounds.
    start({1001, 1009, 1002});
    auto* audio = engine::AudioEngine::getInstance().recordingBackend();
    // The multiset keeps repeats. Comparing it as a set checks which files were loaded, and
    // comparing sizes checks that none was loaded twice: two animation sets with five sounds each
    // make 10 files for three monsters.
    std::multiset<std::string> preloaded;
    for (const auto& r : audio->recordsOf(engine::AudioRecord::Kind::PreloadEffect))
        preloaded.insert(r.file);
    std::set<std::string> expected;
    for (const char* res : {"monster_01", "monster_02"})
        for (const char* what : {"_attack1", "_attack2", "_attack3", "_hurt", "_dead"})
            expected.insert("res/sound/monsterSE/" + std::string(res) + what + ".mp3");
    EXPECT_EQ(std::set<std::string>(preloaded.begin(), preloaded.end()), expected);
    EXPECT_EQ(preloaded.size(), expected.size()) << "a sound was preloaded twice";

    enemy().layer->removeFromParent();
    std::set<std::string> unloaded;
    for (const auto& r : audio->recordsOf(engine::AudioRecord::Kind::UnloadEffect))
        unloaded.insert(r.file);
    EXPECT_EQ(unloaded, expected);
    // The clean-up stopped the frame update: nothing runs on after the exit.
    EXPECT_FALSE(enemy().layer->isScheduled("updateEnemyFrame"));
}

TEST_F(Wave, AFrameEventWithASoundPlaysItAndAMonsterWithoutSoundsPlaysNone) {
    setSequences(1001, {{1.0, {"attack_02"}}});
    setSequences(1002, {{1.0, {"attack_02"}}});
    // Only the sound entry of 1002 goes; its attack sequence stays. The silence checked at the end
    // therefore comes from the missing sounds and not from a monster that does nothing.
    sound_config_array.entries.erase("1002");
    start({1001, 1002});
    engage();
    ASSERT_TRUE(d->runUntil([] { return !soundsPlayed().empty(); }, 3));
    EXPECT_EQ(soundsPlayed().front(), "monster_01_attack2");

    enemy().monsterDeadLogic();
    ASSERT_TRUE(d->runUntil([&] { return d->logged("engage 1002"); }, 6));
    // Counted once the second monster has engaged, so sounds of the first are already included.
    // The check on HIT triggers keeps the test from passing just because no blow was struck.
    const auto before = soundsPlayed().size();
    d->runFor(5);
    EXPECT_GT(d->skills().countCalls("setSkillTriggerState", T::HIT), 1) << "the second monster never struck";
    EXPECT_EQ(soundsPlayed().size(), before);
}

} // namespace
