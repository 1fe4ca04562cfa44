// The local server's home-page words asked directly with a new player's login
// keys: the refusals of each, and that what is granted or bought is what the
// next login section counts.
#include "claims/ClaimsFixture.h"

namespace home_test {
namespace {

using claims_test::ClaimsTest;
using engine::Json;

// Logs a new player in, then runs each test along one path: changeAccount edits the stored player,
// ask sends a word and waits for its reply, and serverPlayer or cowSection reads back what the
// server kept. Replies are compared both with fixed numbers and with that second reading, so a
// reply that differs from the stored state fails. The edits go to the server's record alone; what
// the client holds plays no part in these checks.
class HomeWordsTest : public ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("hword01");
    }
    // The reply, or {"refused": code}.
    Json ask(int api, const Json& body = nullptr) {
        Json got;
        // The callback writes into the local got by reference, so the reply has to arrive before
        // this function returns it. A refusal is folded into an object with its message code,
        // which lets a test compare the whole reply in one step.
        sendHttpJson(api, body, [&](bool ok, const Json& reply) {
            got = ok ? reply : Json{{"refused", reply["msg"]}};
        });
        settle();
        return got;
    }
    // Reads the counters as the next section reports them, so a purchase is checked against more
    // than its own reply.
    Json cowSection() {
        return ask(g_enum_http_api_id::HEAR_BAAT)["cashCowInfo"];
    }
};

TEST_F(HomeWordsTest, RefusalsCarryTheCodesOfTheMessageTable) {
    using namespace g_enum_http_api_id;
    struct Case {
        const char* name;
        // A null state leaves the starting player as it is: the two cases with a bad type need no
        // preparation.
        std::function<void(Json&)> state;
        int api;
        Json body;
        int code;
    } cases[] = {
        {"cash cow: unknown type", nullptr, CASHCOW, {{"type", 2}}, 1001},
        {"cash cow: no type", nullptr, CASHCOW, Json::object(), 1001},
        {"cash cow: below the join level", [](Json& p) { p["level"] = 0; }, CASHCOW, {{"type", 0}}, 10001},
        {"cash cow: no use left", [](Json& p) { p["cashCow"]["used"] = 10; }, CASHCOW, {{"type", 0}}, 10002},
        {"cash cow: premium short for one", [](Json& p) { p["money"] = 9; }, CASHCOW, {{"type", 0}}, 4001},
        {"cash cow: premium short for the run", [](Json& p) { p["money"] = 39; }, CASHCOW, {{"type", 1}}, 4001},
        {"stamina: at 999", [](Json& p) { p["stamina"] = 999; }, BUY_PHYSICAL, nullptr, 5211},
        {"stamina: none left today", [](Json& p) { p["cashCow"]["staminaBought"] = 10; }, BUY_PHYSICAL, nullptr,
         20001},
        {"stamina: under 50 premium", [](Json& p) { p["money"] = 49; }, BUY_PHYSICAL, nullptr, 4001},
        {"sign-in: claimed today", [](Json& p) { p["signIn"]["lastDay"] = p["cashCow"]["day"]; }, SIGNIN_RECEIVE,
         nullptr, 6330},
    };
    // Starts today's counters, so that the cases can move them.
    cowSection();
    // Taken after the section was asked for, so it already holds cashCow.day, which the sign-in
    // case copies into lastDay to look claimed today.
    const Json start = serverPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changeAccount([&](Json& p) {
            // Every case starts again from the snapshot; otherwise level 0 or a spent counter
            // would carry over and a later case could be refused for the wrong reason.
            p = start;
            if (c.state) c.state(p);
        });
        // Read after the case's edit, so the comparison is with 9, 39 or 49 premium where a case
        // sets it. The 39 is one short of a first run: rows 1 to 3 cost 10 + 10 + 20 = 40.
        const Json before = serverPlayer();
        EXPECT_EQ(ask(c.api, c.body), (Json{{"refused", c.code}}));
        EXPECT_EQ(serverPlayer()["money"], before["money"]);
        EXPECT_EQ(serverPlayer()["gold"], before["gold"]);
    }
}

TEST_F(HomeWordsTest, CashCowUsesFollowThePriceTableAndTheCounters) {
    using namespace g_enum_http_api_id;
    cowSection();
    // A round sum that covers every use below: 1000 - 10 leaves 990, and the run's 50 leaves 940.
    changeAccount([](Json& p) { p["money"] = 1000; });
    const Json one = ask(CASHCOW, {{"type", 0}});
    ASSERT_TRUE(one.contains("info")) << one.dump();
    ASSERT_EQ(one["info"].size(), 1u);
    EXPECT_EQ(one["info"][0]["costMoney"], 10);
    // The multiple is read from the reply, so the check holds whichever one the server gave: the
    // first row's 1000 gold times it.
    EXPECT_EQ(one["info"][0]["receiveGold"], 1000 * one["info"][0]["multiple"].get<long long>());
    EXPECT_EQ(one["availableCount"], 9);
    EXPECT_EQ(one["maxCount"], 10);
    EXPECT_EQ(one["money"], 990);

    // A run is VIP 3's length: rows 2 to 4.
    const Json run = ask(CASHCOW, {{"type", 1}});
    ASSERT_EQ(run["info"].size(), 3u);
    long long cost = 0, gold = 0;
    for (const Json& use : run["info"]) {
        cost += use["costMoney"].get<long long>();
        gold += use["receiveGold"].get<long long>();
    }
    EXPECT_EQ(cost, 10 + 20 + 20);
    EXPECT_EQ(run["money"], 990 - cost);
    EXPECT_EQ(run["gold"], one["gold"].get<long long>() + gold);
    // One single use and a run of three: 10 - 1 - 3 = 6. The next section must say the same.
    EXPECT_EQ(run["availableCount"], 6);
    EXPECT_EQ(cowSection()["availableCount"], 6);
    EXPECT_EQ(serverPlayer()["gold"], run["gold"]);

    // With two uses left a run performs two.
    changeAccount([](Json& p) { p["cashCow"]["used"] = 8; });
    // Ten uses less the eight spent leave two, so the run of three is cut short instead of
    // refused.
    const Json last = ask(CASHCOW, {{"type", 1}});
    EXPECT_EQ(last["info"].size(), 2u);
    EXPECT_EQ(last["availableCount"], 0);
}

TEST_F(HomeWordsTest, AStaminaPurchaseAddsSixtyUpToTheTopAndCountsDown) {
    using namespace g_enum_http_api_id;
    cowSection();
    struct Case {
        // 10 + 60 gives 70, while 998 + 60 would be 1058 and is held at 999. The purchase goes
        // through as long as the stamina before it is below the top.
        long long stamina, expected;
    } cases[] = {{10, 70}, {998, 999}};
    int bought = 0;
    for (const Case& c : cases) {
        // Stamina and premium are set again for each case, but the day's purchase count is left
        // alone, so the section shows 9 and then 8 left.
        changeAccount([&](Json& p) {
            p["stamina"] = c.stamina;
            p["money"] = 100;
        });
        const Json got = ask(BUY_PHYSICAL);
        EXPECT_EQ(got["new_stamina"], c.expected);
        EXPECT_EQ(got["new_money"], 50);
        ++bought;
        EXPECT_EQ(cowSection()["stamina_buy_count"], 10 - bought);
    }
}

TEST_F(HomeWordsTest, SignInGrantsTheNextDayOnceADay) {
    using namespace g_enum_http_api_id;
    const long long goldBefore = serverPlayer()["gold"];
    const Json first = ask(SIGNIN_RECEIVE);
    ASSERT_TRUE(first.contains("ret_award")) << first.dump();
    EXPECT_EQ(first["ret_award"]["type"], "gold");
    EXPECT_EQ(serverPlayer()["gold"], goldBefore + first["ret_award"]["num"].get<long long>());
    EXPECT_EQ(serverPlayer()["signIn"]["countId"], 1);
    EXPECT_EQ(ask(SIGNIN_RECEIVE), (Json{{"refused", 6330}}));

    // Day 7 gives a starting hero (owned: its souls), day 28 one the player lacks (the record).
    struct Case {
        int countId;
        bool owned;
    } cases[] = {{6, true}, {27, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countId);
        changeAccount([&](Json& p) {
            // countId is the number of days already claimed, so 6 makes day 7 the next one. A
            // lastDay of -1 matches no current day, which lets the same test claim again without
            // moving the clock.
            p["signIn"]["countId"] = c.countId;
            p["signIn"]["lastDay"] = -1;
        });
        const Json got = ask(SIGNIN_RECEIVE);
        ASSERT_TRUE(got.contains("ret_award")) << got.dump();
        EXPECT_EQ(got["ret_award"]["type"], "hero");
        EXPECT_EQ(got["ret_award"]["is_exsit"], c.owned);
        // A full hero record comes just with a hero the player lacked; an owned one is answered
        // with souls.
        EXPECT_EQ(got.contains("new_hero"), !c.owned);
        const Json player = serverPlayer();
        const std::string hero = std::to_string(got["ret_award"]["id"].get<long long>());
        EXPECT_TRUE(player["heros"].contains(hero));
        if (c.owned) {
            EXPECT_GT(got["ret_award"]["soul_num"].get<long long>(), 0);
            // The player held none of these souls before, so the amount held equals the whole
            // grant.
            EXPECT_EQ(serverHeld(player, got["ret_award"]["soul"].get<int>()), got["ret_award"]["soul_num"]);
        }
    }
}

} // namespace
} // namespace home_test
