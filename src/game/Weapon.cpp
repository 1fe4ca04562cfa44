/*
 * Keeps one hero's skill energy between 0 and the cap the buff engine gives, and mirrors it on the
 * HUD. The energy itself lives in the BaseSkill, so the meter holds no figure of its own; a gain
 * goes through formulaSkillEnergy, is stored in the skill, and then drives the glow, the bar and
 * onFull. Without a skill, gains are ignored and the meter is never full.
 */
#include "game/Weapon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ResPath.h"
#include "base/BaseSkill.h"
#include "engine/Director.h"
#include "manager/ManagerBattleBuffer.h"
#include "util/ValueFunctions.h"

namespace {
namespace K = g_enum_n_skill_energy_add_type;

// Below 0 counts as 0; above what a double holds, the largest finite value.
double clampGain(double v) {
    // Written as a negated test so that NaN also yields 0.
    if (!(v > 0)) return 0;
    return std::min(v, std::numeric_limits<double>::max());
}
} // namespace

std::shared_ptr<Weapon> Weapon::create(double sceneValue, double playerHp, std::shared_ptr<BaseSkill> skill,
                                       engine::NodePtr widget) {
    auto w = std::make_shared<Weapon>();
    w->n_scene_value = sceneValue;
    w->n_player_hp = playerHp;
    w->baseskill_skill = std::move(skill);
    w->widget = std::move(widget);
    // Must follow the assignments above, because it reads baseskill_skill.
    w->initSkillData();
    return w;
}

void Weapon::initSkillData() {
    if (!baseskill_skill || baseskill_skill->getArmatureName().empty()) return;
    // The armature's resources are loaded before the armature is created from them by name.
    loadArmature(getResPathStringSkillEffectArmature(baseskill_skill->getArmatureName()));
    armature_skill_master = engine::Armature::create(baseskill_skill->getArmatureName());
    if (baseskill_skill->getArmatureType() == g_enum_n_skill_armature_type::MASTER_SCREEN) {
        const auto size = engine::Director::getInstance().getVisibleSize();
        armature_skill_master->setPosition(size.width / 2, size.height / 2);
    }
}

double Weapon::formulaSkillEnergy(double sceneValue, double playerHp, double value, int kind) {
    switch (kind) {
    case K::HURT:
        if (!(playerHp > 0) || !std::isfinite(playerHp)) return 0;
        // 300 damage against 1200 HP at scene value 1 gives 300 / 1200 * 100 = 25. The outer clamp
        // catches an overflow from a tiny playerHp.
        return clampGain(clampGain(value) / playerHp * K::kAmounts[K::HURT] * sceneValue);
    case K::KILL_ENEMY:
        return K::kAmounts[K::KILL_ENEMY];
    case K::ADD_VALUE:
        return clampGain(value);
    default:
        // Guards the table index; an unknown kind gains nothing.
        if (kind < 1 || kind >= int(K::kAmounts.size())) return 0;
        // A negative amount, as for GUIDE_CHANGE, clamps to 0, so it takes no energy away.
        return clampGain(K::kAmounts[size_t(kind)] * sceneValue);
    }
}

double Weapon::getEnergyCap() const {
    return baseskill_skill ? ManagerBattleBuffer::getInstance().getEnergyMax(*baseskill_skill) : 1;
}

double Weapon::getEnergy() const {
    return baseskill_skill ? baseskill_skill->getEnergyCurrent() : 0;
}

bool Weapon::isFull() const {
    return baseskill_skill && getEnergy() >= getEnergyCap();
}

void Weapon::addEnergyValue(int kind, double value) {
    if (!baseskill_skill) return;
    // Read before the gain, so that onFull fires on the step from not full to full and not on
    // later gains.
    const bool wasFull = isFull();
    const double current = std::max(0.0, getEnergy());
    const double next = current + formulaSkillEnergy(n_scene_value, n_player_hp, value, kind);
    const double cap = getEnergyCap();
    // With cap 200 and energy 180, a gain of 50 makes 230, which is stored as 200; the surplus is
    // lost.
    if (next >= cap) {
        baseskill_skill->setEnergyCurrent(cap);
        if (arm_energy_full_light) arm_energy_full_light->setVisible(true);
    } else {
        baseskill_skill->setEnergyCurrent(next);
    }
    const double capNow = getEnergyCap();
    if (bar_energy) bar_energy->setPercent(float(std::min(100.0, getEnergy() * 100 / capNow)));
    if (!wasFull && isFull() && onFull) onFull();
}

void Weapon::resetEnergyValue() {
    // The next fill counts as new, so onFull can fire again.
    if (baseskill_skill) baseskill_skill->setEnergyCurrent(0);
    if (arm_energy_full_light) arm_energy_full_light->setVisible(false);
    if (bar_energy) bar_energy->setPercent(0);
}
