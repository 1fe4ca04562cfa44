/*
 * Turns the code in a failed reply into a message for the player and carries out the forced
 * logout. setHttpTip normalises the code to a number, looks it up in the table and either shows a
 * toast or, for entries marked so, hands the message to httpLogicGameError. That function ends the
 * session, clears the player's data and leaves a timer to bring up the title. Transport failures
 * from the request code enter at httpLogicGameError directly.
 */
#include "http/HttpTip.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "GameMain.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "util/ValueFunctions.h"

namespace {

// Searched from the front, first match wins, so rows need no sorting but a repeated code would
// hide the later row. The array size is written out and must grow with each new row.
constexpr std::array<HttpErrorCode, 72> kErrorCodes = {{
    {1000, "没有这个值", false},
    {1001, "值错误", false},
    {4001, "元宝不足，请充值", false},
    {4002, "金币不足，请充值", false},
    {4003, "体力不足，请购买体力", false},
    {4004, "该账号已在别处登录，你将退出登录", true},
    {4005, "服务器重启，你将退出登录", true},
    {4006, "此用户名不存在", false},
    {4007, "密码错误，请重新输入", false},
    {4009, "用户名或密码格式不对,由4~8位英文或者数字组成", false},
    {4010, "此昵称不存在", false},
    {4011, "此用户名已存在", false},
    {4012, "结算失败", false},
    {4013, "此昵称已存在", false},
    {5200, "武将设置出错，结算失败", false},
    {5201, "此怪物不存在", false},
    {5002, "战斗繁忙中", false},
    {5203, "记录不存在", false},
    {5204, "错误", false},
    {5205, "战斗失败", false},
    {5206, "出战武将设置错误", false},
    {5207, "出战武将超出范围", false},
    {5208, "出战武将错误", false},
    {5209, "文件错误", false},
    {5210, "没有战斗", false},
    {5211, "体力已满", false},
    {5212, "武将已存在", false},
    {5213, "将魂不足", false},
    {5214, "武将错误", false},
    {5215, "没有新手", false},
    {5217, "百龙错误", false},
    {5218, "怪物或者物品不对", false},
    {5219, "战斗错误", false},
    {6001, "邮件错误", false},
    {6002, "邮件不存在", false},
    {6330, "奖励已领取", false},
    {6331, "邮件类型错误", false},
    {6332, "怪物不存在", false},
    {6333, "新添加邮件错误", false},
    {7001, "装备错误", false},
    {7002, "装备类型错误", false},
    {7003, "碎片不足", false},
    {7006, "装备错误或者装备不齐全,无法进阶武将", false},
    {7007, "此装备不存在", false},
    {7008, "此装备已存在", false},
    {7009, "等级未达到要求，无法进行装备", false},
    {7010, "此技能不存在", false},
    {7201, "技能点不足", false},
    {7203, "已经升星至顶级，无法升星武将", false},
    {7204, "升级错误", false},
    {7205, "已经升级至顶级，无法升级", false},
    {7207, "此武将不存在", false},
    {8000, "将魂不足，无法召唤武将", false},
    {8001, "经验书不足", false},
    {8002, "经验书错误", false},
    {9000, "兑换码错误或者已使用", false},
    {9001, "兑换码字段不存在", false},
    {9002, "您已经使用过该类型的兑换码", false},
    {9003, "每日任务错误 ", false},
    {9004, "该任务已经领取", false},
    {9005, "该任务不存在", false},
    {9006, "该任务不在时间范围内", false},
    {9007, "精英关卡挑战次数超过最大次数", false},
    {9008, "扫荡次数超过最大次数", false},
    {10001, "您的等级不足", false},
    {10002, "今天的次数已用完", false},
    {10003, "VIP等级不足", false},
    {11000, "次成就不存在", false},
    {11002, "此成就奖励已领取", false},
    {11003, "此成就尚未完成", false},
    {11004, "此成就尚未开始", false},
    {20001, "体力购买次数已达到上限", false},
}};

// Makes the scheduler key of each forced logout different from the one before.
std::uint64_t g_forcedLogouts = 0;

void showTip(const std::string& text) {
    // Without a tip dialog the text is simply dropped.
    if (g_dialogtip) g_dialogtip->setShow(text);
}

// A code that is a number, or a text of digits (an optional sign, blanks
// around): the server sends its codes either way.
struct TipNumber {
    std::optional<long long> value; // when it is a whole number that fits: the key into the table
    std::string digits;             // how the player sees it
};

// Empty for whatever is not a number or a text of digits; setHttpTip then shows the code as text.
// A number too large for the table key, or with a fraction, still returns its digits but has no
// value.
std::optional<TipNumber> tipNumber(const Json& code) {
    if (code.is_number_integer()) {
        // The library counts unsigned numbers as integers too, so they are read apart: above the
        // signed maximum a signed read would give a wrong number.
        if (code.is_number_unsigned()) {
            const auto u = code.get<unsigned long long>();
            TipNumber n{std::nullopt, std::to_string(u)};
            if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
                n.value = static_cast<long long>(u);
            return n;
        }
        const auto v = code.get<long long>();
        return TipNumber{v, std::to_string(v)};
    }
    if (code.is_number_float()) {
        const double d = code.get<double>();
        char text[32];
        // Prints a whole float without a fraction: 4001.0 shows as "4001" and finds its table
        // entry, while 4001.5 shows as "4001.5" and finds none. The longest result is 21
        // characters, so the buffer is large enough.
        std::snprintf(text, sizeof text, "%.14g", d);
        TipNumber n{std::nullopt, text};
        // The bound lies just under the long long maximum of about 9.22e18, which keeps the cast
        // defined.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) n.value = static_cast<long long>(d);
        return n;
    }
    if (!code.is_string()) return std::nullopt;
    std::string_view text = code.get_ref<const std::string&>();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string_view unsignedPart = text;
    if (!unsignedPart.empty() && (unsignedPart.front() == '-' || unsignedPart.front() == '+'))
        unsignedPart.remove_prefix(1);
    // Refuses blank text, a lone sign and anything with another character in it, such as "40a1".
    // Past this point the text has at least one digit, so front() below is valid.
    if (unsignedPart.empty() ||
        !std::all_of(unsignedPart.begin(), unsignedPart.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    TipNumber n{std::nullopt, std::string(text)};
    long long v = 0;
    // from_chars accepts a minus but not a plus. " +04001 " is trimmed to "+04001", read from the
    // 0 on, and ends as value 4001 with digits "4001".
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    // On overflow value stays empty and digits keeps the trimmed text, so the player sees the
    // number as it was sent.
    if (ec == std::errc() && end == text.data() + text.size()) {
        n.value = v;
        n.digits = std::to_string(v);
    }
    return n;
}

} // namespace

const HttpErrorCode* findHttpErrorCode(long long code) {
    // The int codes are widened for the comparison, so a huge number is never cut down to one that
    // happens to match. The returned pointer leads into the constant table and stays valid for the
    // whole run.
    auto it =
        std::find_if(kErrorCodes.begin(), kErrorCodes.end(), [code](const HttpErrorCode& e) { return e.code == code; });
    return it == kErrorCodes.end() ? nullptr : &*it;
}

void setHttpTip(const Json* code) {
    if (!code || code->is_null()) return;
    std::optional<TipNumber> number = tipNumber(*code);
    if (!number) {
        // A text is shown untrimmed and without quotes; other kinds appear as JSON, so true shows
        // as "true".
        showTip(code->is_string() ? code->get<std::string>()
                                  : code->dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
    // Three outcomes, by example: 4003 shows its message as a toast, 4004 shows its message and
    // logs out, and 4999 is not listed and shows as "4999".
    const HttpErrorCode* entry = number->value ? findHttpErrorCode(*number->value) : nullptr;
    if (!entry) {
        showTip(number->digits);
        return;
    }
    if (entry->logout)
        httpLogicGameError(std::string(entry->message));
    else
        showTip(std::string(entry->message));
}

void setHttpTip(const Json& code) {
    setHttpTip(&code);
}

void httpLogicGameError(const std::string& message) {
    // The title comes from a timer of its own, not from the toast: a scene
    // change within the two seconds would take the toast, and its action, along.
    // A logout from a frozen screen (the battle's pause menu sets the time scale to 0) must still get
    // the player out: the game runs at normal speed again, and the title's timer counts real time.
    auto& scheduler = engine::Director::getInstance().getScheduler();
    scheduler.setTimeScale(1.0f);
    // The logout does not depend on the toast: with no dialog the steps below still run.
    if (g_dialogtip) g_dialogtip->setShowCallBack(message, [] {});
    // From here handleHttpCompletion drops replies to requests already sent, so their callbacks
    // cannot run against the data cleared on the next line.
    endSession();
    clearLoginData();
    scheduler.schedule([](float) { reCreateMainMenu(); }, nullptr, kForcedLogoutTitleDelay, 0, 0.0f, false,
                       "forced-logout-title-" + std::to_string(++g_forcedLogouts), {}, false, true);
}
