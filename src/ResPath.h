/*
 * Declares the plain path builders and defines templates that read a record and pass the value on
 * to them. The templates ask for no common base class: a type fits if it has the getter or field
 * that is used, and otherwise fails to compile. Their bodies stay in the header because each
 * caller instantiates them for its own record type. Hero getters are called on the spot and
 * nothing is cached, so a path reflects the record at the time of the call.
 */
#pragma once
// Builders of resource file names from names, numbers and records.
#include <string>

#include "GameGlobal.h"

std::string getResPathStringGoodsIconType(const std::string& name);
std::string getResPathStringHeroHead(const std::string& iconName);
std::string getResPathStringHeroProtosByName(const std::string& name);
std::string getResPathStringCamp(int camp); // "" for a camp without an icon
std::string getResPathStringSkillIcon(const std::string& name);
std::string getResPathStringSkillBuffIcon(const std::string& name);
std::string getResPathStringSkillEffectArmature(const std::string& name);
std::string getResPathStringSkillBattleSceneArmature(const std::string& name);
std::string getResPathStringUIArmature(const std::string& name);
std::string getResPathStringMonsterIcon(const std::string& name);
std::string getResPathStringMapIcon(const std::string& name);
std::string getResPathStringBattleSceneBack(const std::string& name);
std::string getResPathStringTaskIcon(const std::string& name);
std::string getResPathStringMailIcon(const std::string& name);
std::string getResPathStringIcon(const std::string& name);
std::string getResPathStringMode(long long n);
std::string getResPathStringSand(long long n);
std::string getResPathStringLieZhuan(long long n);
std::string getResPathStringPavoUIImage(const std::string& name);
std::string getResPathReviveVolIcon();
std::string getResReviveIngot();

// Paths built from a rank type (grade 1..11); 0 stands for "no hero".
std::string gradeIconBackPath(int rankType);
// Rank 0 gives picture 1 here and in gradeHomeBottomPath, but gradeIconBackPath puts the 0 into
// the name.
std::string gradeHomeBackPath(int rankType);
std::string gradeHomeBottomPath(int rankType);
std::string elementIconPath(std::string_view elementName);
std::string elementCardBackPath(std::string_view elementName);

// --- builders from hero and monster records (anything with the named getters) ---
template <class Hero> std::string getResPathStringHeroProtos(const Hero& h) {
    return getResPathStringHeroProtosByName(h.getIconName());
}
template <class Hero> std::string getResPathStringHeroNatureType(const Hero& h) {
    // Heroes hold their nature as a number, so elementNameOf turns it into the name used in the
    // file.
    return elementIconPath(elementNameOf(h.getNatureTypeNumber()));
}
template <class Monster> std::string getResPathStringMonsterNatureTypeString(const Monster& m) {
    // A monster's nature goes straight in as text, without the lookup that heroes need.
    return elementIconPath(m.getNatureType());
}
template <class Hero> std::string getResPathStringHeroBack(const Hero& h) {
    // Same number-to-name step as the nature icon, but it picks the card background of that
    // element.
    return elementCardBackPath(elementNameOf(h.getNatureTypeNumber()));
}
template <class Hero> std::string getResPathStringHeroWeaponIconType(const Hero& h) {
    // No slash follows "small": a type of "2" would give "res/icons/small2.png". The type must be
    // text, since std::string cannot be built this way from an integer.
    return "res/icons/small" + std::string(h.getSType()) + ".png";
}
template <class Hero> std::string getResPathStringHeroWeaponAttributesIconType(const Hero& h) {
    return "res/icons/generalsProperty/top_wp_" + std::string(h.getSType()) + ".png";
}
template <class Hero> std::string getResPathStringGeneralsGradeIconBack(const Hero& h) {
    return gradeIconBackPath(h.getRankType());
}
template <class Hero> std::string getResPathGeneralsAvatarBottomFrame(const Hero& h) {
    // Gives the same frame as getResPathStringGeneralsGradeIconBack; a change to gradeIconBackPath
    // shows in both.
    return gradeIconBackPath(h.getRankType());
}
// A null hero pointer stands for "no hero".
template <class Hero> std::string getResPathStringGeneralsGradeHomeBack(const Hero* h) {
    // Null becomes rank 0, which gradeHomeBackPath turns into "avatar_home_1.png". The pointer
    // needs a record type, as Hero cannot be deduced from a bare nullptr.
    return gradeHomeBackPath(h ? h->getRankType() : 0);
}
template <class Hero> std::string getResPathStringGeneralsGradeHomeBottom(const Hero* h) {
    // Null again becomes rank 0 and ends at "buttom_home_1.png", the picture that rank 1 also
    // gets.
    return gradeHomeBottomPath(h ? h->getRankType() : 0);
}
template <class Hero> std::string getResPathStringGeneralsOsselJson(const Hero& h) {
    // The skin name is read from the field itself, not through a getter. The atlas builder below
    // uses the same folder and stem, so change both together to keep the pair matched.
    return "res/armature/generals/ossel/" + h.s_armature_skin_name + ".json";
}
template <class Hero> std::string getResPathStringGeneralsOsselAtlas(const Hero& h) {
    return "res/armature/generals/ossel/" + h.s_armature_skin_name + ".atlas";
}
