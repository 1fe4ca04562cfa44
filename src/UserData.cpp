/*
 * Holds the parts of the player record that need more than a plain store or read: the login keys,
 * the experience and the revive price table. The login keys are worked out afresh from the stored
 * id and token at each call, so they follow a new login at once.
 */
#include "UserData.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/Log.h"
#include "http/HttpJson.h"
#include "manager/UserDataHooks.h"
#include "util/ValueFunctions.h"

namespace {

// The user id as the login keys carry it: a whole number, or a text of digits.
std::optional<long long> userIdNumber(const Json& id) {
    if (id.is_number_integer()) return initJsonData<long long>(id, 0);
    if (!id.is_string()) return std::nullopt;
    const std::string& text = id.get_ref<const std::string&>();
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parser stops at the first character that is no digit, so "12a" is refused by the end
    // test and a number too large for 64 bits by the error code.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

} // namespace

UserData& UserData::getInstance() {
    static UserData instance;
    return instance;
}

std::optional<LoginKeys> UserData::getLoginKeys() const {
    auto id = userIdNumber(s_user_id);
    if (!id) return std::nullopt;
    return LoginKeys{*id, s_user_token};
}

void UserData::setUserExp(long long n) {
    // The level is read at the moment of the call, so a new level has to be stored before the
    // experience that belongs to it.
    n_exp = n_user_level == g_n_user_max_level ? 0 : n;
}

long long UserData::getUserExp() {
    callUserDataHook(userDataHooks().updateAchievement, "updateAchievement");
    return n_exp;
}

std::vector<HeroReviveRow> readHeroReviveTable() {
    std::vector<HeroReviveRow> rows;
    for (const Json& row : getJsonArrayData(g_enum_n_json_file_name_id::ALL_RESURE)) {
        const Json* id = jsonMember(row, "id");
        if (!id || !id->is_number_integer()) {
            engine::logInfo("AllResure.json: a row without an id; left out");
            continue;
        }
        rows.push_back({initJsonData<long long>(id, 0), initJsonField<int>(row, "resure_num", 0),
                        initJsonField<int>(row, "money_num", 0)});
    }
    // Rows with equal ids keep their file order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HeroReviveRow& a, const HeroReviveRow& b) { return a.id < b.id; });
    return rows;
}
