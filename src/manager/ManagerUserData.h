#pragma once
// The player data of a login: it applies the server's player sections to the
// player record, keeps the currencies within their limits, turns experience
// into levels with the player level table, keeps the level-up pop-up's data
// until it is shown, answers whether a campaign battle is open, and runs the
// clocks the global tick checks every frame: stamina and skill points coming
// back, the two free draws, and the daily refresh of the free-draw data and the
// hireable friends. It also fetches the month's sign-in calendar at login.
//
// Every moment it keeps is an absolute wall-clock time in whole seconds; the
// server sends durations, which become moments when they are applied.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UserData.h"
#include "engine/Json.h"
#include "manager/LevelUpPopupData.h"

namespace engine {
class Node;
}

// One row of the player level table; row n describes level n.
struct PlayerLevelRow {
    int level = 0;
    long long exp = 0; // experience to leave this level for the next
    long long stamina_limit = 0;
    int hero_level_limit = 0;
    long long stamina_award = 0;  // granted when the player leaves this level
    std::string desc_1, desc_2;   // first feature the level opens: label and name
    std::string desca_2, descf_2; // second
    std::string desca_3, descf_3; // third
};

// One row of the gold-store refresh prices.
struct RefreshCostRow {
    int count = 0; // the ordinal of a refresh on one day
    long long cost_money = 0;
};

// One day of the sign-in calendar.
struct SignInEntry {
    long long id = 0;  // hero id for "hero", good id for "item"
    long long num = 0; // amount for "item", "money" and "gold"
    std::string type;  // "hero", "item", "money" or "gold"
    int count_id = 0;  // the day number
};

// The month's sign-in calendar as the server sent it. The calendar screen claims
// a day by setting bFirst false and counting countId up in place.
struct SignInData {
    bool b_filled = false; // false until a "doSignIn" reply came: no calendar, no badge
    bool bFirst = false;   // today's reward can still be claimed
    long long countId = 0; // days already claimed this month
    std::string month;     // shown as sent (a number arrives as its digits)
    std::vector<SignInEntry> signin_table;

    bool empty() const { return !b_filled; }
};

// Where the level walk ends: the experience left within the reached level, that
// level, and the stamina earned by the levels left behind.
struct ExpWalkResult {
    long long exp = 0;
    int level = 1;
    long long staminaAward = 0;
};

class ManagerUserData {
public:
    // The login's instance; the first call makes it and reads the player level and
    // gold-store refresh tables.
    static ManagerUserData& getInstance();
    // Forgets it: the next getInstance starts with every clock, snapshot and
    // pending value at its initial value.
    static void clear();

    ManagerUserData();
    virtual ~ManagerUserData();
    ManagerUserData(const ManagerUserData&) = delete;
    ManagerUserData& operator=(const ManagerUserData&) = delete;

    UserData& getUserData() { return *userdata; }

    // Applies a player section: the login reply (with the login flag, which also
    // sets the name), or a battle settlement's "player" with the stamina the won
    // battle cost. The sections are null when the reply lacks them.
    void initUserGameData(const engine::Json& player, const engine::Json* staminaRecover,
                          const engine::Json* skillpointRecover, bool loginFlag = false, long long staminaSpent = 0);
    // The pending level-up pop-up on that node, once; nothing when none is pending.
    void showPlayerUpLevelUI(engine::Node* parent);
    // The pop-up data waiting to be shown.
    const std::optional<LevelUpPopupData>& getLevelUpPopupData() const { return t_old_player_data; }

    // Snapshot of both progress ids, taken once the server has accepted a battle start.
    void resetOldTopBattleId();
    // Whether the battle just fought opened a new one in that difficulty (true before any snapshot).
    bool isBattleOpenNew(bool elite) const;
    // Normal: the battle is not beyond the next one to fight. Elite: the same, while elite play is open.
    bool isLevelOpen(long long battleId, bool elite) const;

    // The row of that level; null when the table has none.
    const PlayerLevelRow* getJsonUserDataByLevel(int level) const;
    // The level of the first row naming the feature as its first, second or third; none when no row does.
    std::optional<int> getJsonUserDataByDesc(std::string_view feature) const;
    const std::vector<PlayerLevelRow>& getLevelTable() const { return t_json_user_level; }
    // The price of the n-th refresh of a day; none when the table has no such row.
    std::optional<long long> getRefreshCost(int n) const;

    bool isRmbEnough(long long n) const { return n <= userdata->getUserRmb(); }
    bool isGoldEnough(long long n) const { return n <= userdata->getUserGold(); }
    // No lower bound: callers check first.
    void reduceUserGold(long long n);
    void reduceUserRmb(long long n);
    // At most g_n_user_max_gold / g_n_user_max_rmb (a server total already above stays).
    void addUserGold(long long n);
    void addUserRmb(long long n);
    // The server's new totals, stored as they come.
    void updateUserGold(long long total) { userdata->setUserGold(total); }
    void updateUserRmb(long long total) { userdata->setUserRmb(total); }

    // Experience the server has granted, added here: levels rise by the table,
    // the levels left behind grant their stamina (past the cap), and a rise shows
    // the level-up pop-up on the parent at once.
    void addExp(long long n, engine::Node* parent);
    // Stamina + n up to the level's cap; with passCap (rewards, level-up awards) up to
    // g_n_user_stamina_max. Regeneration never lowers stamina that is already above the cap.
    void addStaminaValue(long long n, bool passCap);
    // Refused silently when it would leave less than 0.
    void reduceStaminaValue(long long n);
    // Total experience walked up the table from level 1.
    static ExpWalkResult getTotalExpConvertCurrentExp(const std::vector<PlayerLevelRow>& table, long long totalExp,
                                                      int currentLevel);

    // --- clocks ---
    // The per-frame check of every clock (the global tick's call).
    virtual void updateUserData();
    // Next stamina point in that many seconds.
    void setStaminaAddStartTime(long long seconds);
    // The catch-up of a due stamina clock: how many points came due; the moment
    // moves on along its own grid to the first point after now.
    long long setStaminaAddStartTime();
    // Seconds to the next stamina point, never below 0.
    long long getStaminaLeftTime() const;
    void setSkillPointAddStartTime(long long seconds);
    long long setSkillPointAddStartTime();
    long long getSkillPointLeftTime() const;
    // Skill points + k, at most g_n_user_skill_point_max.
    void addSkillPointValue(long long k);
    // A skill upgrade's "skillpointRecover": points held and seconds to the next. Null changes nothing.
    void resetUserTime(const engine::Json* skillpointRecover);

    // The free gold draw comes due in that many seconds.
    void setLuckDrawStartTime(long long seconds);
    // Seconds until the free gold draw, never below 0; 0: it is due.
    long long getLuckDrawStartTime() const;
    void setWingLuckDrawStartTime(long long seconds);
    long long getWingLuckDrawStartTime() const;
    // Applies the section's "gachaInfo": each of its two parts sets its draw.
    void setLuckdraw(const engine::Json& section);
    // A free gold draw can be taken: draws are left today and its clock is at 0.
    bool isCanFree() const;

    // The next daily refresh moment (0: none planned) and whether one is awaited.
    long long getUpdateLuckdrawDataTime() const { return n_update_luckdraw_data_time; }
    bool isLuckdrawWait() const { return b_get_luckdraw_wait; }

    // Asks the server for the month's sign-in calendar; until a reply it is empty.
    void setSignin();
    SignInData& getSigninData() { return signinData; }
    // Today's sign-in reward is waiting (the home page's badge).
    bool isSignin() const { return signinData.bFirst; }

private:
    UserData* userdata;
    long long n_stamina_add_start_time = 0;
    long long n_skill_point_add_start_time = 60;
    long long n_luck_draw_start_time = 0;
    long long n_wingluck_draw_start_time = 0;
    long long n_update_luckdraw_data_time = 0;
    bool b_get_luckdraw_wait = false;
    // A failed daily refresh is asked again after this many seconds, doubling up to a limit.
    long long n_update_luckdraw_retry_wait;
    long long n_old_top_battle_id = 0;
    long long n_old_top_elite_id = 0;
    std::vector<PlayerLevelRow> t_json_user_level;
    std::vector<RefreshCostRow> t_json_refresh_cost;
    std::optional<LevelUpPopupData> t_old_player_data;
    SignInData signinData;
    // Replies check it before touching this instance: a login's replies never reach the next login's manager.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    void setDailyRefresh(const engine::Json& section);
    void sendDailyRefresh();
    void keepLevelUpData(int oldLevel, long long oldStamina, long long oldStaminaMax, int oldHeroMaxLevel,
                         const PlayerLevelRow& row);
};

// The first retry of a failed daily refresh and the longest wait between retries.
inline constexpr long long g_n_update_luckdraw_retry_first = 10;
inline constexpr long long g_n_update_luckdraw_retry_max = 600;
inline constexpr long long g_n_update_luckdraw_period = 86400;

extern std::unique_ptr<ManagerUserData> g_manageruserdata;
