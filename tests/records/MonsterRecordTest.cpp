/*
 * Checks how monsters and dragon bosses are built from their tables: lookup by id, factors read by
 * position, defaults for missing columns, and rows that are left out with a log line. The fixture
 * tests use small tables made for these cases and collect the log; the last test reads the
 * repository's own data instead. Both factories are singletons held in globals, so they are
 * cleared around tests to keep one data set from serving another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/BaseSkillPackage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "support/RecordTables.h"

namespace {
class MonsterFactories : public ::testing::Test {
protected:
    // The log sink goes in before a factory is first obtained, so lines logged while it reads its
    // table are kept as well.
    void SetUp() override {
        engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
        engine::FileUtils::getInstance().setSearchPaths({"tests/fixtures/records_monsters"});
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        ManagerMonster::clear();
        ManagerSacred::clear();
    }
    // The sink captures this and has to be removed before the fixture object goes away.
    void TearDown() override {
        ManagerMonster::clear();
        ManagerSacred::clear();
        engine::setLogSink(nullptr);
    }
    std::vector<std::string> log;
};
} // namespace

TEST_F(MonsterFactories, NumberAndTextIdsFillTheSameRowIntoIndependentRecords) {
    auto& f = ManagerMonster::getInstance();
    EXPECT_EQ(g_managermonster.get(), &f);
    // The three overloads, by number, by text and by Json value, must reach the same row.
    auto a = f.createMonster(1001);
    auto b = f.createMonster(std::string_view("1001"));
    auto c = f.createMonster(engine::Json("1001"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getName(), b->getName());
    EXPECT_EQ(c->getId(), 1001);
    EXPECT_EQ(a->getAniType(), "ossel");
    EXPECT_EQ(a->getRes(), "monster_01");
    EXPECT_EQ(a->getBossAvatar(), "boss_avatar_monster_01");
    EXPECT_DOUBLE_EQ(a->getHp(), 320);
    EXPECT_DOUBLE_EQ(a->getZoom(), 0.9);
    EXPECT_EQ(a->getGrade(), 2);
    EXPECT_TRUE(a->getMonsterIsAlive());
    // Changes both the alive flag and the factor list of one record. The second record and one
    // created afterwards must still read the table's 1.5, so a battle may alter its monster
    // without affecting later ones.
    a->setMonsterAlive(false);
    a->enum_n_weapon_absorb_value[0] = 9;
    EXPECT_TRUE(b->getMonsterIsAlive());
    EXPECT_DOUBLE_EQ(b->getWeaponAbsorbValue(1), 1.5);
    EXPECT_DOUBLE_EQ(f.createMonster(1001)->getWeaponAbsorbValue(1), 1.5);
    EXPECT_EQ(f.createMonster(9999), nullptr);
    // Text is compared with the key as written, so a leading zero finds nothing. A Json value that
    // is neither number nor text gives null too.
    EXPECT_EQ(f.createMonster(std::string_view("01001")), nullptr);
    EXPECT_EQ(f.createMonster(engine::Json::array()), nullptr);
    // The row that is no row is left out with a line naming it.
    EXPECT_EQ(f.createMonster(1004), nullptr);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& l) { return l.find("AllMonsters.json: monster 1004") != std::string::npos; }),
              log.end());
}

TEST_F(MonsterFactories, FactorsByPositionAndNatureNumbers) {
    auto& f = ManagerMonster::getInstance();
    // Factors are read by positions that start at 1. Position 0 and positions past the end of the
    // list read 0, so each array begins with 0 and runs beyond the usual length.
    struct Case {
        int id;
        double weapon[6]; // positions 0..5
        double nature[8]; // positions 0..7
        double attack[5]; // positions 0..4
        std::optional<int> natureNumber;
    };
    const Case cases[] = {
        // sword 1.5, spear 1, fan 0.5, bow 0.8
        {1001, {0, 1.5, 1, 0.5, 0.8, 0}, {0, 0.5, 0.75, 0.3, 0.5, 0.5, 0.5, 0}, {0, 1.0, 1.3, 1.8, 0}, 1},
        // a list of two leaves fan and bow at 0; a list of seven adds a position
        {1002, {0, 0.7, 0.9, 0, 0, 0}, {0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.9}, {0, 1.2, 0, 0, 0}, 6},
        // no lists at all; a nature outside the six has no number
        {1003, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto m = f.createMonster(c.id);
        ASSERT_TRUE(m) << c.id;
        // For monster 1001 the four weapon factors sit at 1 to 4, so 0 and 5 must both give 0
        // rather than fail.
        for (int k = 0; k < 6; ++k)
            EXPECT_DOUBLE_EQ(m->getWeaponAbsorbValue(k), c.weapon[k]) << c.id << " " << k;
        for (int n = 0; n < 8; ++n)
            EXPECT_DOUBLE_EQ(m->getNatureAbsorbValue(n), c.nature[n]) << c.id << " " << n;
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(m->getAttackFactorValue(i), c.attack[i]) << c.id << " " << i;
        // Compares optionals: an unknown nature must give an empty one, not the number 0.
        EXPECT_EQ(m->getNatureTypeNumber(), c.natureNumber) << c.id;
    }
    // A dark monster (nature 6) is the one selector 19 aims at.
    EXPECT_EQ(13 + *f.createMonster(1002)->getNatureTypeNumber(), g_enum_n_skill_trigger_type::ENEMY_ATTRIBUTE_DARK);
    EXPECT_EQ(f.createMonster(1001)->getAttackAttrValue(2), "heavy");
    // Missing columns keep the defaults.
    auto bare = f.createMonster(1003);
    EXPECT_DOUBLE_EQ(bare->getZoom(), -1);
    EXPECT_EQ(bare->getGrade(), 1);
    EXPECT_EQ(bare->getAniType(), "");
}

TEST_F(MonsterFactories, DragonBossTakesTheLastRowOfItsIdAndKeepsMonsterDefaults) {
    auto& f = ManagerSacred::getInstance();
    EXPECT_EQ(g_managersacred.get(), &f);
    auto d = f.createSacred(8001);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getName(), "赤焰神龙");
    EXPECT_EQ(d->getAniType(), "ossel");
    EXPECT_DOUBLE_EQ(d->getStamina(), 10);
    EXPECT_EQ(d->getTaskScene(), "battle_bg_dragon_1");

    // Where an id has several rows the last one counts, so these values must all come from that
    // row, with no mixture of earlier ones.
    auto s = f.createSacred(8002);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->getHp(), 12000);
    EXPECT_DOUBLE_EQ(s->getPlayerRewardExp(), 200);
    EXPECT_DOUBLE_EQ(s->getHeroRewardExp(), 600);
    EXPECT_DOUBLE_EQ(s->getRewardGold(), 10000);
    EXPECT_DOUBLE_EQ(s->getWeaponAbsorbValue(4), 1.2);
    EXPECT_DOUBLE_EQ(s->getAttackFactorValue(3), 2.0);
    EXPECT_EQ(s->task_name, "神龙降临");
    EXPECT_EQ(s->round, 1);
    // Whatever the row says: nature earth, zoom -1, grade 1, not alive.
    EXPECT_EQ(s->getNatureType(), "earth");
    EXPECT_DOUBLE_EQ(s->getZoom(), -1);
    EXPECT_EQ(s->getGrade(), 1);
    EXPECT_FALSE(s->getMonsterIsAlive());
    // Read through the monster interface, a dragon gives its own animation kind.
    const BaseMonster& asMonster = *s;
    EXPECT_EQ(asMonster.getAniType(), "ossel");

    EXPECT_EQ(f.createSacred(8003), nullptr);
    // Counts ids, not rows: the log line checked below names a row 4, yet only 8001 and 8002 can
    // be created.
    EXPECT_EQ(f.size(), 2u);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& l) { return l.find("AllBLMonsters.json: row 4 has no id") != std::string::npos; }),
              log.end());
}

TEST_F(MonsterFactories, ClearDropsTheFactory) {
    // Creates both factories first; SetUp has already cleared the globals, so without these calls
    // the null checks would pass even if clear did nothing.
    ManagerMonster::getInstance();
    ManagerSacred::getInstance();
    ManagerMonster::clear();
    ManagerSacred::clear();
    EXPECT_EQ(g_managermonster, nullptr);
    EXPECT_EQ(g_managersacred, nullptr);
}

// The sample monsters cover every element and give every weapon kind a weak point.
TEST(SampleMonsters, CoverEveryElementAndWeakPoint) {
    // This test has no fixture and chooses its own data. The clear that follows makes sure a
    // factory filled from other tables is not reused.
    testsupport::useRepoData();
    ManagerMonster::clear();
    auto& f = ManagerMonster::getInstance();
    std::set<int> natures, weakKinds;
    int regular = 0;
    for (int id = 1001; id <= 1024; ++id) {
        auto m = f.createMonster(id);
        ASSERT_TRUE(m) << id;
        ++regular;
        // An unknown nature enters the set as 0, which makes the comparison with 1 to 6 below
        // fail.
        natures.insert(m->getNatureTypeNumber().value_or(0));
        // Finds the weapon kind with the largest factor. The comparison is strict, so on a tie the
        // lower kind stays: factors 1.5, 1, 0.5, 0.8 give kind 1, and four equal factors would
        // also give 1.
        int weak = 1;
        for (int k = 2; k <= 4; ++k)
            if (m->getWeaponAbsorbValue(k) > m->getWeaponAbsorbValue(weak)) weak = k;
        weakKinds.insert(weak);
    }
    EXPECT_GE(regular, 24);
    // Exact sets, so a nature outside the six fails the test just as a missing one does.
    EXPECT_EQ(natures, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(weakKinds, (std::set<int>{1, 2, 3, 4}));
    ManagerMonster::clear();

    ManagerSacred::clear();
    for (int id : {8001, 8002, 8003})
        EXPECT_TRUE(ManagerSacred::getInstance().createSacred(id)) << id;
    ManagerSacred::clear();
}
