/*
 * Builds hero skills from their table rows and keeps each one tied to its effect packages. The
 * skill owns the packages and they point back weakly, so both adding and cloning have to set that
 * link. A new package takes the level the skill has at that moment; later changes reach it through
 * setLevel.
 */
#include "base/BaseSkill.h"

#include "base/BaseSkillPackage.h"
#include "util/ValueFunctions.h"

std::shared_ptr<BaseSkill> BaseSkill::create() {
    return std::make_shared<BaseSkill>(Token{});
}

void BaseSkill::initWithConfig(const engine::Json& row) {
    n_id = initJsonField<int>(row, "skill_id", -1);
    s_name = initJsonField(row, "skill_name", "");
    s_icon = initJsonField(row, "icon", "");
    const Json* d1 = jsonMember(row, "desc1");
    const Json* d2 = jsonMember(row, "desc2");
    const std::string t1 = initJsonData(d1, ""), t2 = initJsonData(d2, "");
    // The long description is both texts joined; either alone when the other is null.
    if (isNil(d1))
        s_desc1 = t2;
    else if (isNil(d2))
        s_desc1 = t1;
    else
        s_desc1 = t1 + t2;
    s_desc2 = t2;
    n_energy_max = initJsonField<double>(row, "energy", -1);
    // Only skill type 1 is active; a row without the column yields 0 and so a passive skill.
    b_passive = initJsonField<int>(row, "skill_type", 0) != 1;
    enum_n_armature_type = initJsonField<int>(row, "effect_align", g_enum_n_skill_armature_type::MASTER);
    enum_n_armature_play_sequence =
        initJsonField<int>(row, "armature_play_sequence", g_enum_n_skill_armature_play_sequence::MASTER_SKILL_SAME);
    s_weapon_play_animation_name = initJsonField(row, "generals_armature", "");
    s_armature_name = initJsonField(row, "generals_effect", "");
    s_armature_event_name = initJsonField(row, "effect_event_frame", "");
    s_event_play_sound_name = initJsonField(row, "sound_frame", "");
    const Json* sound = jsonMember(row, "sound_name");
    // A sound that is missing, null or not text leaves the name empty, without the folder prefix.
    s_sound_name = isNil(sound) || !sound->is_string() ? std::string() : "skill/" + sound->get<std::string>();
}

std::shared_ptr<BaseSkillPackage> BaseSkill::addPackage() {
    auto p = BaseSkillPackage::create(shared_from_this());
    p->n_level = n_level;
    t_base_skill_page.push_back(p);
    return p;
}

std::shared_ptr<BaseSkill> BaseSkill::clone() const {
    std::shared_ptr<BaseSkill> copy(new BaseSkill(*this));
    for (auto& package : copy->t_base_skill_page) {
        if (!package) continue;
        auto own = BaseSkillPackage::create(copy);
        *own = *package;
        // The assignment above also copied the link to the original skill, so it is set again;
        // otherwise the copied package would follow the original's level.
        own->baseskill = copy;
        package = std::move(own);
    }
    return copy;
}

void BaseSkill::setLevel(int level) {
    n_level = level;
    for (auto& p : t_base_skill_page)
        p->n_level = level;
}
