/*
 * Keeps the player's totals and clocks running between the server's replies. initUserGameData
 * writes a reply's player section into the shared UserData record, and updateUserData and the add
 * and reduce methods then change that same record locally. Durations from the server are stored as
 * absolute wall-clock moments, so the left-time getters only subtract the present. A level rise
 * found by a reply or by addExp leaves a snapshot of the old values, which showPlayerUpLevelUI
 * uses up. Answers to requests test alive_ before they touch the object.
 */
#include "manager/ManagerUserData.h"

#include <algorithm>
#include <limits>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "SceneHooks.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerLevel.h"
#include "manager/UserDataHooks.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerUserData> g_manageruserdata;

namespace {

long long nowSeconds() {
    return engine::clock().wallSeconds();
}

// A section as the readers take it: an object, or nothing.
const Json* objectOrNull(const Json* section) {
    return section && section->is_object() ? section : nullptr;
}
const Json* objectMember(const Json& object, std::string_view key) {
    return objectOrNull(jsonMember(object, key));
}

// Replies carry any 64-bit number; sums of them must not wrap.
long long satAdd(long long a, long long b) {
    long long s = 0;
    if (__builtin_add_overflow(a, b, &s))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return s;
}
long long satSub(long long a, long long b) {
    long long s = 0;
    // Subtraction overflows upwards only when b is negative, the mirror image of the addition.
    if (__builtin_sub_overflow(a, b, &s))
        return b < 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return s;
}
// a + b held at limit; an addition never lowers a value the server already put above it.
long long addUpTo(long long a, long long b, long long limit) {
    // With a limit of 100: 90 + 20 gives 110 and is held at 100; 120 + 20 stays at 120; 150 - 20
    // gives 130, because a negative b may still lower the value.
    const long long sum = satAdd(a, b);
    return sum > limit ? std::max(std::min(a, sum), limit) : sum;
}

// The moment a server's duration names; a duration beyond a century is taken as a century.
long long momentAfter(long long seconds) {
    constexpr long long kCentury = 100LL * 365 * 86400;
    return nowSeconds() + std::clamp(seconds, -kCentury, kCentury);
}

// Moves a due moment along its grid to the first point after now; the number of periods that came due.
long long catchUp(long long& moment, long long period) {
    const long long now = nowSeconds();
    if (moment > now) return 0;
    // k counts the due moment itself and each full period after it. With moment 100, period 60 and
    // now 230, k is 130 / 60 + 1 = 3 (for 100, 160 and 220) and the moment moves to 280. Whole
    // periods keep the 10 seconds already waited, which a restart from now would lose. The period
    // must be above 0.
    const long long k = (now - moment) / period + 1;
    moment += k * period;
    return k;
}

// getJsonUserDataByLevel finds a row by its position, not by its level field, so the file has to
// list the levels in order from 1 without gaps.
std::vector<PlayerLevelRow> readLevelTable() {
    std::vector<PlayerLevelRow> rows;
    for (const Json& r : getJsonArrayData(g_enum_n_json_file_name_id::USER_LEVLE)) {
        PlayerLevelRow row;
        row.level = initJsonField<int>(r, "level", int(rows.size()) + 1);
        row.exp = initJsonField<long long>(r, "exp", 0);
        row.stamina_limit = initJsonField<long long>(r, "stamina_limit", 0);
        row.hero_level_limit = initJsonField<int>(r, "hero_level_limit", 0);
        row.stamina_award = initJsonField<long long>(r, "stamina_award", 0);
        row.desc_1 = initJsonField(r, "desc_1", "");
        row.desc_2 = initJsonField(r, "desc_2", "");
        row.desca_2 = initJsonField(r, "desca_2", "");
        row.descf_2 = initJsonField(r, "descf_2", "");
        row.desca_3 = initJsonField(r, "desca_3", "");
        row.descf_3 = initJsonField(r, "descf_3", "");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<RefreshCostRow> readRefreshTable() {
    std::vector<RefreshCostRow> rows;
    for (const Json& r : getJsonArrayData(g_enum_n_json_file_name_id::REFRESH_COST))
        rows.push_back({initJsonField<int>(r, "count", 0), initJsonField<long long>(r, "cost_money", 0)});
    return rows;
}

// A value shown as text: a text as it is, a whole number as its digits.
std::string shownText(const Json* v) {
    if (v && v->is_string()) return v->get<std::string>();
    if (v && v->is_number_integer()) return std::to_string(initJsonData<long long>(v, 0));
    return "";
}

SignInData decodeSignIn(const Json& reply) {
    SignInData d;
    // Set even when signin_table is missing, so an answer without entries still counts as filled.
    d.b_filled = true;
    d.bFirst = initJsonField<bool>(reply, "bFirst", false);
    d.countId = initJsonField<long long>(reply, "countId", 0);
    d.month = shownText(jsonMember(reply, "month"));
    const Json* table = jsonMember(reply, "signin_table");
    if (table && table->is_array()) {
        for (const Json& e : *table) {
            SignInEntry entry;
            entry.id = initJsonField<long long>(e, "id", 0);
            entry.num = initJsonField<long long>(e, "num", 0);
            entry.type = initJsonField(e, "type", "");
            entry.count_id = initJsonField<int>(e, "count_id", int(d.signin_table.size()) + 1);
            d.signin_table.push_back(std::move(entry));
        }
    }
    return d;
}

} // namespace

ManagerUserData& ManagerUserData::getInstance() {
    if (!g_manageruserdata) g_manageruserdata = std::make_unique<ManagerUserData>();
    return *g_manageruserdata;
}

void ManagerUserData::clear() {
    g_manageruserdata.reset();
}

// The hooks are global and can outlive this object, so they capture nothing and look at
// g_manageruserdata on each call. After clear, isBattleOpenNew answers false and the pop-up hook
// does nothing.
ManagerUserData::ManagerUserData()
    : userdata(&UserData::getInstance()), n_update_luckdraw_retry_wait(g_n_update_luckdraw_retry_first),
      t_json_user_level(readLevelTable()), t_json_refresh_cost(readRefreshTable()) {
    SceneManagerHooks& hooks = sceneManagerHooks();
    hooks.isBattleOpenNew = [](bool elite) { return g_manageruserdata && g_manageruserdata->isBattleOpenNew(elite); };
    hooks.showPlayerUpLevelUI = [](engine::Scene* scene) {
        if (g_manageruserdata) g_manageruserdata->showPlayerUpLevelUI(scene);
    };
}

ManagerUserData::~ManagerUserData() = default;

// ---------------------------------------------------------------- player sections

void ManagerUserData::keepLevelUpData(int oldLevel, long long oldStamina, long long oldStaminaMax, int oldHeroMaxLevel,
                                      const PlayerLevelRow& row) {
    // The texts come from the row of the level reached, so a rise over several levels shows only
    // the last one's; the numbers are those from before the rise.
    LevelUpPopupData d;
    d.level = oldLevel;
    d.stamina = oldStamina;
    d.max_mtamina = oldStaminaMax;
    d.hero_max_level = oldHeroMaxLevel;
    d.open_info_1_1 = row.desc_1;
    d.open_info_1_2 = row.desc_2;
    d.open_info_2_1 = row.desca_2;
    d.open_info_2_2 = row.descf_2;
    d.open_info_3_1 = row.desca_3;
    d.open_info_3_2 = row.descf_3;
    t_old_player_data = std::move(d);
}

void ManagerUserData::initUserGameData(const Json& player, const Json* staminaRecover, const Json* skillpointRecover,
                                       bool loginFlag, long long staminaSpent) {
    UserData& u = *userdata;
    const int oldLevel = u.getUserLevel();
    // The snapshot shows the stamina left after what the caller says was spent, not the amount
    // held before the spending.
    const long long oldStamina = satSub(u.getUserStamina(), staminaSpent);
    const long long oldStaminaMax = u.getUserStaminaMax();
    const int oldHeroMaxLevel = u.getHeroMaxLevel();
    // A snapshot that was not shown yet is dropped here, so a later pop-up cannot describe an
    // earlier rise.
    t_old_player_data.reset();

    if (loginFlag) {
        // A reply without a nickname shows the record's own placeholder, never a stray "0",
        // nor the name of the account that logged in before on this run.
        const std::string nick = shownText(jsonMember(player, "nick"));
        u.setUserName(nick.empty() ? "玩家" : nick);
    }
    u.setUserStamina(initJsonField<long long>(player, "stamina", 0));
    u.setUserGold(initJsonField<long long>(player, "gold", 0));
    u.setUserRmb(initJsonField<long long>(player, "money", 0));
    u.setUserLevel(initJsonField<int>(player, "level", 1));
    u.setUserExp(initJsonField<long long>(player, "exps", 0));
    u.setUserStaminaMax(initJsonField<long long>(player, "max_stamina", 0));

    // The server names the last battle cleared; the record keeps the next one to fight.
    ManagerLevel& level = ManagerLevel::getInstance();
    u.setTopBattleId(level.getNextBattlesIdById(initJsonField<long long>(player, "top_battle", 10101), false));
    u.setTopExtraId(level.getNextBattlesIdById(initJsonField<long long>(player, "top_extra", 0), true));

    const Json* recover = objectOrNull(staminaRecover);
    // Without a recover section, next_time is looked for in the player section itself; 60 seconds
    // is the last resort.
    setStaminaAddStartTime(initJsonField<long long>(recover ? *recover : player, "next_time", 60));
    resetUserTime(skillpointRecover);

    // Has to follow setUserLevel, since the row is that of the new level. For a level outside the
    // table both limits keep their former values and no snapshot is made.
    if (const PlayerLevelRow* row = getJsonUserDataByLevel(u.getUserLevel())) {
        u.setHeroMaxLevel(row->hero_level_limit);
        u.setUserExpMax(row->exp);
        // Shown by the scene switcher when it opens the battle result.
        if (oldLevel != 0 && oldLevel < u.getUserLevel())
            keepLevelUpData(oldLevel, oldStamina, oldStaminaMax, oldHeroMaxLevel, *row);
    }
    setLuckdraw(player);
    setDailyRefresh(player);
}

void ManagerUserData::showPlayerUpLevelUI(engine::Node* parent) {
    if (!t_old_player_data) return;
    // Taken out and cleared before the hook runs, so a second call, even one made from inside the
    // hook, finds nothing to show.
    const LevelUpPopupData data = std::move(*t_old_player_data);
    t_old_player_data.reset();
    callUserDataHook(userDataHooks().showPlayerUpgrade, "showPlayerUpgrade", data, parent);
}

void ManagerUserData::resetOldTopBattleId() {
    n_old_top_battle_id = userdata->getTopBattleId();
    n_old_top_elite_id = userdata->getTopExtraId();
}

bool ManagerUserData::isBattleOpenNew(bool elite) const {
    return elite ? userdata->getClearExtraId() != n_old_top_elite_id
                 : userdata->getClearLevelId() != n_old_top_battle_id;
}

// Ids are compared as numbers, so this relies on them rising in playing order. An elite battle
// also needs the extra stages to be open to attack.
bool ManagerUserData::isLevelOpen(long long battleId, bool elite) const {
    if (!elite) return battleId <= userdata->getClearLevelId();
    return ManagerLevel::isExtraStageCanAttack() && battleId <= userdata->getClearExtraId();
}

const PlayerLevelRow* ManagerUserData::getJsonUserDataByLevel(int level) const {
    if (level < 1 || level > int(t_json_user_level.size())) return nullptr;
    return &t_json_user_level[size_t(level - 1)];
}

// The first row that carries the text in one of these three fields wins, and the answer is the
// row's own level field, not its position.
std::optional<int> ManagerUserData::getJsonUserDataByDesc(std::string_view feature) const {
    for (const PlayerLevelRow& row : t_json_user_level)
        if (row.desc_2 == feature || row.descf_2 == feature || row.descf_3 == feature) return row.level;
    return std::nullopt;
}

// Found by the count field, so the order of rows does not matter; of two rows with one count the
// first wins.
std::optional<long long> ManagerUserData::getRefreshCost(int n) const {
    for (const RefreshCostRow& row : t_json_refresh_cost)
        if (row.count == n) return row.cost_money;
    return std::nullopt;
}

void ManagerUserData::reduceUserGold(long long n) {
    userdata->setUserGold(satSub(userdata->getUserGold(), n));
}

void ManagerUserData::reduceUserRmb(long long n) {
    userdata->setUserRmb(satSub(userdata->getUserRmb(), n));
}

void ManagerUserData::addUserGold(long long n) {
    userdata->setUserGold(addUpTo(userdata->getUserGold(), n, g_n_user_max_gold));
}

void ManagerUserData::addUserRmb(long long n) {
    userdata->setUserRmb(addUpTo(userdata->getUserRmb(), n, g_n_user_max_rmb));
}

// ---------------------------------------------------------------- experience and stamina

ExpWalkResult ManagerUserData::getTotalExpConvertCurrentExp(const std::vector<PlayerLevelRow>& table,
                                                            long long totalExp, int currentLevel) {
    ExpWalkResult r;
    long long left = totalExp;
    // Each row's exp is the price of leaving that level. With rows of 100, 200 and 300, a total of
    // 350 pays the first two, raising the level twice and leaving 50; the third costs more than
    // that and ends the walk.
    for (const PlayerLevelRow& row : table) {
        if (row.exp > left) break;
        left -= row.exp;
        // Paying the last row opens no further level, so the level stays within the table and
        // level - 1 can serve addExp as an index.
        if (r.level < int(table.size())) ++r.level;
    }
    r.exp = left;
    // Awards come from the rows of the levels left behind: a rise from 1 to 3 adds those of 1 and
    // 2. A walk that ends at or below currentLevel adds nothing.
    for (int level = std::max(currentLevel, 1); level < r.level; ++level)
        r.staminaAward += table[size_t(level - 1)].stamina_award;
    return r;
}

// The record holds experience as progress within the level, so a gain is added to a rebuilt
// lifetime total, which is then walked from the bottom; one gain can thus pass several levels. The
// old values are read first because the setters below overwrite them.
void ManagerUserData::addExp(long long n, engine::Node* parent) {
    UserData& u = *userdata;
    const int oldLevel = u.getUserLevel();
    const long long oldStamina = u.getUserStamina();
    const long long oldStaminaMax = u.getUserStaminaMax();
    const int oldHeroMaxLevel = u.getHeroMaxLevel();
    const long long exp = u.getUserExp();
    if (t_json_user_level.empty()) {
        // Without the level table there is nothing to walk; the level must not fall back to 1.
        u.setUserExp(satAdd(exp, n));
        return;
    }

    // The price of the levels already passed is added back: at level 3 with 50 held and lower rows
    // of 100 and 200, the total is 350.
    long long total = exp;
    for (int level = 1; level < oldLevel && level <= int(t_json_user_level.size()); ++level)
        total = satAdd(total, t_json_user_level[size_t(level - 1)].exp);
    const ExpWalkResult walk = getTotalExpConvertCurrentExp(t_json_user_level, satAdd(total, n), oldLevel);

    // The experience first: the zero-at-the-top rule tests the level held before the gain.
    u.setUserExp(walk.exp);
    u.setUserLevel(walk.level);
    // Added while the old stamina maximum still stands, which passCap lets the award exceed; the
    // new maximum is written further down.
    addStaminaValue(walk.staminaAward, true);

    const PlayerLevelRow& row = t_json_user_level[size_t(walk.level - 1)];
    u.setHeroMaxLevel(row.hero_level_limit);
    u.setUserExpMax(row.exp);
    u.setUserStaminaMax(row.stamina_limit);

    if (oldLevel != 0 && oldLevel < walk.level) {
        keepLevelUpData(oldLevel, oldStamina, oldStaminaMax, oldHeroMaxLevel, row);
        showPlayerUpLevelUI(parent);
    }
}

// With a cap of 100 and 95 held, adding 10 gives 105 with passCap, as far as the hard limit lets
// it, and 100 without. With 120 held and no passCap nothing changes, so timed recovery does not
// cut a surplus.
void ManagerUserData::addStaminaValue(long long n, bool passCap) {
    const long long stamina = userdata->getUserStamina();
    const long long cap = userdata->getUserStaminaMax();
    const long long sum = satAdd(stamina, n);
    if (sum <= cap) {
        userdata->setUserStamina(sum);
    } else if (passCap) {
        // Up to the hard limit, but stamina the server already put above it is not taken away.
        userdata->setUserStamina(std::min(sum, std::max<long long>(stamina, g_n_user_stamina_max)));
    } else if (stamina < cap) {
        userdata->setUserStamina(std::min<long long>(cap, g_n_user_stamina_max));
    }
}

void ManagerUserData::reduceStaminaValue(long long n) {
    const long long left = satSub(userdata->getUserStamina(), n);
    // A price above the stamina held changes nothing, and the caller is not told; one that needs
    // to know has to compare first.
    if (left < 0) return;
    userdata->setUserStamina(left);
}

// ---------------------------------------------------------------- clocks

void ManagerUserData::setStaminaAddStartTime(long long seconds) {
    n_stamina_add_start_time = momentAfter(seconds);
}

// Unlike the overload that takes seconds, this one moves the due moment on and returns how many
// points fell due. The caller has to credit them, because a second call at the same moment gives
// 0.
long long ManagerUserData::setStaminaAddStartTime() {
    return catchUp(n_stamina_add_start_time, g_n_user_stamina_add_need_time);
}

long long ManagerUserData::getStaminaLeftTime() const {
    return std::max<long long>(0, n_stamina_add_start_time - nowSeconds());
}

void ManagerUserData::setSkillPointAddStartTime(long long seconds) {
    n_skill_point_add_start_time = momentAfter(seconds);
}

long long ManagerUserData::setSkillPointAddStartTime() {
    return catchUp(n_skill_point_add_start_time, g_n_user_skill_point_add_need_time);
}

long long ManagerUserData::getSkillPointLeftTime() const {
    return std::max<long long>(0, n_skill_point_add_start_time - nowSeconds());
}

void ManagerUserData::addSkillPointValue(long long k) {
    // Unlike the currencies, a count above the limit comes down to it at the credit.
    userdata->setUserSkillPoint(
        std::min<long long>(satAdd(userdata->getUserSkillPoint(), k), g_n_user_skill_point_max));
}

void ManagerUserData::resetUserTime(const Json* skillpointRecover) {
    const Json* section = objectOrNull(skillpointRecover);
    // An absent section leaves both the count and the clock alone; a present one replaces both,
    // with 0 points or 360 seconds where a member is missing.
    if (!section) return;
    userdata->setUserSkillPoint(initJsonField<long long>(*section, "new_point", 0));
    setSkillPointAddStartTime(initJsonField<long long>(*section, "next_time", 360));
}

void ManagerUserData::setLuckDrawStartTime(long long seconds) {
    n_luck_draw_start_time = momentAfter(seconds);
}

long long ManagerUserData::getLuckDrawStartTime() const {
    return std::max<long long>(0, n_luck_draw_start_time - nowSeconds());
}

void ManagerUserData::setWingLuckDrawStartTime(long long seconds) {
    n_wingluck_draw_start_time = momentAfter(seconds);
}

long long ManagerUserData::getWingLuckDrawStartTime() const {
    return std::max<long long>(0, n_wingluck_draw_start_time - nowSeconds());
}

// The two draws are read independently, and one the reply leaves out keeps its clock. startTime is
// a number of seconds to wait, not a moment; when it is missing, the default waiting time applies.
void ManagerUserData::setLuckdraw(const Json& section) {
    const Json* gacha = objectMember(section, "gachaInfo");
    if (!gacha) return;
    if (const Json* gold = objectMember(*gacha, "gole_one")) {
        setLuckDrawStartTime(initJsonField<long long>(*gold, "startTime", g_n_user_luck_draw_need_time));
        userdata->setLuckdrawCount(initJsonField<int>(*gold, "count", 0));
        userdata->setMaxLuckdrawCount(initJsonField<int>(*gold, "total_times", 5));
    }
    if (const Json* money = objectMember(*gacha, "money_one"))
        setWingLuckDrawStartTime(initJsonField<long long>(*money, "startTime", g_n_user_wingluck_draw_need_time));
}

bool ManagerUserData::isCanFree() const {
    return userdata->getLuckdrawCount() < userdata->getMaxLuckdrawCount() && getLuckDrawStartTime() == 0;
}

void ManagerUserData::setDailyRefresh(const Json& section) {
    const Json* task = objectMember(section, "taskInfo");
    const Json* uptime = task ? jsonMember(*task, "uptime") : nullptr;
    // A number is required before reading, because falling back to 0 would make the refresh due at
    // once.
    if (!uptime || !uptime->is_number()) return;
    n_update_luckdraw_data_time = momentAfter(initJsonData<long long>(uptime, 0));
}

void ManagerUserData::sendDailyRefresh() {
    // Raised before the request and lowered at the end of the answer, so that updateUserData does
    // not send a second request in between.
    b_get_luckdraw_wait = true;
    // The copy expires when this object and its alive_ are destroyed, as after clear; the callback
    // can then tell that the captured this must not be used.
    std::weak_ptr<int> alive = alive_;
    sendHttpJson(g_enum_http_api_id::FREE_GACHAINFO, nullptr, [this, alive](bool ok, const Json& reply) {
        if (alive.expired()) return;
        const long long now = nowSeconds();
        if (ok) {
            setLuckdraw(reply);
            n_update_luckdraw_data_time = now + g_n_update_luckdraw_period;
            n_update_luckdraw_retry_wait = g_n_update_luckdraw_retry_first;
        } else {
            // Asked again later, not on every frame while the server keeps refusing.
            n_update_luckdraw_data_time = now + n_update_luckdraw_retry_wait;
            // The wait doubles with each refusal in a row up to the maximum: from a first wait of
            // w the next tries come after w, 2w and 4w. A success sets it back to w.
            n_update_luckdraw_retry_wait = std::min(n_update_luckdraw_retry_wait * 2, g_n_update_luckdraw_retry_max);
        }
        b_get_luckdraw_wait = false;
    });
    // The hireable friends are fetched again with it.
    if (g_managerfinghtconfig) g_managerfinghtconfig->setFriendsData();
}

void ManagerUserData::updateUserData() {
    // The clock moves on at full stamina too, where addStaminaValue discards the points, so
    // nothing is saved up at the cap. After a long pause all the missed points arrive in one call.
    if (getStaminaLeftTime() == 0) addStaminaValue(setStaminaAddStartTime(), false);
    if (n_skill_point_add_start_time <= nowSeconds()) addSkillPointValue(setSkillPointAddStartTime());

    // A due draw stays due (its moment follows now) and keeps the bottom bar's badge fresh.
    const long long now = nowSeconds();
    bool drawDue = false;
    if (n_luck_draw_start_time <= now) {
        n_luck_draw_start_time = now;
        drawDue = true;
    }
    if (n_wingluck_draw_start_time <= now) {
        n_wingluck_draw_start_time = now;
        drawDue = true;
    }
    if (drawDue) callUserDataHook(userDataHooks().flushBottomMenu, "flushBottomMenu");

    // 0 stands for no known refresh moment, so nothing is asked until one is set.
    if (n_update_luckdraw_data_time != 0 && n_update_luckdraw_data_time <= now && !b_get_luckdraw_wait)
        sendDailyRefresh();
}

// ---------------------------------------------------------------- sign-in

void ManagerUserData::setSignin() {
    // Emptied first, so that neither the wait nor a refused request leaves the earlier table in
    // place.
    signinData = SignInData{};
    std::weak_ptr<int> alive = alive_;
    sendHttpJson(g_enum_http_api_id::SIGNIN, nullptr, [this, alive](bool ok, const Json& reply) {
        if (alive.expired()) return;
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            return;
        }
        signinData = decodeSignIn(reply);
    });
}
