// The player record and what the player data does to it: player sections,
// experience and levels, stamina, the currencies and the level table's lookups.
#include "PlayerDataFixture.h"

#include "GameGlobal.h"
#include "SceneHooks.h"
#include "engine/Scene.h"
#include "http/HttpJson.h"

namespace playerdata_test {
namespace {

using Record = PlayerDataTest;

// The lookup returns null for a level the table lacks, such as 0 or one past the top level, and
// this dereferences it unchecked, so pass only levels that have a row. Reading figures through it
// keeps the tests valid when the table is rebalanced.
const PlayerLevelRow& row(int level) {
    return *ManagerUserData::getInstance().getJsonUserDataByLevel(level);
}

TEST_F(Record, AGrantAcrossTwoLevelsAwardsBothAndShowsOnePopupOfTheValuesBefore) {
    Json p = playerSection(1, 58, row(1).stamina_limit);
    p["exps"] = 4;
    login(p);
    auto parent = engine::Scene::create();

    // Just enough to leave level 1 and level 2, and 3 more.
    data().addExp(row(1).exp - 4 + row(2).exp + 3, parent.get());

    EXPECT_EQ(record().getUserLevel(), 3);
    EXPECT_EQ(record().getUserExp(), 3);
    // An award belongs to the level being left, so going from 1 to 3 pays rows 1 and 2 and not row
    // 3.
    EXPECT_EQ(record().getUserStamina(), 58 + row(1).stamina_award + row(2).stamina_award);
    EXPECT_GT(record().getUserStamina(), record().getUserStaminaMax()); // the award passes the cap
    EXPECT_EQ(record().getUserStaminaMax(), row(3).stamina_limit);
    EXPECT_EQ(record().getHeroMaxLevel(), row(3).hero_level_limit);
    EXPECT_EQ(record().getUserExpMax(), row(3).exp);

    // This has to be an ASSERT, because the next line indexes the first popup and would read past
    // an empty vector.
    ASSERT_EQ(hooks.popups.size(), 1u);
    const LevelUpPopupData& shown = hooks.popups[0];
    EXPECT_EQ(shown.level, 1);
    EXPECT_EQ(shown.stamina, 58);
    EXPECT_EQ(shown.max_mtamina, row(1).stamina_limit);
    EXPECT_EQ(shown.hero_max_level, row(1).hero_level_limit);
    // Unlike the level, stamina and caps above, the unlock text comes from the row of the level
    // reached.
    EXPECT_EQ(shown.open_info_1_2, row(3).desc_2);
    EXPECT_EQ(hooks.popupParents[0], parent.get());
    EXPECT_FALSE(data().getLevelUpPopupData()); // shown, so no longer pending

    // Within a level nothing pops up.
    data().addExp(1, parent.get());
    EXPECT_EQ(hooks.popups.size(), 1u);
}

TEST_F(Record, LevelUpAwardsStopAtTheHardStaminaLimit) {
    // The login keeps 990 although it is above the level's own cap. Row 9's award must be at least
    // 9 for the sum to reach the hard limit of 999.
    login(playerSection(9, 990, row(9).stamina_limit));
    data().addExp(row(9).exp, nullptr);
    EXPECT_EQ(record().getUserLevel(), 10);
    EXPECT_EQ(record().getUserStamina(), g_n_user_stamina_max);
}

// The walk is a static function of the table it is given, so this is a plain TEST that needs no
// fixture, login or table files. The three rows cost 10, 20 and 30 experience and award 1, 2 and 3
// stamina.
TEST(ExperienceWalk, WalksTheTableFromLevelOne) {
    std::vector<PlayerLevelRow> table(3);
    for (int i = 0; i < 3; ++i) {
        table[size_t(i)].level = i + 1;
        table[size_t(i)].exp = 10 * (i + 1);
        table[size_t(i)].stamina_award = i + 1;
    }
    // The total is counted from level 1 whatever the level held; the level in "from" only decides
    // which awards are still owed.
    struct Case {
        long long total;
        int from;
        ExpWalkResult want;
    };
    // Take 35 from level 1: 35 - 10 = 25 reaches level 2, 25 - 20 = 5 reaches level 3, and 5 does
    // not cover 30, so 5 is left and the award is 1 + 2 = 3. From level 2 only row 2's award of 2
    // counts. A total of 100 ends as 100 - 10 - 20 - 30 = 40, still at level 3 and without row 3's
    // award.
    const Case cases[] = {
        {0, 1, {0, 1, 0}},    {9, 1, {9, 1, 0}},   {10, 1, {0, 2, 1}},
        {35, 1, {5, 3, 3}},   {35, 2, {5, 3, 2}}, // the award counts the levels left since the one held
        {60, 1, {0, 3, 3}},                       // the last row's cost is still taken when it fits; the level stays
        {100, 1, {40, 3, 3}}, {59, 3, {29, 3, 0}},
    };
    for (const Case& c : cases) {
        const ExpWalkResult r = ManagerUserData::getTotalExpConvertCurrentExp(table, c.total, c.from);
        EXPECT_EQ(r.exp, c.want.exp) << c.total << " from " << c.from;
        EXPECT_EQ(r.level, c.want.level) << c.total << " from " << c.from;
        EXPECT_EQ(r.staminaAward, c.want.staminaAward) << c.total << " from " << c.from;
    }
}

TEST_F(Record, AtTheTopLevelExperienceIsZeroOnlyOnceTheLevelIsHeld) {
    login(playerSection(g_n_user_max_level - 1, 50, 128));
    data().addExp(row(g_n_user_max_level - 1).exp + 500, nullptr);
    EXPECT_EQ(record().getUserLevel(), g_n_user_max_level);
    // The 500 left over survives the very call that reaches the top level.
    EXPECT_EQ(record().getUserExp(), 500); // kept until the next player update

    Json p = playerSection(g_n_user_max_level, 50, 129);
    p["exps"] = 777;
    login(p);
    EXPECT_EQ(record().getUserExp(), 0);
    // With the top level held, a direct write reads back as 0 as well, so the rule does not depend
    // on the value arriving through a login.
    record().setUserExp(12);
    EXPECT_EQ(record().getUserExp(), 0);
}

TEST_F(Record, ASettlementThatRaisesTheLevelKeepsThePopupForTheResultScene) {
    login(playerSection(5, 40, 64));
    Json settlement = playerSection(7, 30, 66);
    // A login without a nick falls back to the default name, so leaving it out here shows that an
    // update not flagged as a login does not touch the name.
    settlement.erase("nick");
    data().initUserGameData(settlement, nullptr, nullptr, false, 6);

    ASSERT_TRUE(data().getLevelUpPopupData());
    const LevelUpPopupData& d = *data().getLevelUpPopupData();
    EXPECT_EQ(d.level, 5);
    // The figure is the 40 held before the update less the 6 passed as the last argument, giving
    // 34, and not the 30 the settlement section carries.
    EXPECT_EQ(d.stamina, 40 - 6); // before the battle's cost
    EXPECT_EQ(d.max_mtamina, 64);
    EXPECT_EQ(d.hero_max_level, row(5).hero_level_limit);
    EXPECT_EQ(record().getUserName(), "阿青"); // a settlement leaves the name
    EXPECT_TRUE(hooks.popups.empty());

    // The scene switcher shows it on the result scene, once.
    auto result = engine::Scene::create();
    ASSERT_TRUE(sceneManagerHooks().showPlayerUpLevelUI);
    sceneManagerHooks().showPlayerUpLevelUI(result.get());
    // The first call uses up the pending data, so this one finds nothing to show and the count
    // below stays at 1.
    sceneManagerHooks().showPlayerUpLevelUI(result.get());
    ASSERT_EQ(hooks.popups.size(), 1u);
    EXPECT_EQ(hooks.popupParents[0], result.get());
}

TEST_F(Record, PopupsAreKeptOnlyForARiseFromAKnownLevel) {
    // A first login of the run rises from "never filled".
    login(playerSection(12, 40, 71));
    // SetUp writes level 0 into the record, which marks it as never filled, so going from 0 to 12
    // does not count as a level-up.
    EXPECT_FALSE(data().getLevelUpPopupData());

    // A pending pop-up goes with the next player update.
    data().initUserGameData(playerSection(13, 40, 72), nullptr, nullptr);
    EXPECT_TRUE(data().getLevelUpPopupData());
    // The level is the same as before, so this update drops the pending popup without creating
    // another.
    data().initUserGameData(playerSection(13, 40, 72), nullptr, nullptr);
    EXPECT_FALSE(data().getLevelUpPopupData());

    // A level the table lacks keeps the caps and no pop-up.
    data().initUserGameData(playerSection(99, 40, 72), nullptr, nullptr);
    // Going from 13 to 99 is a rise in number, but there is no row 99 to take the new caps from,
    // so row 13's values stay in force.
    EXPECT_FALSE(data().getLevelUpPopupData());
    EXPECT_EQ(record().getHeroMaxLevel(), row(13).hero_level_limit);
    EXPECT_EQ(record().getUserExpMax(), row(13).exp);
}

TEST_F(Record, ASparseLoginReplyTakesTheDefaults) {
    // The record outlives the managers, so a name is planted first to prove that the login
    // overwrites it even when the reply has none.
    record().setUserName("上一位玩家");
    login(Json::object());
    EXPECT_EQ(record().getUserName(), "玩家"); // not "0", nor the previous account's name
    EXPECT_EQ(record().getUserStamina(), 0);
    EXPECT_EQ(record().getUserGold(), 0);
    EXPECT_EQ(record().getUserRmb(), 0);
    EXPECT_EQ(record().getUserLevel(), 1);
    EXPECT_EQ(record().getClearLevelId(), 10102); // the battle after 10101
    EXPECT_EQ(record().getClearExtraId(), 10104); // the first elite battle
    EXPECT_EQ(data().getStaminaLeftTime(), 60);

    Json named = Json::object();
    // A number where text is expected is turned into its digits and does not count as a missing
    // name.
    named["nick"] = 4711;
    login(named);
    EXPECT_EQ(record().getUserName(), "4711");
}

TEST_F(Record, CurrenciesStopAtTheirLimitButServerTotalsAreKept) {
    // Starting 10 below the limit, an addition of 20 fits only by half, and the rest is dropped.
    record().setUserGold(g_n_user_max_gold - 10);
    data().addUserGold(20);
    EXPECT_EQ(record().getUserGold(), g_n_user_max_gold);
    record().setUserRmb(5);
    data().addUserRmb(g_n_user_max_rmb);
    EXPECT_EQ(record().getUserRmb(), g_n_user_max_rmb);

    // This stores the server's total as it is, with no limit applied, which is how the record can
    // hold more than the additions allow.
    data().updateUserGold(1'234'567'890);
    EXPECT_EQ(record().getUserGold(), 1'234'567'890);
    data().addUserGold(20); // an addition never takes away what the server gave
    EXPECT_EQ(record().getUserGold(), 1'234'567'890);
    record().setUserGold(100);
    // Adding first and clamping afterwards would overflow a signed 64-bit value here, so the limit
    // has to be applied without forming the plain sum.
    data().addUserGold(std::numeric_limits<long long>::max()); // no wrap-around
    EXPECT_EQ(record().getUserGold(), g_n_user_max_gold);

    record().setUserGold(30);
    EXPECT_TRUE(data().isGoldEnough(30));
    EXPECT_FALSE(data().isGoldEnough(31));
    data().reduceUserGold(50); // callers check first; nothing holds it at 0
    EXPECT_EQ(record().getUserGold(), -20);
}

TEST_F(Record, StaminaAddsUpToTheCapUnlessLeaveIsGiven) {
    struct Case {
        long long stamina, cap, add;
        bool passCap;
        long long want;
    };
    // With 48 of 50 and 5 to add, the result stops at 50 without leave and is 53 with it. Leave
    // still ends at the hard limit, so 995 + 10 gives 999. A value already above the limit that
    // applies, like 55 or 1200, stays as it is.
    const Case cases[] = {
        {40, 50, 5, false, 45}, {48, 50, 5, false, 50},   {50, 50, 5, false, 50},    {55, 50, 5, false, 55},
        {48, 50, 5, true, 53},  {995, 50, 10, true, 999}, {1200, 50, 5, true, 1200}, // never lowered
    };
    for (const Case& c : cases) {
        // Both fields are written for each case because the record carries its values over from
        // the case before.
        record().setUserStamina(c.stamina);
        record().setUserStaminaMax(c.cap);
        data().addStaminaValue(c.add, c.passCap);
        EXPECT_EQ(record().getUserStamina(), c.want) << c.stamina << " + " << c.add << (c.passCap ? " past" : "");
    }

    record().setUserStamina(5);
    // A cost above what is held is turned down whole and not cut to fit; a cost equal to it goes
    // through and leaves 0.
    data().reduceStaminaValue(6); // refused
    EXPECT_EQ(record().getUserStamina(), 5);
    data().reduceStaminaValue(5);
    EXPECT_EQ(record().getUserStamina(), 0);
}

TEST_F(Record, LevelTableLookups) {
    EXPECT_EQ(data().getJsonUserDataByDesc("驻守"), 10);
    EXPECT_EQ(data().getJsonUserDataByDesc("黄沙百战"), 15);
    EXPECT_EQ(data().getJsonUserDataByDesc("Velmora列传"), 20);      // a second feature
    EXPECT_EQ(data().getJsonUserDataByDesc("精英扫荡"), 20);         // a third
    EXPECT_EQ(data().getJsonUserDataByDesc("新功能"), std::nullopt); // labels are not names
    EXPECT_EQ(data().getJsonUserDataByDesc("无此功能"), std::nullopt);
    EXPECT_EQ(data().getJsonUserDataByLevel(0), nullptr);
    EXPECT_EQ(data().getJsonUserDataByLevel(g_n_user_max_level + 1), nullptr);
    EXPECT_EQ(data().getRefreshCost(1), 20);
    // Count 100 still has a price and 101 has none, so callers must handle an empty result.
    EXPECT_EQ(data().getRefreshCost(100), 500);
    EXPECT_EQ(data().getRefreshCost(101), std::nullopt);
}

TEST_F(Record, ReadingTheExperienceRetestsTheAchievements) {
    // The getter itself calls the achievement hook, so one more read of the experience anywhere in
    // this test would change the count.
    record().getUserExp();
    record().getUserExp();
    EXPECT_EQ(hooks.achievementUpdates, 2);
}

TEST_F(Record, RequestsCarryTheRecordsKeys) {
    record().setUserId(10001);
    record().setUserToken("abc");
    auto keys = getLoginKeys();
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->userId, 10001);
    EXPECT_EQ(keys->token, "abc");
    // The id can be set as a number or as text and comes out as a number either way. The keys are
    // built from the record at each call, so the change shows at once and no login is needed.
    record().setUserId("10002");
    EXPECT_EQ(getLoginKeys()->userId, 10002);
    record().setUserId("");
    EXPECT_FALSE(getLoginKeys());
}

TEST_F(Record, RevivePricesComeInIdOrder) {
    const auto rows = readHeroReviveTable();
    // Asserted because front() and back() below are undefined on an empty vector.
    ASSERT_GE(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].id, static_cast<long long>(i) + 1);
    // Only the first and last prices are compared, so a dip between them would pass.
    EXPECT_LE(rows.front().money_num, rows.back().money_num);
}

} // namespace
} // namespace playerdata_test
