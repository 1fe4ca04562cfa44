/*
 * Joins fixed folders, a name or number and usually a ".png" ending into relative resource paths.
 * Nothing here looks at the disk, so a path comes back whether or not its file exists. The
 * functions share no state and can be called in any order. Most insert their argument unchanged;
 * the camp and home-grade builders first map the number to a picture.
 */
#include "ResPath.h"

std::string getResPathStringGoodsIconType(const std::string& name) { return "res/icons/goods/" + name + ".png"; }
// Hero heads lie in the goods folder, so this gives the same path as the goods icon builder for
// the same name.
std::string getResPathStringHeroHead(const std::string& iconName) { return "res/icons/goods/" + iconName + ".png"; }
std::string getResPathStringHeroProtosByName(const std::string& name) { return "res/portrait/" + name + ".png"; }

std::string getResPathStringCamp(int camp) {
    static const char* const kCamps[] = {"shuguo", "weiguo", "wuguo", "qunguo"};
    // Camps count from 1 but the table from 0; this check keeps the index within its four names.
    // Camp 3 reads index 2 and gives "wuguo.png", while camp 0 or 5 gives an empty string.
    if (camp < 1 || camp > 4) return {};
    return std::string("res/icons/generalsProperty/") + kCamps[camp - 1] + ".png";
}

std::string getResPathStringSkillIcon(const std::string& name) { return "res/icons/skill/" + name + ".png"; }
std::string getResPathStringSkillBuffIcon(const std::string& name) { return "res/icons/skillbuffer/" + name + ".png"; }
// Armature paths end without an extension, so a caller that needs a file name must add it.
std::string getResPathStringSkillEffectArmature(const std::string& name) { return "res/armature/skill/skillEffect/" + name; }
std::string getResPathStringSkillBattleSceneArmature(const std::string& name) {
    return "res/armature/skill/battleScene/" + name;
}
std::string getResPathStringUIArmature(const std::string& name) { return "res/armature/ui/" + name; }
std::string getResPathStringMonsterIcon(const std::string& name) { return "res/icons/monster/boss_avatar_" + name + ".png"; }
std::string getResPathStringMapIcon(const std::string& name) { return "res/icons/levelIcon/" + name + ".png"; }
std::string getResPathStringBattleSceneBack(const std::string& name) {
    return "res/icons/battleScene/scene_bg_" + name + ".png";
}
std::string getResPathStringTaskIcon(const std::string& name) { return "res/icons/task/" + name + ".png"; }
std::string getResPathStringMailIcon(const std::string& name) { return "res/icons/mail/" + name + ".png"; }
std::string getResPathStringIcon(const std::string& name) { return "res/icons/" + name + ".png"; }
// The number is written without padding: 7 gives "mode_7.png".
std::string getResPathStringMode(long long n) { return "res/goods/mode/mode_" + std::to_string(n) + ".png"; }
std::string getResPathStringSand(long long n) { return "res/goods/Sand/sand_" + std::to_string(n) + ".png"; }
std::string getResPathStringLieZhuan(long long n) { return "res/goods/liezhuan/liezhuan_" + std::to_string(n) + ".png"; }
std::string getResPathStringPavoUIImage(const std::string& name) { return "res/pavoui/images/" + name + ".png"; }
std::string getResPathReviveVolIcon() { return "res/ui/fuhuoshi_icon1.png"; }
std::string getResReviveIngot() { return "res/ui/REWARD_TYPE_5.png"; }

std::string gradeIconBackPath(int rankType) {
    // The rank goes in unclamped, so 0 asks for "avatar_frame_0.png".
    return "res/icons/gradeBack/avatar_frame_" + std::to_string(rankType) + ".png";
}
std::string gradeHomeBackPath(int rankType) {
    // Rank 0 and below fall back to picture 1; there is no upper limit, so 12 asks for
    // "avatar_home_12.png".
    return "res/icons/gradeBack/avatar_home_" + std::to_string(rankType <= 0 ? 1 : rankType) + ".png";
}
std::string gradeHomeBottomPath(int rankType) {
    // Ranks of 1 and below match no branch and keep this value.
    int k = 1;
    // Several ranks share one picture: rank 8 falls in 7 to 10 and gives "buttom_home_4.png".
    if (rankType >= 2 && rankType <= 3) k = 2;
    else if (rankType >= 4 && rankType <= 6) k = 3;
    else if (rankType >= 7 && rankType <= 10) k = 4;
    else if (rankType >= 11) k = 5;
    return "res/icons/gradeBack/buttom_home_" + std::to_string(k) + ".png";
}
std::string elementIconPath(std::string_view elementName) {
    return "res/icons/generalsProperty/" + std::string(elementName) + ".png";
}
std::string elementCardBackPath(std::string_view elementName) {
    return "res/icons/generalsProperty/home_card_background_" + std::string(elementName) + ".png";
}
