/*
 * Builds a hero record from its configuration rows and answers questions about its grade, growth
 * and skills. initWithConfig does the filling: it turns names into numbers, stores star and grade
 * rows by their position, and fills the skills with their effect packages. Most later answers
 * depend on the current grade, which selects the property row, the colour and the open skill
 * slots. Name lookups return 0 for an unknown name, and the setters built on them then leave the
 * old value in place.
 */
#include "base/BaseGenerals.h"

#include "GameGlobal.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Log.h"
#include "util/ValueFunctions.h"

namespace {
using Json = engine::Json;

// Positions start at 1 so that 0 is free to mean "not found"; the third name gives 3.
template <size_t N> int positionOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return int(i) + 1;
    return 0;
}

GeneralsEffects effectsOf(const Json* proto, std::string_view key) {
    GeneralsEffects out;
    const Json* t = proto ? jsonMember(*proto, key) : nullptr;
    // Without a row or an object under the key the result is an empty map, which also replaces the
    // effects of an earlier fill.
    if (!t || !t->is_object()) return out;
    for (auto& [nature, e] : t->items())
        out[nature] = {initJsonField(e, "effectArmatureFile", ""), initJsonField(e, "effectArmatureName", "")};
    return out;
}
} // namespace

int g_enum_n_generals_rank_type::gradeOfColourKey(std::string_view key) {
    // The grade is the place in the table, so reordering the table would renumber the grades.
    for (size_t i = 0; i < kGrades.size(); ++i)
        if (kGrades[i].colourKey == key) return int(i) + 1;
    return 0;
}

int generalsTypeOfName(std::string_view name) {
    return positionOf(g_enum_n_generals_type::kNames, name);
}
int generalsAttributeOfName(std::string_view name) {
    return positionOf(g_enum_n_generals_attribute_type::kNames, name);
}
int generalsCampOfName(std::string_view name) {
    return positionOf(g_enum_n_generals_camp::kNames, name);
}

BaseGenerals::BaseGenerals(Token) {
    // Every slot gets a skill here, because initWithConfig uses the slots without a null test.
    for (auto& s : t_baseskill)
        s = BaseSkill::create();
}

std::shared_ptr<BaseGenerals> BaseGenerals::create() {
    return std::make_shared<BaseGenerals>(Token{});
}

std::shared_ptr<BaseGenerals> BaseGenerals::clone() const {
    std::shared_ptr<BaseGenerals> copy(new BaseGenerals(*this));
    // The member copy shares the skill objects with the original; without cloning them, a level
    // change in one hero would show in the other.
    for (auto& skill : copy->t_baseskill)
        if (skill) skill = skill->clone();
    return copy;
}

void BaseGenerals::initWithConfig(const GeneralsConfigRows& rows) {
    static const Json kNone = Json::object();
    const Json& hero = rows.hero ? *rows.hero : kNone;
    // A row without an id keeps the present one, while the texts and numbers below fall back to
    // empty or 0.
    n_id = initJsonField<int>(hero, "id", n_id);
    n_level_current = 1;
    isAlive = true;
    n_star_soul_id = initJsonField<int>(hero, "soul", 0);
    n_call_soul_num = initJsonField<int>(hero, "soul_num", 0);
    s_name = initJsonField(hero, "name", "");
    setCamp(initJsonField(hero, "bloc", ""));
    s_icon_name = initJsonField(hero, "icon", "");
    setAttributeType(initJsonField(hero, "nature", ""));
    s_desccription = initJsonField(hero, "info", "");
    n_proto_position_rect_x = initJsonField<double>(hero, "chuzhan_pos_x", 0);
    n_proto_position_rect_y = initJsonField<double>(hero, "chuzhan_pos_y", 0);
    n_xiangxi_pos_x = initJsonField<double>(hero, "xiangxi_pos_x", 0);
    n_xiangxi_pos_y = initJsonField<double>(hero, "xiangxi_pos_y", 0);
    s_armature_skin_name = initJsonField(hero, "skin", "");
    const int kind = generalsTypeOfName(initJsonField(hero, "type", ""));
    // An unknown weapon name becomes KNIFE, unlike an unknown camp or nature, which leaves the
    // earlier value.
    enum_n_type = kind ? kind : g_enum_n_generals_type::KNIFE;

    // Filling again replaces what an earlier fill appended.
    baseequipment.n_need_equipment_id.clear();
    t_grade_property_value.clear();
    for (auto& byStar : t_star_growing_value)
        byStar.clear();

    // Without this row the armature name and the three effect maps stay as they were.
    if (rows.proto) {
        s_armature_name = initJsonField(*rows.proto, "armatureFile", "");
        effects_attack = effectsOf(rows.proto, "effectsAttack");
        effects_hurt = effectsOf(rows.proto, "effectsHurt");
        effects_defense = effectsOf(rows.proto, "effectsDefense");
    }

    for (size_t s = 0; s < rows.growup.size(); ++s) {
        const Json& r = *rows.growup[s];
        // The star comes from the row's position and not from a column, so the caller must pass
        // the rows in star order: the third row is star 3.
        const int star = int(s) + 1;
        setStarGrowingValue(g_enum_n_star_growing_type::AP, star, initJsonField<double>(r, "k_ap", 0));
        setStarGrowingValue(g_enum_n_star_growing_type::DP, star, initJsonField<double>(r, "k_dp", 0));
        setStarGrowingValue(g_enum_n_star_growing_type::HP, star, initJsonField<double>(r, "k_hp", 0));
    }

    for (size_t g = 0; g < rows.grade.size(); ++g) {
        const Json& r = *rows.grade[g];
        const int grade = int(g) + 1;
        // A missing column still appends 0, since the place in the list is the slot; skipping
        // equipment_2 would move the good of equipment_3 into slot 2.
        for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot)
            addNeedEquipmentId(grade, initJsonField<int>(r, "equipment_" + std::to_string(slot), 0));
        for (int p = 1; p <= 9; ++p)
            setGradePropertyValue(
                grade, p, initJsonField<double>(r, g_enum_generals_grade_property_value::kNames[size_t(p - 1)], 0));
    }

    for (size_t k = 0; k < rows.skill.size(); ++k) {
        const Json& r = *rows.skill[k];
        if (k >= t_baseskill.size()) {
            engine::logInfo("HeroSkillBaseInfo.json: hero %d has more than %zu skills; skill %d left out", n_id,
                            t_baseskill.size(), initJsonField<int>(r, "skill_id", -1));
            continue;
        }
        auto& skill = t_baseskill[k];
        // The skill is filled before its packages, because each package copies the skill's
        // armature name and level further down.
        skill->initWithConfig(r);
        skill->t_base_skill_page.clear();
        for (int e = 1; e <= 3; ++e) {
            const Json* id = jsonMember(r, "effect_id" + std::to_string(e));
            // An empty column adds no package, so packages do not line up with columns: with only
            // effect_id1 and effect_id3 set, the skill gets two packages in a row.
            if (isNil(id)) continue;
            const int effectId = initJsonData<int>(id, 0);
            const Json* row = rows.findEffect ? rows.findEffect(effectId) : nullptr;
            // The row is looked up before addPackage, so an unknown effect leaves no unfilled
            // package behind.
            if (!row) {
                engine::logInfo("HeroSkillEffectInfo.json: no effect %d for skill %d of hero %d; package left out",
                                effectId, skill->getId(), n_id);
                continue;
            }
            auto p = skill->addPackage();
            p->initWithConfig(*row);
            // These values come from the hero and the skill, not from the effect row.
            p->n_generals_id = n_id;
            p->s_skill_effect_name = skill->getArmatureName();
            p->n_level = skill->getLevel();
        }
    }
}

std::string BaseGenerals::getSType() const {
    return std::string(weaponNameOf(enum_n_type));
}

void BaseGenerals::setAttributeType(std::string_view name) {
    // An unknown name gives 0, which counts as false and keeps the present attribute.
    if (int a = generalsAttributeOfName(name)) enum_n_attribute_type = a;
}

std::string BaseGenerals::getAttributeStringType() const {
    return std::string(elementNameOf(enum_n_attribute_type));
}

void BaseGenerals::setCamp(std::string_view name) {
    if (int c = generalsCampOfName(name)) enum_n_camp = c;
}

void BaseGenerals::setRankType(std::string_view colourKey) {
    if (int g = g_enum_n_generals_rank_type::gradeOfColourKey(colourKey)) enum_n_rank_type = g;
}

void BaseGenerals::setGrade(int grade) {
    // A grade outside the range is ignored, not clamped to the nearest end.
    if (grade >= 1 && grade <= g_generals_equipment_grade_max_num) enum_n_rank_type = grade;
}

std::string BaseGenerals::getGradeTypeString() const {
    using namespace g_enum_n_generals_rank_type;
    // Grades count from 1 and the table from 0; a grade outside the table gives an empty text.
    if (enum_n_rank_type < 1 || enum_n_rank_type > int(kGrades.size())) return {};
    return std::string(kGrades[size_t(enum_n_rank_type - 1)].colourKey);
}

std::string BaseGenerals::getRankTypeString() const {
    using namespace g_enum_n_generals_rank_type;
    if (enum_n_rank_type < 1 || enum_n_rank_type > int(kGrades.size())) return {};
    return std::string(kGrades[size_t(enum_n_rank_type - 1)].suffix);
}

int BaseGenerals::getRankTypeOpenNewSkill(int grade) {
    using namespace g_enum_n_generals_rank_type;
    // Takes the grade as an argument, so a caller can ask about a grade the hero has not reached;
    // 0 also stands for a grade outside the table.
    if (grade < 1 || grade > int(kGrades.size())) return 0;
    return kGrades[size_t(grade - 1)].opensSkill;
}

engine::Color3B BaseGenerals::getHeroGradeTextColor() const {
    // The colour changes by bands of grades: 4, 5 and 6 share the blue, 7 to 10 the purple. Any
    // grade outside 1 to 11 is white, like grade 1.
    const int g = enum_n_rank_type;
    if (g == 1) return {255, 255, 255};
    if (g >= 2 && g <= 3) return {166, 244, 92};
    if (g >= 4 && g <= 6) return {101, 194, 252};
    if (g >= 7 && g <= 10) return {157, 109, 251};
    if (g == 11) return {255, 132, 49};
    return {255, 255, 255};
}

void BaseGenerals::setStarGrowingValue(int growingType, int star, double factor) {
    if (growingType < 1 || growingType > 3) return;
    // A second value for the same star replaces the first.
    t_star_growing_value[size_t(growingType - 1)][star] = factor;
}

namespace {
std::optional<double> growthAt(const std::map<int, double>& byStar, int star) {
    if (star < 1 || star > g_generals_star_max_num) return std::nullopt;
    auto it = byStar.find(star);
    // A star without a row gives no value, whereas a row that lacks the column was stored as 0, so
    // callers can tell the two apart.
    if (it == byStar.end()) return std::nullopt;
    return it->second;
}
} // namespace

std::optional<double> BaseGenerals::getStarGrowingValueAp(int star) const {
    // The indexes 0, 1 and 2 in these three getters must match the growing types 1, 2 and 3 that
    // setStarGrowingValue accepts.
    return growthAt(t_star_growing_value[0], star);
}
std::optional<double> BaseGenerals::getStarGrowingValueDp(int star) const {
    return growthAt(t_star_growing_value[1], star);
}
std::optional<double> BaseGenerals::getStarGrowingValueHp(int star) const {
    return growthAt(t_star_growing_value[2], star);
}

void BaseGenerals::setGradePropertyValue(int grade, int position, double value) {
    if (position < 1 || position > 9) return;
    t_grade_property_value[grade][size_t(position - 1)] = value;
}

std::optional<double> BaseGenerals::getGradePropertyValue(int position) const {
    if (position < 1 || position > 9) return std::nullopt;
    // Looks up the hero's current grade, so the answer changes with the grade without a new fill;
    // a grade that had no row gives no value.
    auto it = t_grade_property_value.find(enum_n_rank_type);
    if (it == t_grade_property_value.end()) return std::nullopt;
    return it->second[size_t(position - 1)];
}

std::shared_ptr<BaseSkill> BaseGenerals::getBaseSkillByIndex(int slot) const {
    if (slot < 1 || slot > int(t_baseskill.size())) return nullptr;
    return t_baseskill[size_t(slot - 1)];
}

bool BaseGenerals::isSkillOpen(int slot) const {
    using namespace g_enum_n_generals_rank_type;
    switch (slot) {
    case 1:
        return true;
    case 2:
        // The test is "at least", so a slot once opened stays open at higher grades.
        return enum_n_rank_type >= GREEN;
    case 3:
        return enum_n_rank_type >= BLUE;
    case 4:
        return enum_n_rank_type >= PURPLE;
    default:
        return false;
    }
}

bool BaseGenerals::isSkillLevelUp(int slot) const {
    // How far each slot's skill must stay below the hero's level. For a hero of level 50, slot 3
    // has the limit 50 - 20 = 30: a skill at 29 can rise, one at 30 cannot. Slot 4 stops at 10.
    static constexpr int kBelowHeroLevel[] = {0, 0, 20, 40};
    auto skill = getBaseSkillByIndex(slot);
    // This test also turns away slots below 1 before the slot is used as an index. Whether the
    // slot is open is not looked at here; isSkillOpen answers that.
    if (!skill) return false;
    return skill->getLevel() < n_level_current - kBelowHeroLevel[slot - 1];
}

std::string BaseGenerals::getSkillNoOpenText(int slot) const {
    // Slot 1 has no text because it is open from the start. The texts name the grades that
    // isSkillOpen tests, so the two must change together; slot 2 takes the first text.
    if (slot < 2 || slot > 4 || isSkillOpen(slot)) return {};
    static constexpr const char* kTexts[] = {"进阶到绿色解锁。", "进阶到蓝色解锁。", "进阶到紫色解锁。"};
    return kTexts[slot - 2];
}
