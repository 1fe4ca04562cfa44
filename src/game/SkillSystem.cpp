/*
 * Gives the answers of a battle without skills or buffs and, while b_record is on, logs the calls
 * made to it. The overridable methods pass their name, a type or state and a value to record,
 * which appends to calls; countCalls reads that list back. Nothing here empties the list, so
 * counts add up over the object's life.
 */
#include "game/SkillSystem.h"

#include "base/BaseSkillPackage.h"
#include "game/BattleFlags.h"

std::vector<SkillReturnInfo> SkillSystem::setSkillTriggerState(int state, const SkillTriggerParam& param) {
    // A report without a damage value, such as one carrying only a revive parameter, is logged
    // with 0.
    record("setSkillTriggerState", state, param.value.value_or(0));
    return {};
}

std::optional<SkillReturnInfo> SkillSystem::findSkillEffectInfo(const std::vector<SkillReturnInfo>& results,
                                                                int effectType) {
    for (const auto& r : results)
        if (r.nEffectType == effectType) return r;
    // An empty optional keeps "no such effect fired" apart from a result whose nValue is 0.
    return std::nullopt;
}

void SkillSystem::resetRoundInfo() {
    record("resetRoundInfo", 0);
}

double SkillSystem::getBufferValue(int effectType) {
    record("getBufferValue", effectType);
    return neutralBufferValue(effectType);
}

double SkillSystem::getBufferValueAndHandle(int effectType, double damage) {
    record("getBufferValueAndHandle", effectType, damage);
    return damage;
}

void SkillSystem::removeBufferByType(int kind, int heroId) {
    record("removeBufferByType", kind, heroId);
}

void SkillSystem::addWeaponEnergyValue(int smallState, double value) {
    record("addWeaponEnergyValue", smallState, value);
}

void SkillSystem::addWeaponEnergyValue(std::string_view word) {
    // The word joins the logged name, so countCalls finds it only under "addWeaponEnergyValue
    // guide", for example, with type 0.
    record("addWeaponEnergyValue " + std::string(word), 0);
}

void SkillSystem::addBufferHpAdd(const std::vector<std::shared_ptr<BaseGenerals>>&, double value, int kind) {
    record("addBufferHpAdd", kind, value);
}

void SkillSystem::payHeroHpCost(double cost) {
    record("payHeroHpCost", 0, cost);
    g_battleFlags.isShowHeroDamage = true;
}

// Leaves no entry, so being driven every frame does not lengthen calls.
void SkillSystem::update(float) {}

void SkillSystem::pauseSkillTime() {
    record("pauseSkillTime", 0);
}

void SkillSystem::resetSkillTime() {
    record("resetSkillTime", 0);
}

void SkillSystem::resetEnergyValue(int slot) {
    record("resetEnergyValue", slot);
}

void SkillSystem::setWeaponTouchEnable(bool on) {
    record("setWeaponTouchEnable", on ? 1 : 0);
}

void SkillSystem::setShowMonsterAbsorbLight(bool on) {
    record("setShowMonsterAbsorbLight", on ? 1 : 0);
}

double SkillSystem::neutralBufferValue(int effectType) {
    namespace E = g_enum_n_skill_effect_type;
    switch (effectType) {
    case E::GENERALS_AP_MULTIPLE_ADD:
    case E::GENERALS_AP_BASE_MULTIPLE_ADD:
    case E::ENEMY_AP_MULTIPLE_REDUCE:
    case E::ENEMY_DP_MULTIPLE_REDUCE:
        // These types scale or divide a figure, so 1 leaves it unchanged where 0 would wipe it out
        // or divide by zero.
        return 1;
    default:
        return 0;
    }
}

int SkillSystem::countCalls(std::string_view what, int type) const {
    int n = 0;
    for (const auto& c : calls)
        n += (c.what == what && c.type == type);
    return n;
}

void SkillSystem::record(std::string_view what, int type, double value) {
    // Copies the name, since the view may point into a temporary string.
    if (b_record) calls.push_back({std::string(what), type, value});
}
