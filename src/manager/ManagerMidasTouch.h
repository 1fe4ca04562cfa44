#pragma once
// The day's cash-cow and stamina-purchase counters as the login and every
// heartbeat send them, with the cash cow's price table (one row a use of the
// day) and run-length table (uses in one run by VIP level). The popups and the
// stamina purchase read and count down these counters; the next section from
// the server overwrites them.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace engine::ui {
class Widget;
}

// One row of "CashCowInfo.json": the count-th use of a day.
struct CashCowRow {
    int count = 0;
    long long cost_money = 0;
    long long receive_gold = 0;
};

// One row of "vip.json".
struct VipRow {
    int vip_level = 0;
    int cashcow_continuous_len = 0;
};

class ManagerMidasTouch {
public:
    ManagerMidasTouch() = default;
    virtual ~ManagerMidasTouch() = default;

    // The instance in g_managermidastouch, made on first use with empty tables.
    static ManagerMidasTouch& getInstance();
    static void clear();

    // Takes the counters from the reply's `cashCowInfo` and reads both tables again; a reply without the
    // section changes nothing.
    virtual void initData(const engine::Json& reply);

    int getAvailable() const { return nAvailable; }
    void setAvailable(int n) { nAvailable = n; }
    int getCount() const { return nCount; }
    void setCount(int n) { nCount = n; }
    int getStaminaBuyCount() const { return stamina_buy_count; }
    void setStaminaBuyCount(int n) { stamina_buy_count = n; }
    int getStaminaCount() const { return stamina_count; }
    void setStaminaCount(int n) { stamina_count = n; }
    // The player level from which the cash cow opens.
    int getJoinLevel() const { return n_join_level; }
    // The player's VIP level.
    virtual int getVip() const { return vip_level; }
    // Keeps now + seconds as the counters' reset moment (nothing acts on it; the next section brings new ones).
    void setUpdatTime(long long seconds);
    long long getUpdateTime() const { return update_time; }

    // Price and gold of the n-th use of the day; nothing when the table has no such row.
    std::optional<std::pair<long long, long long>> getMoneyandGold(int n) const;
    // Sums of price and gold over the table's rows at positions first to last (1-based, ends included);
    // positions outside the table add nothing.
    std::pair<long long, long long> getCountPrice(int first, int last) const;
    // Uses in one run at VIP level v: 1 below level 1, else the level's row (0 when the table lacks it).
    int getConsecutive(int v) const;

    // The VIP level whose run length the cash cow offers (the cash cow's own, not the player's level).
    static constexpr int kRunVipLevel = 3;

    const std::vector<CashCowRow>& cashCowTable() const { return t_cashcow_info; }

private:
    int nAvailable = 1;
    int nCount = 1;
    int n_join_level = 1;
    int stamina_buy_count = 10;
    int stamina_count = 10;
    int vip_level = 5;
    long long update_time = 0;
    std::vector<CashCowRow> t_cashcow_info;
    std::vector<VipRow> t_continuous_info;
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerMidasTouch> g_managermidastouch;

// The stamina purchase: 60 stamina for 50 premium currency, a limited number of times a day, offered in the
// OK/Cancel dialog. Every way out of it lets the given button's next press through again.
void BuyStamina(engine::ui::Widget* button);
// An accepted purchase's reply: the stamina and premium totals it carries (a missing or non-number total stays
// as it was) and the purchases left, one fewer than when OK was pressed.
void applyStaminaPurchase(const engine::Json& reply, int leftAtOk);
