#include <gtest/gtest.h>

#include "base/BaseMonster.h"
#include "base/BaseSacred.h"
#include "base/BaseSkill.h"

// Where two modules define one shared table, the module initialised first decides
// its contents for the whole program. Two tables of the records are decided so.

namespace {

TEST(ModuleOrder, MonstersWeaponFactorsFollowTheMonsterTableForDragonsToo) {
    // The monster module comes before the dragon's, whose variant (fan 4, bow 3) never takes effect.
    EXPECT_EQ(g_enum_n_monster_weapon_absorb_value::SWORD, 1);
    EXPECT_EQ(g_enum_n_monster_weapon_absorb_value::SPEAR, 2);
    EXPECT_EQ(g_enum_n_monster_weapon_absorb_value::FAN, 3);
    EXPECT_EQ(g_enum_n_monster_weapon_absorb_value::BOW, 4);

    // So a fan hero meets the third factor of a row and a bow hero the fourth, on a dragon as on a monster.
    const engine::Json row = engine::Json::parse(R"({"id": 8001, "type_absorb": [0.1, 0.2, 0.3, 0.4]})");
    auto monster = BaseMonster::create();
    monster->initWithConfig(row);
    auto dragon = BaseSacred::create();
    dragon->initWithConfig(row);
    for (const BaseMonster* m :
         {static_cast<const BaseMonster*>(monster.get()), static_cast<const BaseMonster*>(dragon.get())}) {
        EXPECT_DOUBLE_EQ(m->getWeaponAbsorbValue(g_enum_n_monster_weapon_absorb_value::FAN), 0.3);
        EXPECT_DOUBLE_EQ(m->getWeaponAbsorbValue(g_enum_n_monster_weapon_absorb_value::BOW), 0.4);
    }
}

TEST(ModuleOrder, SkillTypesAreTheEffectKindsNotActiveAndPassive) {
    // The first of the skill module's two tables wins: the effect kinds, not INITIATIVE 1 / PASSIVE 2.
    EXPECT_EQ(g_enum_n_skill_type::HURT_SINGLE, 1);
    EXPECT_EQ(g_enum_n_skill_type::HURT_CONTINUE, 2);
    EXPECT_EQ(g_enum_n_skill_type::DETOXICATION, 10);
    EXPECT_EQ(g_enum_n_skill_type::GUIDE_NEED, 11);
    EXPECT_EQ(BaseSkill::create()->enum_n_type, g_enum_n_skill_type::HURT_SINGLE);
}

} // namespace
