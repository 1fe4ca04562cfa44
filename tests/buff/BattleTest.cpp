// Buffs in a running battle: the real hero and enemy actors with the battle's skill system
// and the buff engine attached, the battle scene's part played by the driver. Each case
// applies its shipped package by hand, as the effect application does (the mutex test, then
// a refresh or a new buff at the selector's targets), beside what the team's skills do.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "GameGlobal.h"
#include "LoadGameData.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "game/BattleFlags.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerWeapon.h"
#include "support/BattleDriver.h"
#include "support/RecordTables.h"

namespace bufftest {
namespace {
using testsupport::BattleDriver;
using testsupport::HeroPress;
namespace E = g_enum_n_skill_effect_type;

// Rows are searched in file order and the first match wins. A missing id is recorded with
// ADD_FAILURE, since an ASSERT cannot be used in a function that returns a value; the empty object
// lets the caller carry on to a failed test.
engine::Json shippedPackageRow(int id) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/res/json/HeroSkillEffectInfo.json");
    const engine::Json rows = engine::Json::parse(in);
    for (const auto& r : rows)
        if (r.value("effect_id", 0) == id) return r;
    ADD_FAILURE() << "no package " << id;
    return engine::Json::object();
}

class BuffBattle : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        ManagerMonster::clear();
        g_data_config = LoadGameData::getDataConfig();
        tables = testsupport::RecordTables::load();
        // Monster 1001 strikes with "attack_01", then rests three idle loops.
        engine::Json list = engine::Json::array();
        // The list holds a single sequence, so the weighted choice has one possible result and the
        // monster's timing is the same in each run.
        list.push_back({{"weight", 1.0}, {"actionSeq", {"attack_01", "loading_01", "loading_01", "loading_01"}}});
        engine::Json table = engine::Json::object();
        table["1001"] = list;
        // The entry passes through the table's own decoder, so it has the form the monster's AI
        // reads. The small table holds one key, hence begin(); other monsters' entries are left
        // alone.
        ai_array.entries["1001"] = MonsterAiTable::decode(table).entries.begin()->second;
    }
    // The driver goes first, while the managers its battle used are still filled. SetUp changed
    // the shared ai_array, which outlives the test, so the enemy tables are loaded again at the
    // end.
    void TearDown() override {
        d.reset();
        ManagerMonster::clear();
        ManagerWeapon::clear();
        loadEnemyTables();
    }
    // Attack, defense and HP are fixed over the table's values, so the cases can reckon with round
    // numbers. The high default HP keeps the hero alive through a long fight.
    GeneralsPtr hero(int id, double hp = 100000) {
        auto h = tables->buildHero(id);
        h->setIsAlive(true);
        h->setAttack(100);
        h->setDefense(0);
        h->setHp(hp);
        return h;
    }
    GeneralsPtr heroOfElement(int element) {
        // The first match only supplies the id; the hero returned is built anew by hero(), with
        // the fixed values.
        for (int id : tables->heroIds())
            if (auto h = tables->buildHero(id); h && h->getAttributeType() == element) return hero(id);
        ADD_FAILURE() << "no hero of element " << element;
        return hero(101);
    }
    // Returns once the monster has engaged, so a case starts counting from a running fight. That
    // wait is an EXPECT because the function returns a reference. Must be called before shipped()
    // and apply(), which use the driver.
    BattleDriver& start(std::vector<GeneralsPtr> team, double monsterHp, double monsterAp = 120) {
        testsupport::BattleDriverOptions o;
        o.team = std::move(team);
        o.rotation = true;
        o.buffEngine = true;
        d = std::make_unique<BattleDriver>(o);
        auto m = ManagerMonster::getInstance().createMonster(1001);
        m->setHp(monsterHp);
        m->setAp(monsterAp);
        d->start({m});
        EXPECT_TRUE(d->runUntil([&] { return d->logged("engage 1001"); }, 5));
        return *d;
    }
    // A shipped package of a level-1 skill, owned by the hero on stage.
    std::shared_ptr<BaseSkillPackage> shipped(int id) {
        auto skill = BaseSkill::create();
        // The level is set before the row is read, so values that grow by level can be worked out
        // for level 1.
        skill->setLevel(1);
        auto p = skill->addPackage();
        p->initWithConfig(shippedPackageRow(id));
        p->n_generals_id = d->player->getCurHero()->getId();
        // Only the package is returned, so the fixture holds the skill that owns it for the length
        // of the test.
        skills.push_back(skill);
        return p;
    }
    void apply(const std::shared_ptr<BaseSkillPackage>& p) {
        auto& buffs = ManagerBattleBuffer::getInstance();
        const auto m = buffs.isMutex(*p);
        // Only answer 0, no conflict, is expected here; a replacement is not carried out. A failed
        // ASSERT leaves this helper but not the calling test.
        ASSERT_EQ(m.answer, 0);
        // When isOverlay returns true the package has been dealt with as a refresh, so no second
        // buff is added.
        if (!buffs.isOverlay(*p)) {
            auto [targets, side] = buffs.getTargetObjArrayAndObjType(*d->effects, *p);
            ASSERT_NE(side, 0);
            buffs.addBuffer(*p, targets);
        }
    }
    std::vector<int> activeIds() const {
        std::vector<int> ids;
        for (const auto& b : ManagerBattleBuffer::getInstance().allBuffers())
            ids.push_back(b->baseSkillPackage->n_id);
        return ids;
    }
    // Filters the calls recorded by the skill effects. The record keeps growing, so cases clear it
    // right before the stretch they measure.
    std::vector<SkillSystem::Call> callsOf(const std::string& what) const {
        std::vector<SkillSystem::Call> out;
        for (const auto& c : d->effects->calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::unique_ptr<testsupport::RecordTables> tables;
    std::unique_ptr<BattleDriver> d;
    std::vector<std::shared_ptr<BaseSkill>> skills;
};

// Replays the shield's arithmetic next to the battle. With 160 points and blows of 120, the first
// passes 0 and leaves 40, the second passes 80 and leaves 0. The monster's million HP keeps it
// alive meanwhile.
TEST_F(BuffBattle, ShieldTakesTheBlowsUntilItBreaksAndTheHeroTakesTheExcess) {
    auto& d = start({hero(101)}, 1e6);
    auto shield = shipped(10047);
    const double points = shield->getEffectTypeValue1(); // 150 + 10 a level
    ASSERT_EQ(points, 160);
    apply(shield);
    d.effects->calls.clear();
    const size_t from = d.events.size();
    ASSERT_TRUE(d.runUntil([&] { return activeIds().empty(); }, 8));

    // Each blow met the shields once; what passed is what the hero took.
    std::vector<double> blows;
    for (const auto& c : callsOf("getBufferValueAndHandle"))
        if (c.type == E::GENERALS_HURT_SHIELD_POINT_REDUCE) blows.push_back(c.value);
    // Two more frames give the last blow time to reach the event log, as the shield can vanish
    // before the hero's loss is written.
    d.frames(2);
    std::vector<long long> taken;
    for (size_t i = from; i < d.events.size(); ++i)
        if (d.events[i].what.rfind("hero takes ", 0) == 0) taken.push_back(std::stoll(d.events[i].what.substr(11)));
    // At least two blows are needed to show that the points carry over from one to the next. The
    // equal sizes checked next make taken[i] valid in the loop.
    ASSERT_GE(blows.size(), 2u);
    ASSERT_EQ(taken.size(), blows.size());
    double left = points;
    for (size_t i = 0; i < blows.size(); ++i) {
        const double passed = blows[i] < left ? 0 : blows[i] - left;
        left = std::max(0.0, left - blows[i]);
        EXPECT_EQ(taken[i], static_cast<long long>(passed)) << "blow " << i << " of " << blows[i];
    }
    // Zero left shows that damage used the shield up, rather than its time running out.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(callsOf("removeSkillEffectArmByBaseSkillPackage").size(), 1u);
}

TEST_F(BuffBattle, StunHoldsTheMonsterForItsValueInSeconds) {
    auto& d = start({hero(101)}, 1e6);
    auto stun = shipped(10002);
    const double seconds = stun->getEffectTypeValue1(); // its duration is "A"
    ASSERT_DOUBLE_EQ(stun->getContinueTime(), seconds);
    apply(stun);
    // Adding the buff does not by itself put the monster into the stunned state here, so the case
    // does that step by hand.
    d.enemy->setAiVertigo();
    const double t0 = d.time();
    bool attackedWhileStunned = false;
    while (ManagerBattleBuffer::getInstance().isBufferOn(E::ENEMY_VERTIGO)) {
        d.frame();
        attackedWhileStunned |= d.enemy->isEnemyAttack();
        // Asked again because the frame just run may have ended the stun, after which the monster
        // is free to leave the state.
        if (ManagerBattleBuffer::getInstance().isBufferOn(E::ENEMY_VERTIGO)) {
            ASSERT_EQ(d.enemy->getEnemyState(), enemyState::VERTIGO);
        }
        // Stops the loop if the stun never ends.
        ASSERT_LT(d.time() - t0, seconds + 1);
    }
    // The tolerance is 0.025 s, one and a half steps at 60 fps, as the end can only be seen on a
    // frame boundary.
    EXPECT_NEAR(d.time() - t0, seconds, 1.5 / 60);
    EXPECT_FALSE(attackedWhileStunned);
    EXPECT_TRUE(d.runUntil([&] { return d.enemy->isEnemyAttack(); }, 4)) << "the monster never acted again";
}

TEST_F(BuffBattle, PoisonAsksForItsDamageFiveTimesAndEnds) {
    auto& d = start({hero(101)}, 50000);
    auto poison = shipped(10032);
    apply(poison);
    d.effects->calls.clear();
    d.runFor(7);
    const auto hurts = callsOf("setEnemyHurt");
    ASSERT_EQ(hurts.size(), 5u);
    for (const auto& h : hurts) {
        EXPECT_EQ(h.type, int(SkillEffects::HurtMode::Flag));
        // Each of the five is measured against the full 50000 HP, not against what earlier damage
        // left.
        EXPECT_NEAR(h.value, poison->getEffectTypeValue1() * 50000, 1e-6);
    }
    EXPECT_TRUE(activeIds().empty());
}

// The monster has 60 HP so the hero's attacks soon kill it, and an AP of 1 so it hardly hurts him.
// Element 2 is chosen to suit the fire-hero package.
TEST_F(BuffBattle, MonsterDeathTakesTheMonsterSideTimedAndPerMonsterBuffs) {
    auto& d = start({heroOfElement(2)}, 60, 1);
    apply(shipped(10032)); // monster side, timed
    apply(shipped(10062)); // monster side, per monster
    apply(shipped(10009)); // hero side (fire heroes), per monster
    ASSERT_EQ(activeIds().size(), 3u);
    // Twelve presses 0.7 s apart run from 0.1 to 7.8 s from now, inside the 10 s allowed for the
    // death.
    for (int i = 0; i < 12; ++i)
        d.pressAt(d.time() + 0.1 + i * 0.7, HeroPress::Kind::Attack);
    ASSERT_TRUE(d.runUntil([&] { return d.logged("dies 1001"); }, 10));
    EXPECT_EQ(activeIds(), std::vector<int>{10009});
}

TEST_F(BuffBattle, AHeroPutOnStageGetsHisBattleHp) {
    auto a = hero(101, 1000), b = hero(104, 700);
    auto& d = start({a, b}, 1e6);
    EXPECT_EQ(d.player->getHeroMaxHp(), 1000);
    auto limit = shipped(10047);
    // The shipped shield is borrowed for its value of 160 and turned into an HP limit buff for all
    // heroes that also works off stage. The fields are changed after the row is read and before
    // apply, which selects targets by them.
    limit->n_effect_type = E::PLAYER_HP_LIMIT_POINT_ADD;
    limit->n_skill_trigger_type = g_enum_n_skill_trigger_type::GENERALS_ALL;
    limit->b_need_battle = false;
    apply(limit);
    d.player->changeWeapon(b);
    // The second hero's own 700 plus the buff gives 860; the first hero's 1000 must not carry
    // over.
    EXPECT_EQ(d.player->getHeroMaxHp(), 700 + 160);
}

} // namespace
} // namespace bufftest
