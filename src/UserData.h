#pragma once
// The player's own record: identity and login token, name, level and experience,
// stamina and its cap, skill points, the two currencies, campaign progress, the
// hero level cap, the free-draw counters and the revive prices.
//
// One record for the whole run: a logout keeps it, and the next login overwrites
// the fields its reply carries while the others keep their earlier values. The
// server is the authority; the player-data manager applies its replies here.
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "http/HttpJson.h"

// One row of the revive price table: the n-th row prices the n-th revive of a
// battle, the last row every later one.
struct HeroReviveRow {
    long long id = 0;
    int resure_num = 0; // revive vouchers asked
    int money_num = 0;  // premium currency asked
};

class UserData {
public:
    // The record, made on first use. Requests carry its login keys unless a test
    // has set a source of its own (setLoginKeysSource).
    static UserData& getInstance();
    // The keys of the user id and token; none while the user id is "" (or not a whole number).
    std::optional<LoginKeys> getLoginKeys() const;

    // The server's user id as it sent it, a number or a text; "" before any login.
    void setUserId(engine::Json id) { s_user_id = std::move(id); }
    const engine::Json& getUserId() const { return s_user_id; }
    void setUserToken(std::string token) { s_user_token = std::move(token); }
    const std::string& getUserToken() const { return s_user_token; }
    void setUserName(std::string name) { s_user_name = std::move(name); }
    const std::string& getUserName() const { return s_user_name; }

    void setHeroReviveData(std::vector<HeroReviveRow> rows) { heroReviveData = std::move(rows); }
    const std::vector<HeroReviveRow>& getHeroReviveData() const { return heroReviveData; }

    void setUserStamina(long long n) { n_stamina = n; }
    long long getUserStamina() const { return n_stamina; }
    void setUserStaminaMax(long long n) { n_stamina_max = n; }
    long long getUserStaminaMax() const { return n_stamina_max; }

    // Stores 0 instead while the record stands at the highest player level.
    void setUserExp(long long n);
    // Has the achievements re-test their goals first (callers read it for that too).
    long long getUserExp();
    void setUserExpMax(long long n) { n_exp_max = n; }
    long long getUserExpMax() const { return n_exp_max; }

    void setUserSkillPoint(long long n) { n_skill_point = n; }
    long long getUserSkillPoint() const { return n_skill_point; }
    // 1 .. g_n_user_max_level; 0 while no login has filled it.
    void setUserLevel(int n) { n_user_level = n; }
    int getUserLevel() const { return n_user_level; }
    void setUserGold(long long n) { n_gold = n; }
    long long getUserGold() const { return n_gold; }
    void setUserRmb(long long n) { n_rmb = n; }
    long long getUserRmb() const { return n_rmb; }

    // The next normal and elite battle to fight; g_n_user_max_clear_level when all are cleared.
    void setTopBattleId(long long id) { n_top_battle_id = id; }
    long long getTopBattleId() const { return n_top_battle_id; }
    long long getClearLevelId() const { return n_top_battle_id; }
    void setTopExtraId(long long id) { n_top_extra_id = id; }
    long long getTopExtraId() const { return n_top_extra_id; }
    long long getClearExtraId() const { return n_top_extra_id; }

    void setHeroMaxLevel(int n) { n_hero_max_level = n; }
    int getHeroMaxLevel() const { return n_hero_max_level; }

    // Free gold draws used today, and allowed a day.
    void setLuckdrawCount(int n) { n_luckdraw_count = n; }
    int getLuckdrawCount() const { return n_luckdraw_count; }
    void setMaxLuckdrawCount(int n) { n_luckdraw_Maxcount = n; }
    int getMaxLuckdrawCount() const { return n_luckdraw_Maxcount; }

    // Progress of the tombs activity: nothing moves it, so its battle list opens at the first.
    long long getForbiddenAreaTombsLastId() const { return n_forbiddenArea_tombs_level_id; }

    // Every field back to its initial value, for a login of another account: nothing of the last
    // player's record may show through fields the new reply does not carry.
    void resetForAnotherAccount() { *this = UserData(); }

private:
    UserData() = default;

    engine::Json s_user_id = "";
    std::string s_user_token;
    std::string s_user_name = "玩家";
    std::vector<HeroReviveRow> heroReviveData;
    long long n_stamina = 0;
    long long n_stamina_max = 0;
    long long n_exp = 0;
    long long n_exp_max = 0;
    long long n_skill_point = 1;
    int n_user_level = 0;
    long long n_gold = 0;
    long long n_rmb = 0;
    long long n_top_battle_id = 1;
    long long n_top_extra_id = 1;
    int n_hero_max_level = 1;
    int n_luckdraw_count = 1;
    int n_luckdraw_Maxcount = 1;
    long long n_forbiddenArea_tombs_level_id = 1;
};

// The rows of the revive price table ("AllResure.json") in ascending id order; a
// row that is no object or has no id is left out with a log line.
std::vector<HeroReviveRow> readHeroReviveTable();
