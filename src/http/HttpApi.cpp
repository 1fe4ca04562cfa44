/*
 * Maps a request id to its URL word by position in one constant table, so the table must keep the
 * exact order of the enum in the header; a row out of place would silently send another request.
 */
#include "http/HttpApi.h"

#include <array>

namespace {
// In id order, from 1.
constexpr std::array<std::string_view, g_enum_http_api_id::kCount> kWords = {
    "getAchievementAward",
    "getActivityLDLimitInfo",
    "buyGoldStoreProp",
    "buyStamina",
    "cashCow",
    "compoundProp",
    "doCommonEmail",
    "doEmailAnnex",
    "doGacha",
    "userDoActivity",
    "email",
    "equipHero",
    "finishActivity",
    "finishBailong",
    "finishBattle",
    "resetFreeGachaInfo",
    "genNick",
    "getAllHeroSets",
    "getBattleScore",
    "getCurHeroSet",
    "getDailyAward",
    "getNewCashCow",
    "getUserDynData",
    "getUserHeros",
    "getUserProps",
    "showGoldStoreProp",
    "setEmploySelfInfo",
    "heartbeat",
    "resurection",
    "getEmployFriend",
    "setCurHeroSet",
    "setHeroSet",
    "login",
    "notice",
    "miLogin",
    "redeemACode",
    "register",
    "resetTask",
    "resetEliteCount",
    "getServerList",
    "setGuide",
    "doSignIn",
    "getSignInAward",
    "summonHero",
    "doBattleSweep",
    "ucEntry",
    "upHeroGrade",
    "upHeroLevel",
    "upHeroSkill",
    "upHeroStar",
    "userDoBattle",
};
} // namespace

std::string_view getHttpApiWord(int apiId) {
    if (apiId < 1 || apiId > g_enum_http_api_id::kCount) return {};
    // Ids start at 1 and the array at 0: LOGIN is 33 and reads kWords[32], "login". The range
    // check above keeps 0, negatives and 52 from indexing outside the 51 words.
    return kWords[static_cast<std::size_t>(apiId - 1)];
}
