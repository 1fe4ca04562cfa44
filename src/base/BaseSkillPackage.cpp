/*
 * Turns effect rows into packages, decides which battle states arm them, and computes the two
 * level-dependent values that conditions, durations, intervals and tips draw on. The placeholders
 * "A" and "B" stay unresolved in the package until a getter asks, so a new skill level or stack
 * count shows in the next read. Loading a row touches configuration only; reset and resetAll clear
 * the running state. Because reset derives the shield from value 1, the row and the level must be
 * in place before it runs.
 */
#include "base/BaseSkillPackage.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/BaseSkill.h"
#include "game/SkillTriggerState.h"
#include "util/ValueFunctions.h"

namespace {
using Json = engine::Json;

// A column with no substitute: absent keeps the class default, null matches no
// enumeration value.
int intColumn(const Json& row, std::string_view key, int classDefault) {
    const Json* v = jsonMember(row, key);
    if (!v) return classDefault;
    // Null gives 0 whatever the class default is: a null "trigger_type" becomes 0, while a missing
    // one becomes ENEMY (1).
    if (v->is_null()) return 0;
    return initJsonData<int>(v, classDefault);
}
// A column with a substitute for null (and for absence).
int intOr(const Json& row, std::string_view key, int substitute) {
    return initJsonField<int>(row, key, substitute);
}
double numberOr(const Json& row, std::string_view key, double substitute) {
    return initJsonField<double>(row, key, substitute);
}
std::string textOr(const Json& row, std::string_view key) {
    return initJsonField(row, key, "");
}

// A missing column is 0, but null depends on the caller: durations and intervals take 0, while a
// condition parameter keeps "no value", so that getConditionValue1 returns nothing. Text is stored
// as it stands and parsed at each use.
SkillPackageParm parmColumn(const Json& row, std::string_view key, bool nullIsZero) {
    const Json* v = jsonMember(row, key);
    if (!v) return 0.0;
    if (v->is_null()) return nullIsZero ? SkillPackageParm(0.0) : SkillPackageParm(std::monostate{});
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) return v->get<std::string>();
    return std::monostate{};
}

// A numeral as the configuration writes it: optional blanks around a decimal (or
// hexadecimal) number, nothing else.
std::optional<double> numeral(const std::string& s) {
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    double d = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Rejects leftovers such as the "abc" of "12abc", and also "inf" and "nan", which strtod
    // accepts without an error. " 0x10 " passes and gives 16.
    if (*end != '\0' || !std::isfinite(d)) return std::nullopt;
    return d;
}

void replaceAll(std::string& s, std::string_view what, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that contained the searched
    // text could not loop forever.
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + by.size()))
        s.replace(pos, what.size(), by);
}
} // namespace

bool isSkillTriggerEventArmedBy(int eventType, int state) {
    namespace E = g_enum_n_skill_trigger_event_type;
    namespace S = g_enum_n_skill_trigger_state;
    switch (eventType) {
    case E::ATTACK:
        // The combo and ATTACK_2 states do not arm the general attack event; they have events of
        // their own below.
        return state == S::ATTACK_WEAK || state == S::ATTACK_HEAVY || state == S::RIPOSTE;
    case E::ATTACK_WEAK:
        return state == S::ATTACK_WEAK;
    case E::ATTACK_HEAVY:
        return state == S::ATTACK_HEAVY;
    case E::RIPOSTE:
        return state == S::RIPOSTE;
    case E::ENEMY_HURT:
        return state == S::ENEMY_HURT;
    case E::CRIT:
        return state == S::CRIT;
    case E::DEF_SUCCEED:
        return state == S::DEF_SUCCEED;
    case E::TREAT:
        return state == S::TREAT;
    case E::HIT:
        return state == S::HIT;
    case E::HURT:
        return state == S::HURT;
    case E::ENEMY_DIE:
        return state == S::ENEMY_DIE;
    case E::PARRY_DEFENSE:
        return state == S::PARRY_DEFENSE;
    case E::GENERALS_CHANGE:
        return state == S::GENERALS_CHANGE;
    case E::PLAYER_DIE:
        return state == S::PLAYER_DIE;
    case E::BUFF:
        return state == S::BUFF;
    case E::INITIATIVE_SKILL:
        return state == S::INITIATIVE_SKILL;
    case E::ATTACK_COMBO:
        return state == S::ATTACK_COMBO;
    case E::RESURRECTION:
        return state == S::RESURRECTION;
    case E::ATTACK_HEAVY_ENEMY_HURT:
        return state == S::ATTACK_HEAVY_ENEMY_HURT;
    case E::ATTACK_2:
        return state == S::ATTACK_2;
    // A package without a second event holds 0 there and ends up here, so no state arms it.
    default:
        return false;
    }
}

std::string skillValueText(double v) {
    if (v == 0) return "0"; // no "-0"
    char buf[40];
    // Fourteen digits hide binary rounding: 0.07 x 100 is 7.000000000000001 as a double and prints
    // as "7". From 1e14 upwards the format switches to an exponent, as in "1e+14".
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

std::shared_ptr<BaseSkillPackage> BaseSkillPackage::create(const std::shared_ptr<BaseSkill>& skill) {
    auto p = std::make_shared<BaseSkillPackage>();
    p->baseskill = skill;
    return p;
}

void BaseSkillPackage::initWithConfig(const Json& row) {
    n_id = intColumn(row, "effect_id", 0);
    // Only 1 sets the flag. A row without the column clears it, although a new package starts with
    // true.
    b_need_battle = initJsonField<int>(row, "need_battle", 0) == 1;
    n_skill_trigger_type = intColumn(row, "trigger_type", g_enum_n_skill_trigger_type::ENEMY);
    n_skill_trigger_event_type1 = intColumn(row, "trigger_event_type1", g_enum_n_skill_trigger_event_type::ATTACK);
    n_skill_trigger_event_type1_count = intColumn(row, "trigger_event_type_count1", 0);
    n_skill_trigger_event_type2 = intColumn(row, "trigger_event_type2", 0);
    n_skill_trigger_event_type2_count = intColumn(row, "trigger_event_type_count2", 0);
    // A missing or null condition type becomes 0, not the UNCONDITIONAL that a new package starts
    // with.
    n_condition_type1 = intOr(row, "condition_type1", 0);
    n_condition_type_parm1 = parmColumn(row, "condition_type_parm1", false);
    n_condition_type2 = intOr(row, "condition_type2", 0);
    n_condition_type_parm2 = parmColumn(row, "condition_type_parm2", false);
    n_available_count = intOr(row, "available_count", 0);
    buff_cancel_type_parm = intOr(row, "buff_cancel_type", 0);
    n_effect_type = intColumn(row, "effect_type", g_enum_n_skill_effect_type::ENEMY_ATTRIBUTE_ABSORB_EARTH);
    n_value1 = numberOr(row, "effect_value1", 0);
    n_value2 = numberOr(row, "effect_value2", 0);
    n_step_value1 = numberOr(row, "effect_step_value1", 0);
    n_step_value2 = numberOr(row, "effect_step_value2", 0);
    n_show_value1 = intOr(row, "effect_show_value1", 0);
    n_show_value2 = intOr(row, "effect_show_value2", 0);
    n_continue_type = intColumn(row, "continue_type", g_enum_n_skill_continued_type::ONCE);
    n_continue_time = parmColumn(row, "continue_time", true);
    n_interval_time = parmColumn(row, "buff_interval_time", true);
    // Null and a missing column mean different things here, so they are told apart before the
    // conversion, which would turn both into 0.
    if (const Json* g = jsonMember(row, "buff_type"))
        buff_mutex_type = g->is_null() ? std::nullopt : std::optional<int>(initJsonData<int>(g, 0));
    else
        buff_mutex_type = 0;
    buff_mutex_priority = intColumn(row, "buff_priority", 0);
    n_overlay_type = intOr(row, "overlay_type", g_enum_n_skill_overlay_type::NON);
    n_overlay_max = intOr(row, "overlay_max", 0);
    s_buff_name = textOr(row, "buff_name");
    s_buff_tips = textOr(row, "buff_tips");
    s_buff_icon = textOr(row, "buff_icon");
    n_buff_pos_type = intColumn(row, "buff_pos_type", g_enum_n_skill_effect_buff_icon_pos_type::NON);
    b_show_name = initJsonField<int>(row, "show_name", 0) == 1;
    n_sequence_handle_type = intOr(row, "sequence_handle_type", 0);
    b_is_play_base_effect = intOr(row, "is_play_base_effect", g_enum_n_is_play_base_effect::NO_PLAY);
    s_once_effect_name = textOr(row, "buff_once_effect");
    n_once_align = intColumn(row, "buff_once_align", 0);
    s_once_sound_name = textOr(row, "buff_once_sound_name");
    s_continue_effect_name = textOr(row, "buff_continue_effect");
    n_continue_align = intColumn(row, "buff_continue_align", 0);
    n_equation_type = intColumn(row, "equation_type", 0);
    s_once_armature_name = textOr(row, "buff_once_armature");
    s_continue_armature_name = textOr(row, "buff_continue_armature");
    s_continue_sound_name = textOr(row, "buff_continue_sound_name");
}

int BaseSkillPackage::getDefaultLevel() const {
    // A copy held by a buff is not in the skill's list, so setLevel does not reach its n_level;
    // asking the skill keeps the copy current.
    if (auto skill = baseskill.lock()) return skill->getLevel();
    return n_level;
}

double BaseSkillPackage::getEffectTypeValue1(std::optional<int> level) const {
    const double l = level ? *level : getDefaultLevel();
    // The stack count holds only the extra stacks, so 0 means a factor of 1. With base 0.1, step
    // 0.05, level 3 and 2 stacks the result is (0.15 + 0.1) x 3 = 0.75.
    return (l * n_step_value1 + n_value1) * (n_overlay_count + 1);
}

double BaseSkillPackage::getEffectTypeValue2(std::optional<int> level) const {
    const double l = level ? *level : getDefaultLevel();
    // Stacks do not multiply this value: base 5, step 2 and level 3 give 11 at any stack count.
    return l * n_step_value2 + n_value2;
}

double BaseSkillPackage::resolveParm(const SkillPackageParm& parm, bool* ok) const {
    *ok = true;
    if (const double* d = std::get_if<double>(&parm)) return *d;
    if (const std::string* s = std::get_if<std::string>(&parm)) {
        // The placeholder must be the whole text. A duration of "A" grows with stacks as well as
        // with the level, since value 1 does.
        if (*s == "A") return getEffectTypeValue1();
        if (*s == "B") return getEffectTypeValue2();
        if (auto d = numeral(*s)) return *d;
    }
    *ok = false;
    return 0;
}

std::optional<double> BaseSkillPackage::getConditionValue1() const {
    bool ok = false;
    double v = resolveParm(n_condition_type_parm1, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

double BaseSkillPackage::getContinueTime() const {
    bool ok = false;
    // The flag can be ignored because resolveParm returns 0 whenever it finds no number.
    return resolveParm(n_continue_time, &ok);
}

double BaseSkillPackage::getIntervalTime() const {
    bool ok = false;
    return resolveParm(n_interval_time, &ok);
}

void BaseSkillPackage::addOverlayCount(int n) {
    n_overlay_count += n;
    // With a maximum of 3, adding 2 to 2 stacks gives 3; with a maximum of 0 the count falls back
    // to 0.
    if (n_overlay_count > n_overlay_max) n_overlay_count = n_overlay_max;
}

void BaseSkillPackage::reset() {
    n_hurt_value = 0;
    n_buf_continue_count = 0;
    n_overlay_count = 0;
    // Must follow the clearing of the stacks, since value 1 multiplies by them: a shield of 100
    // with 2 old stacks would otherwise start at 300.
    n_invincible_value = getEffectTypeValue1();
}

// The recorded trigger history survives this; clearTriggerEventState empties it separately.
void BaseSkillPackage::resetAll() {
    reset();
    n_round_use_count = 0;
    n_battle_use_count = 0;
}

void BaseSkillPackage::copyFrom(const BaseSkillPackage& o) {
    if (&o == this) return;
    // The whole object is assigned and the buff-life fields are put back afterwards. A new field
    // is therefore taken over from the other package unless it is saved and restored here too.
    const int overlay = n_overlay_count, ticks = n_buf_continue_count;
    const double hurt = n_hurt_value, shield = n_invincible_value;
    *this = o;
    n_overlay_count = overlay;
    n_buf_continue_count = ticks;
    n_hurt_value = hurt;
    n_invincible_value = shield;
}

std::string BaseSkillPackage::getTips() const {
    double v1 = getEffectTypeValue1(), v2 = getEffectTypeValue2();
    // A show flag of 1 turns a fraction into a percentage, so 0.125 makes "+A%" read "+12.5%".
    if (n_show_value1 == 1) v1 *= 100;
    if (n_show_value2 == 1) v2 *= 100;
    // Works on a copy, so the placeholders remain in s_buff_tips for the next call with other
    // values.
    std::string out = s_buff_tips;
    replaceAll(out, "A", skillValueText(v1));
    // The number text inserted for "A" holds no capital letters, so this second pass finds only
    // the "B"s of the original tip.
    replaceAll(out, "B", skillValueText(v2));
    return out;
}
