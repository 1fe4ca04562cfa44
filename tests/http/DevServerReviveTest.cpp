// The local server's revive word on small player states: the price rising with each
// paid revive of one record and holding at the tenth row, vouchers and ingots each
// checked against their own price, the record's id checked against the account's
// open records, and a refusal leaving the state as it was.
#include "HttpTestSupport.h"

namespace httptest {
namespace {

constexpr std::int64_t kThursday = 1'767'250'000;

Json playerState(std::int64_t money, std::int64_t vouchers) {
    Json props = Json::object();
    if (vouchers > 0) props["9006"] = Json{{"num", vouchers}};
    return Json{{"level", 10},
                {"exps", 0},
                {"stamina", 60},
                {"staminaAt", kThursday},
                {"gold", 1000},
                {"money", money},
                {"props", props},
                {"top_battle", 0},
                {"top_extra", 0},
                {"heros", {{"101", {{"heroid", 101}, {"level", 3}, {"exp", 0}}}}},
                {"heroSets", {{"1", {101, nullptr, nullptr}}}},
                {"hero_set", 1},
                {"employInfo", {{"heros", {{"hero_id_1", 0}, {"hero_id_2", 0}}}}}};
}

class DevServerReviveTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        auto keys = server_->createAccount("reviver", "pw1234");
        ASSERT_TRUE(keys);
        userId = keys->userId;
        loginKeys = Json{{"userId", keys->userId}, {"token", keys->token}};
        setPlayer(100000, 0);
        server_->clock().set(kThursday);
    }
    void setPlayer(std::int64_t money, std::int64_t vouchers) {
        server_->updateAccount(userId, [&](devserver::Account& a) { a.player = playerState(money, vouchers); });
    }
    Json send(const std::string& word, Json body) {
        for (auto& [key, value] : loginKeys.items()) body[key] = value;
        return sendJson(gameUrl(word), body);
    }
    Json state() {
        Json out;
        server_->updateAccount(userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    std::int64_t start(std::int64_t battleId) {
        const Json r = send("userDoBattle", {{"battleId", battleId}, {"xinshou", 0}, {"curSet", 1}});
        EXPECT_TRUE(r.contains("history_id")) << r.dump();
        return r.value("history_id", 0);
    }
    Json lose(std::int64_t history) {
        return send("finishBattle", {{"history_id", history}, {"summary", {{"win", 0}}}, {"stage", 101}});
    }
    Json revive(std::int64_t record, int resure) {
        return send("resurection", {{"battleId", record}, {"resure", resure}});
    }
    static bool ok(const Json& r) { return !r.contains("status") || r["status"] == 200; }
    static int code(const Json& r) { return r.contains("msg") && r["msg"].is_number() ? r["msg"].get<int>() : 0; }
    std::int64_t money() { return state().value("money", 0); }
    std::int64_t vouchers() {
        const Json s = state();
        return s["props"].contains("9006") ? s["props"]["9006"].value("num", 0) : 0;
    }
    std::int64_t userId = 0;
    Json loginKeys;
};

TEST_F(DevServerReviveTest, IngotPriceFollowsTheRecordsPaidRevivesAndHoldsAtTheTenthRow) {
    const std::int64_t history = start(10101);
    // The table's money_num, rows 1 to 10; the eleventh and twelfth revive pay row 10 again.
    const std::vector<std::int64_t> prices = {20, 40, 60, 80, 100, 120, 150, 180, 200, 250, 250, 250};
    std::int64_t left = 100000;
    for (std::size_t k = 0; k < prices.size(); ++k) {
        const Json r = revive(history, 1);
        ASSERT_TRUE(ok(r)) << "revive " << k + 1 << ": " << r.dump();
        EXPECT_EQ(r.size(), 1u) << "the reply carries the status alone: " << r.dump();
        left -= prices[k];
        EXPECT_EQ(money(), left) << "revive " << k + 1;
    }
    // A new battle is a new record: its first revive is priced by row 1 again.
    ASSERT_TRUE(ok(lose(history)));
    const std::int64_t next = start(10101);
    ASSERT_TRUE(ok(revive(next, 1)));
    EXPECT_EQ(money(), left - 20);
}

TEST_F(DevServerReviveTest, EachPaymentIsCheckedAgainstItsOwnPriceAndARefusalChangesNothing) {
    struct Case {
        const char* what;
        std::int64_t money, vouchers;
        int resure;
        int refusal; // 0: accepted
        std::int64_t moneyAfter, vouchersAfter;
    };
    const Case cases[] = {
        {"vouchers enough", 0, 3, 0, 0, 0, 2},
        {"the last voucher", 0, 1, 0, 0, 0, 0},
        {"no voucher, plenty of ingots", 5000, 0, 0, 5218, 5000, 0},
        {"ingots exactly the price", 20, 0, 1, 0, 0, 0},
        {"one ingot short, vouchers held", 19, 5, 1, 4001, 19, 5},
        {"a payment that is neither", 5000, 5, 2, 1001, 5000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPlayer(c.money, c.vouchers);
        const std::int64_t history = start(10101);
        const Json r = revive(history, c.resure);
        if (c.refusal == 0)
            EXPECT_TRUE(ok(r)) << r.dump();
        else
            EXPECT_EQ(code(r), c.refusal) << r.dump();
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(vouchers(), c.vouchersAfter);
        // A refused revive is not counted: the next one is still priced by row 1.
        if (c.refusal != 0) {
            setPlayer(100000, 0);
            // setPlayer dropped the record with the state; start again.
            const std::int64_t again = start(10101);
            ASSERT_TRUE(ok(revive(again, 1)));
            EXPECT_EQ(money(), 100000 - 20);
        }
    }
}

TEST_F(DevServerReviveTest, OnlyAnOpenRecordOfTheAccountCanBeRevivedIn) {
    const std::int64_t history = start(10101);
    EXPECT_EQ(code(revive(history + 1, 1)), 5203);
    EXPECT_EQ(code(send("resurection", {{"resure", 1}})), 5203);
    ASSERT_TRUE(ok(lose(history)));
    EXPECT_EQ(code(revive(history, 1)), 5203) << "a settled record takes no revive";
    EXPECT_EQ(money(), 100000);
    // The open dragon record counts as well.
    server_->updateAccount(userId, [](devserver::Account& a) {
        a.player["openBailong"] = Json{{"id", 77}, {"monster", 8001}, {"heroes", {101}}};
    });
    EXPECT_TRUE(ok(revive(77, 1)));
    EXPECT_EQ(money(), 100000 - 20);
}

} // namespace
} // namespace httptest
