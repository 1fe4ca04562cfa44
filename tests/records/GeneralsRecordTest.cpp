/*
 * Checks how a hero record turns its grade, level, star and name keys into answers. The first
 * tests set values by hand on bare records, so the expected results follow from the numbers in the
 * test. The last one builds heroes from the sample tables and checks that record, skills and skill
 * packages are linked and stay in step when refilled or levelled. Setters given unknown keys or
 * out-of-range numbers are expected to keep the old value, and getters to answer with 0, null or
 * an empty optional.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "GameGlobal.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "support/RecordTables.h"

namespace {
namespace R = g_enum_n_generals_rank_type;
namespace St = g_enum_n_weapon_equipment_state;
} // namespace

TEST(Generals, GradeTableSuffixSkillSlotAndColour) {
    // The grade is set by its key and read back as number, key, suffix and colour. The opens field
    // is the skill slot that this very grade unlocks, with 0 for none.
    struct Case {
        int grade;
        const char* key;
        const char* suffix;
        int opens;
        engine::Color3B colour;
    };
    // Colours belong to the family and not to the step: grades 4, 5 and 6 are all the same blue,
    // and only the suffix tells them apart.
    const engine::Color3B white{255, 255, 255}, green{166, 244, 92}, blue{101, 194, 252}, purple{157, 109, 251},
        orange{255, 132, 49};
    // Only the first grade of a family opens a slot, so blue (4) opens slot 3 while blue1 (5)
    // opens none. Orange opens nothing, as slot 4 already came with purple.
    const Case cases[] = {
        {1, "white", "", 1, white},       {2, "green", "", 2, green},      {3, "green1", "+1", 0, green},
        {4, "blue", "", 3, blue},         {5, "blue1", "+1", 0, blue},     {6, "blue2", "+2", 0, blue},
        {7, "purple", "", 4, purple},     {8, "purple1", "+1", 0, purple}, {9, "purple2", "+2", 0, purple},
        {10, "purple3", "+3", 0, purple}, {11, "orange", "", 0, orange}};
    for (const auto& c : cases) {
        auto h = BaseGenerals::create();
        h->setRankType(c.key);
        EXPECT_EQ(h->getRankType(), c.grade) << c.key;
        EXPECT_EQ(h->getGradeTypeString(), c.key);
        EXPECT_EQ(h->getRankTypeString(), c.suffix) << c.key;
        EXPECT_EQ(h->getHeroGradeTextColor(), c.colour) << c.key;
        EXPECT_EQ(BaseGenerals::getRankTypeOpenNewSkill(c.grade), c.opens) << c.grade;
    }
    // 0 and 12 lie just outside the grades 1 to 11.
    for (int g : {0, 12, -1})
        EXPECT_EQ(BaseGenerals::getRankTypeOpenNewSkill(g), 0) << g;

    // Unknown keys and grades leave the grade as it was.
    auto h = BaseGenerals::create();
    h->setRankType("green1");
    h->setRankType("gold");
    h->setGrade(12);
    h->setGrade(0);
    // Still 3, from green1: neither the unknown key nor the grades 12 and 0 replaced it.
    EXPECT_EQ(h->getRankType(), R::GREEN_PLUS_ONE);
}

// Open slots add up as the grade rises. Slots 0 and 5 stay closed at each grade tried, yet their
// text is empty, so an empty text does not mean that a slot is open.
TEST(Generals, SkillSlotsOpenWithTheGrade) {
    struct Case {
        int grade;
        bool open[6]; // slots 0..5
        const char* text[6];
    };
    const char* G = "进阶到绿色解锁。";
    const char* B = "进阶到蓝色解锁。";
    const char* P = "进阶到紫色解锁。";
    const Case cases[] = {
        {R::WHITE, {false, true, false, false, false, false}, {"", "", G, B, P, ""}},
        {R::GREEN, {false, true, true, false, false, false}, {"", "", "", B, P, ""}},
        {R::GREEN_PLUS_ONE, {false, true, true, false, false, false}, {"", "", "", B, P, ""}},
        {R::BLUE, {false, true, true, true, false, false}, {"", "", "", "", P, ""}},
        {R::PURPLE_PLUS_THREE, {false, true, true, true, true, false}, {"", "", "", "", "", ""}},
        {R::ORANGE, {false, true, true, true, true, false}, {"", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        auto h = BaseGenerals::create();
        h->setGrade(c.grade);
        for (int slot = 0; slot <= 5; ++slot) {
            EXPECT_EQ(h->isSkillOpen(slot), c.open[slot]) << "grade " << c.grade << " slot " << slot;
            EXPECT_EQ(h->getSkillNoOpenText(slot), c.text[slot]) << "grade " << c.grade << " slot " << slot;
        }
    }
}

TEST(Generals, SkillLevelCapsFollowTheHeroLevel) {
    // A skill can rise while its level is below a cap: the hero level for slots 1 and 2, 20 less
    // for slot 3 and 40 less for slot 4. At hero level 70, slot 4 has a cap of 30, so 29 can rise
    // and 30 cannot.
    struct Case {
        int heroLevel, slot, skillLevel;
        bool canLevel;
    };
    const Case cases[] = {
        {20, 3, 0, false},  {21, 3, 0, true},   {21, 3, 1, false}, // slot 3: hero level - 20
        {70, 1, 69, true},  {70, 1, 70, false}, {70, 2, 69, true},  {70, 2, 70, false}, {70, 3, 49, true},
        {70, 3, 50, false}, {70, 4, 29, true},  {70, 4, 30, false}, {40, 4, 0, false},  {41, 4, 0, true},
        {1, 1, 0, true},    {1, 1, 1, false},   {70, 0, 0, false},  {70, 5, 0, false},
    };
    for (const auto& c : cases) {
        auto h = BaseGenerals::create();
        h->setLevelCurrent(c.heroLevel);
        // Slots 0 and 5 have no skill and return null, so their rows skip this step and only check
        // that the answer is false.
        if (auto s = h->getBaseSkillByIndex(c.slot)) s->setLevel(c.skillLevel);
        EXPECT_EQ(h->isSkillLevelUp(c.slot), c.canLevel) << c.heroLevel << " " << c.slot << " " << c.skillLevel;
    }
    auto h = BaseGenerals::create();
    EXPECT_EQ(h->getBaseSkillByIndex(0), nullptr);
    EXPECT_EQ(h->getBaseSkillByIndex(5), nullptr);
    EXPECT_NE(h->getBaseSkillByIndex(1), h->getBaseSkillByIndex(4));
}

TEST(Generals, KindsByNameAndUnknownNamesKeepTheValue) {
    auto h = BaseGenerals::create();
    h->setAttributeType("light");
    h->setCamp("qun");
    // The weapon type is set by number, so its name is converted first; the attribute and camp
    // setters take the name itself.
    h->setType(generalsTypeOfName("fan"));
    EXPECT_EQ(h->getAttributeType(), g_enum_n_generals_attribute_type::LIGHT);
    EXPECT_EQ(h->getAttributeStringType(), "light");
    EXPECT_EQ(h->getCamp(), g_enum_n_generals_camp::QUN);
    EXPECT_EQ(h->getType(), g_enum_n_generals_type::FAN);
    EXPECT_EQ(h->getSType(), "fan");
    h->setAttributeType("metal");
    h->setCamp("han");
    EXPECT_EQ(h->getAttributeType(), g_enum_n_generals_attribute_type::LIGHT);
    EXPECT_EQ(h->getCamp(), g_enum_n_generals_camp::QUN);
    EXPECT_EQ(generalsTypeOfName("axe"), 0);
}

TEST(Generals, GradeValuesStarGrowthAndNeededEquipment) {
    auto h = BaseGenerals::create();
    for (int grade = 1; grade <= 2; ++grade) {
        // Each value spells out its origin, so 203 can only be grade 2, position 3, and a mixed-up
        // index shows in the result.
        for (int p = 1; p <= 9; ++p)
            h->setGradePropertyValue(grade, p, grade * 100 + p);
        for (int slot = 1; slot <= 6; ++slot)
            h->addNeedEquipmentId(grade, slot == 6 ? 0 : grade * 1000 + slot);
    }
    for (int star = 1; star <= 5; ++star) {
        // AP and HP are filled but DP is not, so DP must come back empty for each star while its
        // neighbours have values: star 5 gives 7.5 and 50.
        h->setStarGrowingValue(g_enum_n_star_growing_type::AP, star, star * 1.5);
        h->setStarGrowingValue(g_enum_n_star_growing_type::HP, star, star * 10.0);
    }
    struct Case {
        int grade, position;
        std::optional<double> value;
    };
    // A missing value is an empty optional and not 0, which a caller could take for a real
    // property value.
    const Case values[] = {{1, 1, 101},          {1, 9, 109},           {2, 3, 203},
                           {2, 0, std::nullopt}, {2, 10, std::nullopt}, {3, 1, std::nullopt}}; // grade 3 has no row
    for (const auto& c : values) {
        h->setGrade(c.grade);
        EXPECT_EQ(h->getGradePropertyValue(c.position), c.value) << c.grade << " " << c.position;
    }
    // The same slot asks for the next grade's good after a grade-up; a grade without a row needs nothing.
    const std::tuple<int, int, int> needs[] = {{1, 1, 1001}, {2, 1, 2001}, {2, 5, 2005}, {2, 6, 0},
                                               {3, 1, 0},    {1, 7, 0},    {1, 0, 0}};
    for (auto [grade, slot, id] : needs) {
        h->setGrade(grade);
        EXPECT_EQ(h->getNeedEquipmentId(slot), id) << grade << " " << slot;
    }
    const std::tuple<int, std::optional<double>, std::optional<double>, std::optional<double>> growth[] = {
        {1, 1.5, std::nullopt, 10},
        {5, 7.5, std::nullopt, 50},
        {0, std::nullopt, std::nullopt, std::nullopt},
        {6, std::nullopt, std::nullopt, std::nullopt}};
    for (auto [star, ap, dp, hp] : growth) {
        EXPECT_EQ(h->getStarGrowingValueAp(star), ap) << star;
        EXPECT_EQ(h->getStarGrowingValueDp(star), dp) << star;
        EXPECT_EQ(h->getStarGrowingValueHp(star), hp) << star;
    }
    // Slots start NOT_EQUIPMENT; states outside 1..6 are not kept.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(h->getEquipmentState(slot), St::NOT_EQUIPMENT);
    h->setEquipmentState(3, St::ALREADY_EQUIPMENT);
    // There is no slot 7, so this write must leave no trace; reading it back below gives 0.
    h->setEquipmentState(7, St::ALREADY_EQUIPMENT);
    EXPECT_EQ(h->getEquipmentState(3), St::ALREADY_EQUIPMENT);
    EXPECT_EQ(h->getEquipmentState(7), 0);
    EXPECT_EQ(h->getEquipmentState(0), 0);
}

TEST(Generals, BuiltFromTheSampleTables) {
    testsupport::useRepoData();
    auto tables = testsupport::RecordTables::load();
    ASSERT_EQ(tables->heroIds().size(), 14u); // the twelve playable heroes and the tutorial's two
    std::set<int> kinds, attributes;
    for (int id : tables->heroIds()) {
        auto h = tables->buildHero(id);
        // Stops the test on a null hero, which the next lines would dereference.
        ASSERT_TRUE(h) << id;
        EXPECT_EQ(h->getId(), id);
        EXPECT_TRUE(h->getIsAlive());
        EXPECT_EQ(h->getLevelCurrent(), 1);
        EXPECT_EQ(h->getLevelMax(), 70);
        EXPECT_GT(h->getExperiencelMax(), 0);
        EXPECT_EQ(h->getSType(), std::string(weaponNameOf(h->getType())));
        kinds.insert(h->getType());
        attributes.insert(h->getAttributeType());
        EXPECT_TRUE(h->getStarGrowingValueAp(5).has_value()) << id;
        EXPECT_EQ(h->effects_hurt.size(), 6u) << id;
        for (int slot = 1; slot <= 4; ++slot) {
            auto s = h->getBaseSkillByIndex(slot);
            // Slot 1 holds the active skill, and slots 2 to 4 hold passive ones.
            EXPECT_EQ(s->getPassive(), slot != 1) << id << " " << slot;
            EXPECT_FALSE(s->t_base_skill_page.empty()) << id << " " << slot;
            for (auto& p : s->t_base_skill_page) {
                EXPECT_EQ(p->n_generals_id, id);
                // The package points back to the very skill it was reached from, not to an equal
                // copy.
                EXPECT_EQ(p->getBaseSkill(), s);
                EXPECT_EQ(p->n_level, 0);
                EXPECT_EQ(p->s_skill_effect_name, s->getArmatureName());
            }
        }
        // Grade values rise with the grade: a grade-4 hero is clearly stronger.
        h->setGrade(1);
        const double ap1 = h->getGradePropertyValue(g_enum_generals_grade_property_value::AP).value_or(0);
        h->setGrade(4);
        // A missing value counts as 0, so a table without the grade-4 row fails the next check
        // instead of passing unnoticed. With 100 at grade 1, grade 4 needs more than 140.
        const double ap4 = h->getGradePropertyValue(g_enum_generals_grade_property_value::AP).value_or(0);
        EXPECT_GT(ap4, ap1 * 1.4) << id;
    }
    // The sets drop repeats, so the sample heroes together must cover all four weapon kinds and
    // six attributes.
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(attributes.size(), 6u);

    // A fan hero (weapon kind 3) is the one selector 6 and effect type 21 speak of.
    auto fan = tables->buildHero(107);
    EXPECT_EQ(fan->getType(), 3);
    // The sums are 3 + 3 = 6 and 18 + 3 = 21. Both constants have SPEAR in their names, so the
    // link between kind, selector and effect goes by number and not by name.
    EXPECT_EQ(3 + fan->getType(), g_enum_n_skill_trigger_type::GENERALS_TYPE_SPEAR);
    EXPECT_EQ(18 + fan->getType(), g_enum_n_skill_effect_type::ENEMY_WEAPON_ABSORB_SPEAR);

    // A skill whose first effect column is empty starts its list with the second one's package.
    auto h109 = tables->buildHero(109);
    auto aura = h109->getBaseSkillByIndex(2);
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(aura->t_base_skill_page.size(), 1u);
    EXPECT_EQ(aura->t_base_skill_page[0]->n_effect_type, g_enum_n_skill_effect_type::PLAYER_HP_LIMIT_POINT_ADD);

    // Filling a record again replaces, it does not append.
    const size_t packages = aura->t_base_skill_page.size();
    // Runs the fill a second time on the same hero; the package count and the six equipment slots
    // of grade 1 must not grow.
    h109->initWithConfig(tables->rowsOf(109));
    EXPECT_EQ(aura->t_base_skill_page.size(), packages);
    EXPECT_EQ(h109->baseequipment.n_need_equipment_id.at(1).size(), 6u);

    // Setting a skill's level reaches its packages.
    auto active = fan->getBaseSkillByIndex(1);
    // The packages of a freshly built hero are at level 0, so the 6 read below can only come from
    // this call.
    active->setLevel(6);
    for (auto& p : active->t_base_skill_page)
        EXPECT_EQ(p->n_level, 6);
}
