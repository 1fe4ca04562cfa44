// The local server's "doBattleSweep": its refusals in order, each leaving the
// state as it was, and what an accepted sweep takes, counts and grants.
#include "HttpTestSupport.h"

namespace httptest {
namespace {

// The moment is 14:46:40 in UTC+8, well inside the day, so no test runs across a day change.
constexpr std::int64_t kThursday = 1'767'250'000; // 2026-01-01, a Thursday in UTC+8
// Whole days since the epoch, with midnight taken in UTC+8: (1767250000 + 28800) / 86400 gives
// 20454. The eliteChallenges records carry the same number in "day", so the server has to count
// days this way as well.
constexpr std::int64_t kDay = (kThursday + 8 * 3600) / 86400;

// A level-10 player past stage 101's normal battles, 60 stamina, 3 vouchers, 100 ingots.
Json sweeper() {
    // staminaAt equals the time makePlayer sets on the clock, so no time has passed in which
    // stamina could regrow, and the tests can expect exact amounts.
    return Json{{"level", 10},
                {"exps", 0},
                {"stamina", 60},
                {"staminaAt", kThursday},
                {"gold", 1000},
                {"money", 100},
                {"top_battle", 10103},
                {"top_extra", 0},
                {"props", {{"9007", {{"num", 3}}}}}};
}

class DevServerSweepTest : public ServerTest {
protected:
    struct Player {
        std::int64_t userId;
        Json keys;
    };
    // Builds a fresh account for each call: the whole player state is replaced by sweeper(), then
    // change alters what the case needs. An empty change leaves the base player as it is.
    Player makePlayer(const std::function<void(Json&)>& change = nullptr) {
        auto keys = server_->createAccount("sweeper" + std::to_string(++accounts_), "pw1234");
        EXPECT_TRUE(keys);
        server_->updateAccount(keys->userId, [&](devserver::Account& a) {
            a.player = sweeper();
            if (change) change(a.player);
        });
        server_->clock().set(kThursday);
        return {keys->userId, Json{{"userId", keys->userId}, {"token", keys->token}}};
    }
    // The body is taken by value and the login keys are written into the copy, replacing fields of
    // the same name, so callers pass only the sweep's own fields.
    Json sweep(const Player& p, Json body) {
        for (auto& [key, value] : p.keys.items()) body[key] = value;
        return sendJson(gameUrl("doBattleSweep"), body);
    }
    // Copies the state out through updateAccount, so a snapshot taken before a sweep is not
    // altered by it.
    Json stateOf(std::int64_t userId) {
        Json out;
        server_->updateAccount(userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    // Makes the account names differ within one test, since createAccount refuses a name already
    // in use.
    int accounts_ = 0;
};

// Most cases break two rules at once, and the expected code shows which one is checked first.
// Battle 10201 at level 1 is both uncleared and below the level, and 5219 must win over 10001.
TEST_F(DevServerSweepTest, SweepsAreRefusedInOrderAndTakeNothing) {
    struct Case {
        const char* what;
        std::int64_t battle, n;
        std::function<void(Json&)> change;
        int code;
    } cases[] = {
        {"no sweep asked", 10101, 0, nullptr, 1001},
        {"a battle not cleared, before the level", 10201, 1, [](Json& p) { p["level"] = 1; }, 5219},
        {"cleared with two stars", 10201, 1,
         [](Json& p) {
             // With top_battle at 10202, battle 10201 counts as passed, so the refusal can only
             // come from the two stars in its result.
             p["top_battle"] = 10202;
             p["battleResults"] = {{"10201", {{"stage", 102}, {"activity", false}, {"star", 2}, {"score", 9}}}};
         },
         5219},
        {"stage 101 counts as three stars; the level comes next", 10101, 1, [](Json& p) { p["level"] = 7; }, 10001},
        {"eleven normal sweeps, before the stamina", 10101, 11, [](Json& p) { p["stamina"] = 0; }, 9008},
        {"three elite sweeps with two challenges left", 10104, 3,
         [](Json& p) {
             p["top_extra"] = 10104;
             p["battleResults"] = {{"10104", {{"stage", 101}, {"activity", false}, {"star", 3}, {"score", 9}}}};
             // One challenge is already counted for today out of three a day, which leaves two.
             // Asking for three must be refused whole, not cut down to two.
             p["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kDay}, {"sum", 1}, {"reset", 0}}}};
         },
         9008},
        {"stamina for nine of ten, before the vouchers", 10101, 10,
         [](Json& p) {
             // A sweep of 10101 costs 6 stamina, so ten need 60 and 59 pays for nine. With no
             // ingots the vouchers would fail too, so 4003 shows that stamina is checked first.
             p["stamina"] = 59;
             p["money"] = 0;
         },
         4003},
        {"missing vouchers the ingots cannot pay (one short)", 10101, 10, [](Json& p) { p["money"] = 13; }, 4001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Player p = makePlayer(c.change);
        const Json before = stateOf(p.userId);
        const Json reply = sweep(p, {{"battleId", c.battle}, {"sweepType", c.n}});
        EXPECT_EQ(reply.value("status", 0), 500);
        EXPECT_EQ(reply.value("msg", 0), c.code);
        const Json after = stateOf(p.userId);
        // A key absent both before and after compares as null with null, so such a key passes.
        for (const char* key : {"stamina", "money", "gold", "props", "level", "exps"})
            EXPECT_EQ(after.value(key, Json()), before.value(key, Json())) << key;
    }
}

// Ten sweeps need ten vouchers. The player holds three, and the seven missing ones cost 2 ingots
// each, which makes the 14 ingots expected below.
TEST_F(DevServerSweepTest, AnAcceptedSweepTakesStaminaVouchersAndIngotsAndGrantsEachSweep) {
    const Player p = makePlayer([](Json& s) { s["stamina"] = 69; });
    const Json reply = sweep(p, {{"battleId", 10101}, {"sweepType", 10}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    const Json state = stateOf(p.userId);
    EXPECT_EQ(state["money"], 100 - 14);
    // A prop that is used up loses its entry; it does not stay with num 0.
    EXPECT_FALSE(state["props"].contains("9007"));
    std::int64_t gold = 0, exp = 0;
    std::map<std::int64_t, std::int64_t> goods;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Each sweep's result sits in the reply under its number as a string, from "1" to "10".
        const Json& m = reply[std::to_string(k)];
        ASSERT_TRUE(m.is_object());
        EXPECT_TRUE(m["award_list"].is_array());
        EXPECT_TRUE(m["extra_award"].is_array());
        EXPECT_EQ(m["gold_award"], 70); // two monsters of 10 and the boss's 50
        EXPECT_EQ(m["exp_award"], 24);
        gold += m["gold_award"].get<std::int64_t>();
        exp += m["exp_award"].get<std::int64_t>();
        // Both lists are added up per propid, because the same prop can drop in several sweeps and
        // in either list.
        for (const char* list : {"award_list", "extra_award"})
            for (const Json& e : m[list]) goods[e["propid"].get<std::int64_t>()] += e["num"].get<std::int64_t>();
    }
    EXPECT_FALSE(reply.contains("11"));
    EXPECT_EQ(state["gold"], 1000 + gold);
    // 240 experience from level 10: 111 and 129 to level 12; each level left behind adds its 12 stamina.
    EXPECT_EQ(exp, 240);
    EXPECT_EQ(state["level"], 12);
    EXPECT_EQ(state["exps"], 0);
    EXPECT_EQ(state["stamina"], 69 - 60 + 24);
    // The only prop held at the start was used up, so the amounts now held must equal the summed
    // drops exactly.
    for (auto [id, num] : goods) EXPECT_EQ(state["props"][std::to_string(id)]["num"], num) << id;
    // Without any drops the loop above would check nothing and still pass.
    EXPECT_FALSE(goods.empty()) << "ten sweeps of a battle with four props drop something";
}

// The second request starts from other stamina, ingots, gold and experience than the first. Equal
// results show that the drops depend on none of these, nor on how often the battle was swept
// before.
TEST_F(DevServerSweepTest, TheSameAccountBattleAndDayGiveTheSameGoods) {
    const Player p = makePlayer([](Json& s) { s["stamina"] = 600; s["money"] = 1000; });
    const Json first = sweep(p, {{"battleId", 10101}, {"sweepType", 5}});
    const Json again = sweep(p, {{"battleId", 10101}, {"sweepType", 5}});
    ASSERT_EQ(first.value("status", 0), 200);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(first[std::to_string(k)], again[std::to_string(k)]) << k;
}

TEST_F(DevServerSweepTest, AnEliteSweepCountsTodaysChallenges) {
    const Player p = makePlayer([](Json& s) {
        s["top_extra"] = 10104;
        s["battleResults"] = {{"10104", {{"stage", 101}, {"activity", false}, {"star", 3}, {"score", 9}}}};
        s["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kDay - 1}, {"sum", 3}, {"reset", 2}}}};
    });
    // Yesterday's challenges do not count: three are left today.
    ASSERT_EQ(sweep(p, {{"battleId", 10104}, {"sweepType", 3}}).value("status", 0), 200);
    const Json state = stateOf(p.userId);
    // The count starts again on a new day: adding to yesterday's 3 would give 6. As the sum is 3
    // either way, the day checked next is what shows that the record was rewritten.
    EXPECT_EQ(state["eliteChallenges"]["10104"]["sum"], 3);
    EXPECT_EQ(state["eliteChallenges"]["10104"]["day"], kDay);
    // Today's three are now used, so a single further sweep is refused.
    EXPECT_EQ(sweep(p, {{"battleId", 10104}, {"sweepType", 1}}).value("msg", 0), 9008);
}

} // namespace
} // namespace httptest
