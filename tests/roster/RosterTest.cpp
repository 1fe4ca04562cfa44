// The hero roster on its own: filling it from server hero records, the factory
// and its checks, records applied in place, granted heroes, and the tables.
#include "RosterTestSupport.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "ResPath.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"

namespace {
using namespace roster_test;
namespace St = g_enum_n_weapon_equipment_state;
namespace fs = std::filesystem;

const std::vector<int> kAllHeroes = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};

std::vector<int> without(std::vector<int> ids, std::initializer_list<int> gone) {
    for (int g : gone)
        std::erase(ids, g);
    return ids;
}

TEST_F(RosterTest, ServerRecordsFillTheOwnedAndNotOwnedLists) {
    // Hero 107 at grade blue, star 3, level 25, its second slot worn, no attack
    // speed of its own; a hero the tables lack and an empty record are left out.
    Json reply{{"heros",
                {{"107", heroRecord(107, {{"grade", "blue"},
                                          {"star", 3},
                                          {"level", 25},
                                          {"exp", 100},
                                          {"ap", 321.5},
                                          {"violence", 77},
                                          {"attack_speed", nullptr},
                                          {"equipment_2", 1},
                                          {"skill_1", 5},
                                          {"skill_2", nullptr}})},
                 {"999", heroRecord(999)},
                 {"x", Json::object()},
                 {"101", heroRecord(101)}}}};
    roster->iniWeaponPlayerList(reply);

    EXPECT_EQ(idsOf(*roster->getAllPlayerHeroList(0)), (std::vector<int>{107, 101}));
    EXPECT_EQ(idsOf(*roster->getAllPlayerNoHeroList(0)), without(kAllHeroes, {101, 107}));
    EXPECT_EQ(roster->getAllGeneralsNum(), 12);
    EXPECT_TRUE(logged("hero 999"));

    auto h = roster->getObjectWeaponWidthId(107);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getRankType(), g_enum_n_generals_rank_type::BLUE);
    EXPECT_EQ(h->getStarCurrent(), 3);
    EXPECT_EQ(h->getLevelCurrent(), 25);
    EXPECT_EQ(h->getExperienceCurrent(), 100);
    EXPECT_EQ(h->getExperiencelMax(), 8810); // level 25's row
    EXPECT_DOUBLE_EQ(h->getAttack(), 321.5);
    EXPECT_DOUBLE_EQ(h->getCrit(), 77);          // the record's
    EXPECT_DOUBLE_EQ(h->getAttackSpeed(), 1.38); // the blue grade row's, the record having none
    EXPECT_DOUBLE_EQ(h->getHpRecovery(), 20);
    EXPECT_EQ(h->getType(), g_enum_n_generals_type::FAN);
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(h->getEquipmentState(slot), slot == 2 ? St::ALREADY_EQUIPMENT : St::NOT_EQUIPMENT) << slot;
    EXPECT_EQ(h->getBaseSkillByIndex(1)->getLevel(), 5);
    for (auto& p : h->getBaseSkillByIndex(1)->t_base_skill_page)
        EXPECT_EQ(p->n_level, 5);
    EXPECT_EQ(h->getBaseSkillByIndex(2)->getLevel(), 0);
    EXPECT_EQ(roster->getHoldGeneralsMaxLevel(), 25);
    EXPECT_EQ(roster->getHoldGeneralsMaxSkillLevel(), 5);
}

TEST_F(RosterTest, LoginReplyShapes) {
    struct Case {
        const char* name;
        Json reply;
        std::vector<int> owned, notOwned;
    } cases[] = {
        {"heros as an array",
         {{"heros", Json::array({heroRecord(102), heroRecord(110)})}},
         {102, 110},
         without(kAllHeroes, {102, 110})},
        {"heros present but empty", {{"heros", Json::object()}}, {}, kAllHeroes},
        {"heros not a collection", {{"heros", 5}}, {}, kAllHeroes},
        {"no heros", Json::object(), {}, {}},
        {"heros null", {{"heros", nullptr}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerWeapon::clear();
        auto& r = ManagerWeapon::getInstance();
        r.iniWeaponPlayerList(c.reply);
        EXPECT_EQ(idsOf(*r.getAllPlayerHeroList(0)), c.owned);
        EXPECT_EQ(idsOf(*r.getAllPlayerNoHeroList(0)), c.notOwned);
    }
}

TEST_F(RosterTest, RecordsChangeTheOwnedHeroInPlace) {
    roster->iniWeaponPlayerList({{"heros", {heroRecord(101, {{"equipment_3", 1}})}}});
    auto& sets = ManagerFightConfig::getInstance();
    sets.initConfigList({{"heroSets", {{"1", {nullptr, 101, nullptr}}}}});
    sets.initConfigWeaponList();
    const GeneralsPtr shown = sets.getWeaponObject(1, 2);
    ASSERT_TRUE(shown);
    const long long powerBefore = sets.getConfigApValueCurrent(1);

    auto changed = roster->updataGeneralsInfoByNetData(
        heroRecord(101, {{"level", 30}, {"ap", 999}, {"grade", "pink"}, {"equipment_3", 0}}), true);
    EXPECT_EQ(changed, shown);
    EXPECT_EQ(roster->getHoldGeneralsNum(), 1);
    EXPECT_EQ(sets.getWeaponObject(1, 2)->getLevelCurrent(), 30);
    EXPECT_DOUBLE_EQ(shown->getAttack(), 999);
    EXPECT_GT(sets.getConfigApValueCurrent(1), powerBefore);
    EXPECT_EQ(shown->getRankType(), 1);                            // an unknown grade key changes nothing
    EXPECT_EQ(shown->getEquipmentState(3), St::ALREADY_EQUIPMENT); // 0 never takes a worn piece off

    // Without hold the record builds a hero of its own.
    auto detached = roster->createGeneralsByNetData(heroRecord(101, {{"level", 40}}));
    ASSERT_TRUE(detached);
    EXPECT_NE(detached, shown);
    EXPECT_EQ(detached->getLevelCurrent(), 40);
    EXPECT_EQ(shown->getLevelCurrent(), 30);
    EXPECT_EQ(roster->getHoldGeneralsNum(), 1);

    // Level 0 is the top level, written back into a record that can take it.
    Json top = heroRecord(102, {{"level", 0}});
    auto h = roster->updataGeneralsInfoByNetData(top, false);
    EXPECT_EQ(h->getLevelCurrent(), 70);
    EXPECT_EQ(h->getExperiencelMax(), 43460);
    EXPECT_EQ(top["level"], 70);

    EXPECT_FALSE(roster->createHoldGeneralsByNetData(Json::object()));
    EXPECT_FALSE(roster->createHoldGeneralsByNetData(Json(nullptr)));
    EXPECT_FALSE(roster->createHoldGeneralsByNetData(Json::array({1})));
    EXPECT_EQ(roster->getHoldGeneralsNum(), 1);
}

TEST_F(RosterTest, HeroesJoiningTheRoster) {
    int achievementUpdates = 0;
    ManagerWeapon::setAchievementUpdater([&] { ++achievementUpdates; });
    roster->iniWeaponPlayerList({{"heros", Json::object()}});

    // A record with hold for a hero not owned joins the owned list only.
    roster->createHoldGeneralsByNetData(heroRecord(105));
    EXPECT_TRUE(roster->isHoldHeroById(105));
    EXPECT_EQ(roster->getAllPlayerNoHeroList(0)->size(), 12u);
    // A summon and a grant take it out of the not-owned list too.
    roster->createGeneralsByNoSummonId(106, heroRecord(106, {{"star", 2}}));
    EXPECT_EQ(roster->getObjectWeaponWidthId(106)->getStarCurrent(), 2);

    hold({{"20111", {{"num", 1}}}});
    auto granted = roster->addGeneralsInfoById(103);
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->getStarCurrent(), 2); // the hero table's star
    EXPECT_DOUBLE_EQ(granted->getAttack(), 79.2);
    EXPECT_DOUBLE_EQ(granted->getHp(), 792);
    EXPECT_DOUBLE_EQ(granted->getCrit(), 50);
    EXPECT_EQ(granted->getEquipmentState(1), St::CAN_EQUIPMENT); // its slots are computed at once
    EXPECT_EQ(granted->getEquipmentState(5), St::EMPTY_EQUIPMENT);
    EXPECT_EQ(achievementUpdates, 1);
    EXPECT_EQ(idsOf(*roster->getAllPlayerNoHeroList(0)), without(kAllHeroes, {106, 103}));

    // Granting an owned hero again adds no second record.
    EXPECT_EQ(roster->addGeneralsInfoById(103), granted);
    EXPECT_EQ(roster->getHoldGeneralsNum(), 3);
    engine::setDebugLogEnabled(true);
    EXPECT_FALSE(roster->addGeneralsInfoById(999));
    EXPECT_TRUE(logged("缺少武将id999"));
    EXPECT_EQ(roster->getHoldGeneralsNum(), 3);

    // The tutorial's hero belongs to no list and knows its first skill.
    auto temp = roster->addGeneralsInfoTempById(101);
    ASSERT_TRUE(temp);
    EXPECT_FALSE(roster->isHoldHeroById(101));
    EXPECT_EQ(temp->getStarCurrent(), 1);
    EXPECT_DOUBLE_EQ(temp->getAttack(), 72);
    EXPECT_EQ(temp->getBaseSkillByIndex(1)->getLevel(), 1);
    for (auto& p : temp->getBaseSkillByIndex(1)->t_base_skill_page)
        EXPECT_EQ(p->n_level, 1);
    EXPECT_EQ(temp->getBaseSkillByIndex(2)->getLevel(), 0);
}

// The tutorial's two lent heroes: the factory builds them with their figures, they are
// stronger than the recruit whose skills they borrow, and no login lists them as heroes
// to summon, owned or not.
TEST_F(RosterTest, TutorialHeroesAreBuiltButNeverListed) {
    struct Case {
        int id;
        int skillsOf;
    } cases[] = {{1051, 101}, {1006, 108}};
    roster->iniWeaponPlayerList({{"heros", Json::array({heroRecord(101)})}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto temp = roster->addGeneralsInfoTempById(c.id);
        ASSERT_TRUE(temp);
        EXPECT_EQ(temp->getId(), c.id);
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(getResPathStringHeroProtosByName(temp->getIconName())))
            << temp->getIconName();
        auto node = ManagerWeapon::createWeaponWidthArmature(*temp);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->isEmpty());
        EXPECT_EQ(temp->getBaseSkillByIndex(1)->getLevel(), 1);

        auto recruit = roster->addGeneralsInfoTempById(c.skillsOf);
        ASSERT_TRUE(recruit);
        EXPECT_EQ(temp->getType(), recruit->getType());
        EXPECT_GT(temp->getAttack(), recruit->getAttack());
        EXPECT_GT(temp->getHp(), recruit->getHp());
        EXPECT_EQ(temp->getBaseSkillByIndex(1)->getName(), recruit->getBaseSkillByIndex(1)->getName());

        EXPECT_FALSE(roster->isHoldHeroById(c.id));
    }
    EXPECT_EQ(idsOf(*roster->getAllPlayerNoHeroList(0)), without(kAllHeroes, {101}));
    EXPECT_EQ(roster->getAllGeneralsNum(), 12);
}

// Every record the factory makes is a copy of one prototype per hero: the copies
// must share no skill or package with each other, or a level given to one hero
// would show on another.
TEST_F(RosterTest, RecordsOfOneHeroShareNoSkillOrPackage) {
    auto a = roster->createBaseGeneralsById(104);
    auto b = roster->createBaseGeneralsById(104);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->getName(), b->getName());
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE("skill " + std::to_string(slot));
        auto skillA = a->getBaseSkillByIndex(slot), skillB = b->getBaseSkillByIndex(slot);
        ASSERT_TRUE(skillA && skillB);
        EXPECT_NE(skillA, skillB);
        EXPECT_EQ(skillA->getId(), skillB->getId());
        ASSERT_EQ(skillA->t_base_skill_page.size(), skillB->t_base_skill_page.size());
        for (size_t k = 0; k < skillA->t_base_skill_page.size(); ++k) {
            EXPECT_NE(skillA->t_base_skill_page[k], skillB->t_base_skill_page[k]);
            EXPECT_EQ(skillA->t_base_skill_page[k]->getBaseSkill(), skillA);
            EXPECT_EQ(skillB->t_base_skill_page[k]->getBaseSkill(), skillB);
        }
    }
    ASSERT_FALSE(a->getBaseSkillByIndex(1)->t_base_skill_page.empty());
    a->getBaseSkillByIndex(1)->setLevel(7);
    a->setStarCurrent(5);
    a->setEquipmentState(1, St::ALREADY_EQUIPMENT);
    EXPECT_EQ(b->getBaseSkillByIndex(1)->getLevel(), 0);
    EXPECT_EQ(b->getBaseSkillByIndex(1)->t_base_skill_page[0]->n_level, 0);
    EXPECT_EQ(b->getStarCurrent(), 1);
    EXPECT_NE(b->getEquipmentState(1), St::ALREADY_EQUIPMENT);
    // A record made after those changes starts from the tables again.
    EXPECT_EQ(roster->createBaseGeneralsById(104)->getBaseSkillByIndex(1)->getLevel(), 0);
}

// The factory names the first table that cannot build a hero. Each case writes
// one changed sample table in front of the others.
class RosterFactoryTest : public RosterTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora-roster-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        RosterTest::SetUp();
    }
    void TearDown() override {
        RosterTest::TearDown();
        fs::remove_all(dir);
    }
    std::vector<std::string> searchPaths() const override { return {dir.string(), "res/json"}; }
    void write(const std::string& file, const Json& table) {
        std::ofstream(dir / file) << table.dump();
        engine::FileUtils::getInstance().setSearchPaths(searchPaths()); // found files are remembered
    }
    fs::path dir;
};

TEST_F(RosterFactoryTest, NamesTheFirstMissingTable) {
    namespace T = g_enum_n_json_file_name_id;
    auto dropHero = [](std::vector<Json> rows, const char* column) {
        std::erase_if(rows, [&](const Json& r) { return r.value(column, 0) == 103; });
        return Json(rows);
    };
    auto heroesWith = [](const char* column, const Json& value) {
        Json heroes = getJsonData(T::ALL_HEROS);
        heroes["103"][column] = value;
        return heroes;
    };
    struct Case {
        const char* file;
        Json table;
        const char* line;
    } cases[] = {
        {"HeroGrowupTable.json", dropHero(getJsonArrayData(T::GENERALS_STAR_UP), "heroid"),
         "createBaseGeneralsById 缺少武将 星阶成长率 id103"},
        {"AllHeros.json", heroesWith("armature", "no_such_armature"),
         "createBaseGeneralsById 缺少武将动画原画数据 id103"},
        {"HeroGradeTable.json", dropHero(getJsonArrayData(T::GENERALS_GRADE_DATA), "heroid"),
         "createBaseGeneralsById 缺少武将装备数据 id103"},
        {"HeroSkillBaseInfo.json", dropHero(getJsonArrayData(T::SKILL_BASE_INFO), "generals_id"),
         "createBaseGeneralsById 缺少武将技能数据  id103"},
        {"AllHeros.json", heroesWith("isok", 0), "createBaseGeneralsById 缺少武将不能用id103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (auto& f : fs::directory_iterator(dir))
            fs::remove(f);
        write(c.file, c.table);
        ManagerWeapon::clear();
        auto& r = ManagerWeapon::getInstance();
        log.clear();
        engine::setDebugLogEnabled(false);
        EXPECT_FALSE(r.createBaseGeneralsById(103));
        EXPECT_FALSE(logged(c.line)); // a debug line: silent with the switch off
        engine::setDebugLogEnabled(true);
        EXPECT_FALSE(r.createBaseGeneralsById(103));
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(r.createBaseGeneralsById(104));
        // The roster leaves such a hero out; a grant of it adds nothing.
        r.iniWeaponPlayerList({{"heros", Json::array({heroRecord(103)})}});
        EXPECT_EQ(r.getHoldGeneralsNum(), 0);
        EXPECT_EQ(idsOf(*r.getAllPlayerNoHeroList(0)), without(kAllHeroes, {103}));
        EXPECT_FALSE(r.addGeneralsInfoById(103));
        EXPECT_EQ(r.getHoldGeneralsNum(), 0);
    }
}

// The tables are decoded once and shared by every roster while their files stay as they
// are; a file changed on disk is read again by the next roster.
TEST_F(RosterFactoryTest, ANewRosterReadsTablesChangedOnDisk) {
    namespace T = g_enum_n_json_file_name_id;
    auto heroesNamed = [](const char* name) {
        Json heroes = getJsonData(T::ALL_HEROS);
        heroes["104"]["name"] = name;
        return heroes;
    };
    write("AllHeros.json", heroesNamed("甲"));
    ManagerWeapon::clear();
    const auto first = HeroTables::current();
    EXPECT_EQ(HeroTables::current(), first);
    EXPECT_EQ(ManagerWeapon::getInstance().createBaseGeneralsById(104)->getName(), "甲");

    write("AllHeros.json", heroesNamed("乙"));
    EXPECT_EQ(ManagerWeapon::getInstance().createBaseGeneralsById(104)->getName(), "甲"); // a roster keeps its tables
    ManagerWeapon::clear();
    EXPECT_EQ(ManagerWeapon::getInstance().createBaseGeneralsById(104)->getName(), "乙");
    EXPECT_NE(HeroTables::current(), first);
}

TEST_F(RosterTest, ExperienceStarAndSkillTables) {
    // Level rows: 60, 180, 330, ...; all rows but the last add up to 1171290.
    struct Conversion {
        long long total;
        long long exp;
        int level;
    } conversions[] = {{0, 0, 1},
                       {59, 59, 1},
                       {60, 0, 2},
                       {239, 179, 2},
                       {240, 0, 3},
                       {1171290 + 5, 5, 70},
                       {1171290 + 999999, 999999, 70}};
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(roster->getTotalExpConvertToCurExp(c.total), std::make_pair(c.exp, c.level));
        EXPECT_EQ(roster->getCurExpConvertToTotalExp2(c.exp, c.level), c.total);
    }
    auto h = roster->createBaseGeneralsById(101);
    h->setLevelCurrent(3);
    h->setExperienceCurrent(10);
    EXPECT_EQ(roster->getCurExpConvertToTotalExp(*h), 250);

    EXPECT_EQ(roster->getLevelMaxExp(1), 60);
    EXPECT_EQ(roster->getLevelMaxExp(71), 0);
    EXPECT_EQ(roster->getStarMaxSoul(1), 20);
    EXPECT_EQ(roster->getStarMaxSoul(5), 200);
    EXPECT_EQ(h->getLevelMax(), 70);

    auto skill = h->getBaseSkillByIndex(4);
    skill->setLevel(69);
    EXPECT_EQ(roster->getUpSkillGoldByBaseskill(4, *skill), 3650);
    skill->setLevel(0); // no row for level 0
    EXPECT_EQ(roster->getUpSkillGoldByBaseskill(4, *skill), 0);
    EXPECT_EQ(roster->getUpSkillGoldByBaseskill(5, *skill), 0);
}

TEST_F(RosterTest, SkillTextAtALevel) {
    auto skill = BaseSkill::create();
    skill->setDesc1("造成A1点伤害，A2%吸血，B1与C2不变");
    skill->setDesc2("A2%");
    auto p = skill->addPackage();
    p->n_step_value1 = 10;
    p->n_value1 = 50;
    p->n_step_value2 = 0;
    p->n_value2 = 0.5;
    p->n_show_value1 = 0;
    p->n_show_value2 = 1;
    EXPECT_EQ(roster->getBaseskillLevelInfoByBaseskill(3, *skill, 0), "造成80点伤害，50%吸血，B1与C2不变");
    EXPECT_EQ(roster->getBaseskillLevelInfoByBaseskill(3, *skill, 1), "50%");
    p->n_value2 = 0.125;
    p->n_overlay_count = 1; // a stacked package doubles value 1
    EXPECT_EQ(roster->getBaseskillLevelInfoByBaseskill(4, *skill, 0), "造成180点伤害，12.5%吸血，B1与C2不变");
}

TEST_F(RosterTest, SkeletonOfTheHerosSkin) {
    auto h = roster->createBaseGeneralsById(108);
    auto node = ManagerWeapon::createWeaponWidthArmature(*h);
    ASSERT_TRUE(node);
    // The skin's descriptor is found and read: the node carries its skeleton.
    EXPECT_FALSE(node->isEmpty());
    EXPECT_EQ(node->getSkeletonName(), h->getArmatureSkinName());
    EXPECT_FLOAT_EQ(node->getTimeScale(), 1);
    EXPECT_FALSE(node->getParent());
}

} // namespace
