/*
 * Keeps the counters and table rows for the cash cow and the stamina purchase, and runs that
 * purchase from the button to the reply. initData takes the counters from a server reply and the
 * rows from the configuration tables, and the price getters answer from those rows. BuyStamina
 * checks stamina, money and the dialog, asks for confirmation and sends the request;
 * finishStaminaPurchase then applies the reply or shows the refusal.
 */
#include "manager/ManagerMidasTouch.h"

#include <algorithm>
#include <limits>
#include <string>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "UserData.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerUserData.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerMidasTouch> g_managermidastouch;

namespace {

constexpr long long kStaminaPrice = 50;
constexpr long long kCentury = 100LL * 365 * 24 * 3600;

// A counter of the section: a whole number, or a text of one (stamina_buy_count may come as either).
int counterOf(const engine::Json& section, const char* key, int fallback) {
    const engine::Json* v = jsonMember(section, key);
    if (!v || v->is_null()) return fallback;
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        // Nine digits at most, so the value fits an int and std::stoi cannot throw. A sign, a
        // blank or a decimal point gives the fallback.
        if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return fallback;
        return std::stoi(text);
    }
    return initJsonData<int>(v, fallback);
}

} // namespace

ManagerMidasTouch& ManagerMidasTouch::getInstance() {
    if (!g_managermidastouch) g_managermidastouch = std::make_unique<ManagerMidasTouch>();
    return *g_managermidastouch;
}

void ManagerMidasTouch::clear() {
    g_managermidastouch.reset();
}

void ManagerMidasTouch::initData(const engine::Json& reply) {
    const engine::Json* section = jsonMember(reply, "cashCowInfo");
    // A reply without the section leaves the counters and rows as they were.
    if (!section || !section->is_object()) return;
    nAvailable = counterOf(*section, "availableCount", 0);
    nCount = counterOf(*section, "maxCount", 0);
    // The two stamina counters fall back to 10 when absent, the cash cow counters above to 0.
    stamina_buy_count = counterOf(*section, "stamina_buy_count", 10);
    stamina_count = counterOf(*section, "stamina_count", 10);
    setUpdatTime(initJsonField<long long>(*section, "updateTime", 0));

    // Cleared before filling because initData runs again on heartbeat replies; without this the
    // rows would pile up and getCountPrice would run on into the repeats.
    t_cashcow_info.clear();
    for (const engine::Json& r : getJsonArrayData(g_enum_n_json_file_name_id::CASHCOW_INFO))
        t_cashcow_info.push_back({initJsonField<int>(r, "count", 0), initJsonField<long long>(r, "cost_money", 0),
                                  initJsonField<long long>(r, "receive_gold", 0)});
    t_continuous_info.clear();
    // A row without vip_level gets -1, which getConsecutive cannot match, since it searches for
    // levels from 1 up.
    for (const engine::Json& r : getJsonArrayData(g_enum_n_json_file_name_id::VIP_INFO))
        t_continuous_info.push_back(
            {initJsonField<int>(r, "vip_level", -1), initJsonField<int>(r, "cashcow_continuous_len", 0)});
}

void ManagerMidasTouch::setUpdatTime(long long seconds) {
    // The argument is relative to now and is stored as a wall-clock second: with the clock at
    // 1000, 60 gives 1060. The clamp to a century either way keeps an absurd value from
    // overflowing the sum.
    update_time = engine::clock().wallSeconds() + std::clamp(seconds, -kCentury, kCentury);
}

std::optional<std::pair<long long, long long>> ManagerMidasTouch::getMoneyandGold(int n) const {
    for (const CashCowRow& row : t_cashcow_info)
        if (row.count == n) return std::make_pair(row.cost_money, row.receive_gold);
    return std::nullopt;
}

// Sums by row position, taking row i - 1 for purchase i, whereas getMoneyandGold matches the count
// column. The range is cut to the table: with 10 rows, 9 to 12 adds just the last two, and 0 to 2
// adds the first two. A first above last gives zero for both sums.
std::pair<long long, long long> ManagerMidasTouch::getCountPrice(int first, int last) const {
    long long money = 0, gold = 0;
    for (int i = std::max(first, 1); i <= last && i <= int(t_cashcow_info.size()); ++i) {
        money += t_cashcow_info[std::size_t(i - 1)].cost_money;
        gold += t_cashcow_info[std::size_t(i - 1)].receive_gold;
    }
    return {money, gold};
}

// Below level 1 the answer is 1 without reading the table; a level the table lacks gives 0.
int ManagerMidasTouch::getConsecutive(int v) const {
    if (v < 1) return 1;
    for (const VipRow& row : t_continuous_info)
        if (row.vip_level == v) return row.cashcow_continuous_len;
    return 0;
}

void applyStaminaPurchase(const engine::Json& reply, int leftAtOk) {
    // A total the reply lacks stays as it was rather than becoming 0.
    UserData& user = UserData::getInstance();
    if (const engine::Json* s = jsonMember(reply, "new_stamina"); s && s->is_number())
        user.setUserStamina(initJsonData<long long>(s, user.getUserStamina()));
    if (const engine::Json* m = jsonMember(reply, "new_money"); m && m->is_number())
        user.setUserRmb(initJsonData<long long>(m, user.getUserRmb()));
    // Counts down from the number read at confirmation, not from the current counter. If 3 were
    // left at OK and a heartbeat has already brought the counter to 2, the result is still 2 and
    // the purchase is not subtracted twice. It stops at 0.
    ManagerMidasTouch::getInstance().setStaminaBuyCount(std::max(0, leftAtOk - 1));
}

namespace {

void finishStaminaPurchase(std::weak_ptr<engine::ui::Widget> weakButton, int leftAtOk, bool ok,
                           const engine::Json& reply) {
    if (!ok) {
        setHttpTip(jsonMember(reply, "msg"));
    } else {
        applyStaminaPurchase(reply, leftAtOk);
        if (g_dialogtip) g_dialogtip->setShow("购买成功");
        playKitEffect("buying");
    }
    // The button may be gone by the time the reply comes; the purchase has been applied above
    // either way.
    if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
}

} // namespace

void BuyStamina(engine::ui::Widget* button) {
    // Held weakly so that the dialog and the request do not keep the button alive. A null button
    // leaves this empty, and release then does nothing. shared_from_this needs a button that a
    // shared_ptr owns.
    std::weak_ptr<engine::ui::Widget> weakButton;
    if (button) weakButton = std::static_pointer_cast<engine::ui::Widget>(button->shared_from_this());
    auto release = [weakButton] {
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
    };
    UserData& user = UserData::getInstance();
    // Tested before the money, so a player with full stamina and too little money sees the stamina
    // tip.
    if (user.getUserStamina() >= g_n_user_stamina_max) {
        if (g_dialogtip) g_dialogtip->setShow("您的体力已满，无需购买");
        release();
        return;
    }
    if (user.getUserRmb() < kStaminaPrice) {
        if (g_dialogtip) g_dialogtip->setShow("主公，您的元宝已不足");
        release();
        return;
    }
    // Without a dialog there is no way to confirm, so nothing is sent.
    if (!g_dialogbutton) {
        release();
        return;
    }
    ManagerMidasTouch& counters = ManagerMidasTouch::getInstance();
    const int left = counters.getStaminaBuyCount();
    const std::string text = "花费50元宝可以补充体力60点\n(今日可用" + std::to_string(left) + "/" +
                             std::to_string(counters.getStaminaCount()) + ")";
    g_dialogbutton->setShowCallBack(
        text,
        [weakButton, release] {
            // The counters may have moved (a heartbeat) while the dialog stood.
            const int leftAtOk = ManagerMidasTouch::getInstance().getStaminaBuyCount();
            // The count is tested here and not before the dialog, which is set up even with 0
            // left; at 0 no request goes out.
            if (leftAtOk <= 0) {
                if (g_dialogtip) g_dialogtip->setShow("主公，您购买的次数已用完");
                release();
                return;
            }
            // No release on this path: finishStaminaPurchase resets the button once the reply is
            // in, for a success and a refusal alike.
            sendHttpJson(g_enum_http_api_id::BUY_PHYSICAL, nullptr,
                         [weakButton, leftAtOk](bool ok, const engine::Json& reply) {
                             finishStaminaPurchase(weakButton, leftAtOk, ok, reply);
                         });
        },
        release, "", left);
}
