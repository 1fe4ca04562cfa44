#pragma once
// The server's request words. Callers name a request by its id; the word is
// what goes after the API root. The words are the server's contract, the
// numbers are only ours.
#include <string_view>

namespace g_enum_http_api_id {
enum : int {
    ACHIEVEMENT_AWARD = 1,
    ACTIVITY_LIMIT,
    BUY_GOODS,
    BUY_PHYSICAL,
    CASHCOW,
    COMPOUND_PROP,
    DO_COMMON_EMAIL,
    DO_EMAIL_ANNEX,
    DO_GACHA,
    DO_USER_ACTIVITIES,
    EMAIL,
    EQUIP_HERO,
    FINISH_ACTIVITIES,
    FINISH_BAILONG,
    FINISH_BATTLE,
    FREE_GACHAINFO,
    GETNICK,
    GET_ALL_HERO_SETS,
    GET_BATTLE_SCORE,
    GET_CUR_HERO_SET,
    GET_DAILY_AWARD,
    GET_NEWCASHCOW,
    GET_USER_DYN_DATA,
    GET_USER_HEROS,
    GET_USER_PROPS,
    GOLDSTORE,
    GUARD_GENERALS,
    HEAR_BAAT,
    HERO_REVIVFE,
    HIRE_FRIENDS,
    HTTP_SET_CUR_HERO_SET,
    HTTP_SET_HERO_SET,
    LOGIN,
    NOTICE,
    PLATFORM_LOGIN_MI,
    REDEEMACODE,
    REGISTER,
    RESET_TASK,
    RE_ELITE_COUNT,
    SERVER,
    SET_GUIDE,
    SIGNIN,
    SIGNIN_RECEIVE,
    SUMMON_HERO,
    SWEEPING,
    UCENTRY,
    UP_HERO_GRADE,
    UP_HERO_LEVEL,
    UP_HERO_SKILL,
    UP_HERO_STAR,
    USER_DO_BATTLE,
};
inline constexpr int kCount = 51;
} // namespace g_enum_http_api_id

// The word of a request id; "" for a number that names no request.
std::string_view getHttpApiWord(int apiId);
