// The local server's battle-start words on small player states: what each
// refuses, and what an accepted start answers and keeps (the open battle
// record, the drops, the elite and activity counts, the hire fee).
#include "HttpTestSupport.h"

namespace httptest {
namespace {

// Posts game words to the local server over HTTP and compares both the reply and the stored player
// JSON with worked-out values. A test creates an account with makePlayer, may alter its default
// state, sends words through send and reads the result back with stateOf. The clock is pinned to
// one moment, so weekday-bound activities and per-day counts come out the same on each run.
// Refusals run as tables with a fresh account per row, while accepted starts are followed in
// order, since later requests build on the record ids, counts and currency that earlier ones left.
constexpr std::int64_t kThursday = 1'767'250'000; // 2026-01-01, a Thursday in UTC+8

// A level-1 player with one hero in formation 1, formation 2 empty, nothing cleared.
Json playerState() {
    // Other tests lean on these numbers: gold 1000 is the base for the hire fees, stamina 60
    // covers several starts, and hero levels 3 and 5 set what a hire costs. staminaAt equals the
    // pinned clock, so no time has passed since the stamina was last counted.
    return Json{{"level", 1},
                {"stamina", 60},
                {"staminaAt", kThursday},
                {"gold", 1000},
                {"top_battle", 0},
                {"top_extra", 0},
                {"heros", {{"101", {{"heroid", 101}, {"level", 3}}}, {"102", {{"heroid", 102}, {"level", 5}}}}},
                {"heroSets", {{"1", {101, nullptr, nullptr}}, {"2", {nullptr, nullptr, nullptr}}}},
                {"hero_set", 1},
                {"employInfo", {{"heros", {{"hero_id_1", 0}, {"hero_id_2", 0}}}}}};
}

class DevServerBattleTest : public ServerTest {
protected:
    // The keys hold the userId and token that send merges into a request, so one test can act as
    // several accounts side by side.
    struct Player {
        std::int64_t userId;
        Json keys;
    };
    // Installs the default state first and runs change on it within the same update, so a test
    // states only what differs. A null change leaves the default as it is.
    Player makePlayer(const std::function<void(Json&)>& change = nullptr) {
        // The counter gives each account of a test its own name, as some tests need two or three
        // players at once.
        auto keys = server_->createAccount("fighter" + std::to_string(++accounts_), "pw1234");
        EXPECT_TRUE(keys);
        server_->updateAccount(keys->userId, [&](devserver::Account& a) {
            a.player = playerState();
            if (change) change(a.player);
        });
        // Must come before the first request: the elite and activity counts below are written for
        // the day that contains kThursday.
        server_->clock().set(kThursday);
        return {keys->userId, Json{{"userId", keys->userId}, {"token", keys->token}}};
    }
    // Takes the body by value and writes the login keys into that copy, so the caller's JSON stays
    // as it was and can be sent again.
    Json send(const Player& p, const std::string& word, Json body) {
        for (auto& [key, value] : p.keys.items()) body[key] = value;
        return sendJson(gameUrl(word), body);
    }
    // Copies the stored player out through updateAccount. The result is a snapshot, so call it
    // again after a request to see what changed.
    Json stateOf(std::int64_t userId) {
        Json out;
        server_->updateAccount(userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    int accounts_ = 0;
};

TEST_F(DevServerBattleTest, StartsAreRefusedWithTheirCodes) {
    struct Case {
        const char* what;
        const char* word;
        Json body;
        // Adjusts the default player for this row; nullptr means the default state alone must
        // cause the refusal.
        std::function<void(Json&)> change;
        int code;
    };
    // A row should break one condition only, or another check could answer first with a different
    // code. That is why some rows raise the level or the progress before setting up the refusal
    // they are after.
    const Case cases[] = {
        {"a normal battle not reached", "userDoBattle", {{"battleId", 10102}, {"xinshou", 0}, {"curSet", 1}}, nullptr,
         5219},
        {"an elite battle before its normal one", "userDoBattle", {{"battleId", 10104}, {"curSet", 1}}, nullptr, 5219},
        {"stamina below stamina + lose_stamina (5 + 1)", "userDoBattle", {{"battleId", 10101}, {"curSet", 1}},
         [](Json& p) { p["stamina"] = 5; }, 4003},
        {"a formation without a hero", "userDoBattle", {{"battleId", 10101}, {"curSet", 2}}, nullptr, 5206},
        {"a formation that does not exist", "userDoBattle", {{"battleId", 10101}, {"curSet", 9}}, nullptr, 5206},
        {"today's elite entries used up", "userDoBattle", {{"battleId", 10104}, {"curSet", 1}},
         [](Json& p) {
             // With 10103 cleared, battle 10104 is reachable, so the refusal comes from the
             // used-up count (9007) and not from progress (5219).
             p["top_battle"] = 10103;
             // The day number is taken in UTC+8: (1767250000 + 28800) / 86400 = 20454. The count
             // is held against that day, and a sum of 3 is the full daily allowance.
             p["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", (kThursday + 8 * 3600) / 86400}, {"sum", 3}}}};
         },
         9007},
        {"a hired hero nobody posted", "userDoBattle",
         {{"battleId", 10101}, {"curSet", 1}, {"pid", 999999}, {"heroid", 101}, {"isFriend", 1}}, nullptr, 7207},
        {"an activity closed on Thursday", "userDoActivity", {{"battleId", 101001}, {"curSet", 1}},
         [](Json& p) { p["level"] = 60; }, 5219},
        {"an activity's entries used up", "userDoActivity", {{"battleId", 102001}, {"curSet", 1}},
         [](Json& p) {
             // The default level 1 is refused for 102001 with 10001, as a later row shows, so the
             // level is raised to reach the check of the entries.
             p["level"] = 60;
             p["activityEntries"] = {{"102", {{"day", (kThursday + 8 * 3600) / 86400}, {"sum", 2}}}};
         },
         10002},
        {"a level below player_lv", "userDoActivity", {{"battleId", 102001}, {"curSet", 1}}, nullptr, 10001},
        {"an activity without stamina", "userDoActivity", {{"battleId", 103001}, {"curSet", 1}},
         [](Json& p) { p["stamina"] = 9; }, 4003},
        {"an activity with an empty formation", "userDoActivity", {{"battleId", 103001}, {"curSet", 2}}, nullptr, 5206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh account per row keeps one row's altered state from reaching the next.
        const Player p = makePlayer(c.change);
        const Json reply = send(p, c.word, c.body);
        EXPECT_EQ(reply.value("status", 0), 500);
        EXPECT_EQ(reply.value("msg", 0), c.code);
        const Json state = stateOf(p.userId);
        // A refused start must leave neither an open record nor a charge. The gold matters most
        // for the hired-hero row, where a fee would otherwise be due.
        EXPECT_FALSE(state.contains("openBattle"));
        EXPECT_EQ(state["gold"], 1000);
    }
}

TEST_F(DevServerBattleTest, AnAcceptedBattleAnswersItsMonstersAndKeepsAnOpenRecord) {
    const Player p = makePlayer();
    const Json reply = send(p, "userDoBattle", {{"battleId", 10101}, {"xinshou", 0}, {"curSet", 1}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    // Record ids are counted per account and start at 1, so a new account's first start is always
    // 1 here.
    EXPECT_EQ(reply["history_id"], 1);
    // One entry per row of the battle, in table order; the boss's first prop always drops.
    ASSERT_EQ(reply["monsters"].size(), 3u);
    EXPECT_EQ(reply["monsters"][0]["id"], 1001);
    EXPECT_EQ(reply["monsters"][1]["id"], 1004);
    EXPECT_EQ(reply["monsters"][2]["id"], 1007);
    EXPECT_EQ(reply["monsters"][0]["props"], Json::array());
    ASSERT_FALSE(reply["monsters"][2]["props"].empty());
    EXPECT_EQ(reply["monsters"][2]["props"][0], 20113);
    // Only the first prop is certain. The others may or may not drop, so the test checks that they
    // belong to the allowed set and does not fix their number.
    for (const Json& good : reply["monsters"][2]["props"])
        EXPECT_TRUE(good == 20113 || good == 20114 || good == 20120 || good == 60001) << good;

    const Json record = stateOf(p.userId)["openBattle"];
    EXPECT_EQ(record["kind"], "battle");
    EXPECT_EQ(record["id"], 1);
    EXPECT_EQ(record["battleId"], 10101);
    EXPECT_EQ(record["stage"], 101);
    // Formation 1 is stored as 101, null, null; the record keeps the heroes alone, without the
    // empty slots.
    EXPECT_EQ(record["heroes"], Json::array({101}));
    EXPECT_TRUE(record["hired"].is_null());
    // The stored monsters must equal the ones answered, drops included, so that what the client
    // was shown and what the record holds cannot drift apart.
    EXPECT_EQ(record["monsters"], reply["monsters"]);
    // The start takes no stamina: the settlement does.
    EXPECT_EQ(stateOf(p.userId)["stamina"], 60);

    // The same record id gives the same drops; the next start gets the next id.
    const Player other = makePlayer();
    // The other account's first record also has id 1, so equal monsters show that the drops follow
    // from the record id and not from the account or from chance.
    EXPECT_EQ(send(other, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}})["monsters"], reply["monsters"]);
    // The first battle of this player was never settled, so this also shows that an open record
    // does not block a new start.
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}})["history_id"], 2);
}

// The count rises at the start itself: no battle here is settled, yet the sum goes 1, 2, 3 and the
// fourth start is refused.
TEST_F(DevServerBattleTest, EliteStartsCountTowardsTodaysThree) {
    const Player p = makePlayer([](Json& s) { s["top_battle"] = 10103; });
    for (int i = 1; i <= 3; ++i) {
        const Json reply = send(p, "userDoBattle", {{"battleId", 10104}, {"curSet", 1}});
        ASSERT_EQ(reply.value("status", 0), 200) << i;
        EXPECT_EQ(stateOf(p.userId)["eliteChallenges"]["10104"]["sum"], i);
    }
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10104}, {"curSet", 1}}).value("msg", 0), 9007);
    // What "getBattleScore" reads.
    const Json score = send(p, "getBattleScore", {{"stage", 101}});
    // The score word reports the same sum that the starts stored, keyed by the battle id as a
    // string.
    EXPECT_EQ(score["resetBattleSum"]["10104"]["sum"], 3);
}

TEST_F(DevServerBattleTest, AHiredHeroCostsItsFeeAndTheOwnGarrisonHeroIsAllowed) {
    // A hero is for hire once its id stands in a garrison slot. The owner posts 102 and the hiring
    // player posts 101, so the refused and the allowed hires below differ only in whose pid is
    // named.
    const Player owner = makePlayer([](Json& s) { s["employInfo"]["heros"]["hero_id_1"] = 102; });
    const Player p = makePlayer([](Json& s) { s["employInfo"]["heros"]["hero_id_1"] = 101; });
    const Json reply =
        send(p, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}, {"pid", owner.userId}, {"heroid", 102}, {"isFriend", 1}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    const Json state = stateOf(p.userId);
    // Hero 102 is level 5 in the default state, so the fee is 5 * 100 = 500 and 500 gold remains.
    // It is taken at the start, not at the settlement.
    EXPECT_EQ(state["gold"], 1000 - 500); // a hundred gold a level
    EXPECT_EQ(state["openBattle"]["hired"]["heroid"], 102);
    EXPECT_EQ(state["openBattle"]["hired"]["pid"], owner.userId);
    // A hero posted by someone but not this one is refused; one's own posted hero is not.
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}, {"pid", owner.userId}, {"heroid", 101}})
                  .value("msg", 0),
              7207);
    // The pid is the player's own and hero 101 also stands in the chosen formation; neither makes
    // the start fail.
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}, {"pid", p.userId}, {"heroid", 101}})
                  .value("status", 0),
              200);
}

TEST_F(DevServerBattleTest, AnAcceptedActivityCountsTheEntryAndAnswersARecordId) {
    const Player p = makePlayer();
    const Json reply = send(p, "userDoActivity", {{"battleId", 103001}, {"curSet", 1}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    EXPECT_EQ(reply["record_id"], 1);
    // An activity answers its id as record_id and must not carry the campaign's key as well.
    EXPECT_FALSE(reply.contains("history_id"));
    EXPECT_EQ(reply["monsters"].size(), 3u);
    const Json state = stateOf(p.userId);
    // Activity entries are counted per stage, 103 for battle 103001, whereas elite entries are
    // counted per battle id.
    EXPECT_EQ(state["activityEntries"]["103"]["sum"], 1);
    // Both kinds of start use the same openBattle slot, so kind is what tells them apart.
    EXPECT_EQ(state["openBattle"]["kind"], "activity");
    EXPECT_EQ(state["openBattle"]["stage"], 103);
}

// Today, as the server's day number of kThursday.
constexpr std::int64_t kToday = (kThursday + 8 * 3600) / 86400;

// A player past stage 101's normal battles, so its first elite battle 10104 is open.
void pastStage101(Json& p) {
    // Money is 100 so that a first price of 20 can be paid and the remainder checked. Callers that
    // need another amount or progress overwrite it after this call.
    p["top_battle"] = 10103;
    p["money"] = 100;
}

TEST_F(DevServerBattleTest, EliteResetsAreRefusedWithTheirCodes) {
    struct Case {
        const char* what;
        std::int64_t battle;
        std::function<void(Json&)> change;
        int code;
    } cases[] = {
        {"a normal battle", 10101, pastStage101, 5219},
        {"an elite battle not reached", 10104, [](Json& p) { p["money"] = 100; }, 5219},
        {"an elite battle beyond the elite progress", 10204,
         [](Json& p) {
             pastStage101(p);
             // Normal progress reaches 10203, but top_extra is still 0, so only the missing elite
             // progress can refuse this reset.
             p["top_battle"] = 10203;
         },
         5219},
        {"today's fourteen resets bought", 10104,
         [](Json& p) {
             pastStage101(p);
             // The sum of 3 makes a reset worthwhile, and the 14 resets already bought today are
             // what exhausts the allowance.
             p["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kToday}, {"sum", 3}, {"reset", 14}}}};
         },
         9007},
        {"premium currency one below the first price (20)", 10104,
         [](Json& p) {
             pastStage101(p);
             // One below the price of 20 tests the edge; 20 itself would be just enough.
             p["money"] = 19;
         },
         4001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Player p = makePlayer(c.change);
        // Taken per row because the rows start with different amounts of money; a refusal must
        // leave whichever amount it was.
        const Json before = stateOf(p.userId);
        EXPECT_EQ(send(p, "resetEliteCount", {{"battleId", c.battle}}).value("msg", 0), c.code);
        EXPECT_EQ(stateOf(p.userId)["money"], before["money"]);
    }
}

TEST_F(DevServerBattleTest, AnEliteResetChargesItsRowAndGivesTheDaysChallengesBack) {
    const Player p = makePlayer([](Json& p) {
        pastStage101(p);
        // One reset is already on today's count, so the next one is the second. The sum of 3
        // explains the refusal just below, which proves the battle is closed before the reset.
        p["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kToday}, {"sum", 3}, {"reset", 1}}}};
    });
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10104}, {"curSet", 1}}).value("msg", 0), 9007);
    // The second reset of the day: the price of row 2.
    const Json reply = send(p, "resetEliteCount", {{"battleId", 10104}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    Json state = stateOf(p.userId);
    EXPECT_EQ(state["money"], 100 - 20);
    // A reset clears the challenges but raises its own counter from 1 to 2, since that counter
    // sets the next price and the daily limit.
    EXPECT_EQ(state["eliteChallenges"]["10104"]["sum"], 0);
    EXPECT_EQ(state["eliteChallenges"]["10104"]["reset"], 2);
    const Json score = send(p, "getBattleScore", {{"stage", 101}});
    EXPECT_EQ(score["resetBattleSum"]["10104"], (Json{{"sum", 0}, {"reset", 2}}));
    // Three challenges since the reset, then the start is refused again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10104}, {"curSet", 1}}).value("status", 0), 200) << i;
    // The reset gives back three challenges and no more, so the fourth start after it is refused
    // like the fourth of an ordinary day.
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10104}, {"curSet", 1}}).value("msg", 0), 9007);

    // Yesterday's resets do not count today: the first price again.
    const Player q = makePlayer([](Json& p) {
        pastStage101(p);
        // Fourteen resets would be refused with 9007 if they were today's; dated one day earlier
        // they must neither block the reset nor raise its price.
        p["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kToday - 1}, {"sum", 3}, {"reset", 14}}}};
    });
    ASSERT_EQ(send(q, "resetEliteCount", {{"battleId", 10104}}).value("status", 0), 200);
    state = stateOf(q.userId);
    EXPECT_EQ(state["money"], 100 - 20);
    // The stale entry is rewritten for today: the day moves on and reset restarts at 1, not 15.
    EXPECT_EQ(state["eliteChallenges"]["10104"], (Json{{"stage", 101}, {"day", kToday}, {"sum", 0}, {"reset", 1}}));
}

TEST_F(DevServerBattleTest, RobotsAreOfferedForHireAndTheirFeeIsTakenOnce) {
    const Player p = makePlayer();
    const Json offered = send(p, "getEmployFriend", Json::object());
    ASSERT_TRUE(offered["EmployHero"].is_array()) << offered.dump();
    ASSERT_EQ(offered["EmployHero"].size(), 3u);
    for (const Json& robot : offered["EmployHero"]) {
        EXPECT_EQ(robot["pid"], -1);
        EXPECT_FALSE(robot["nick"].get<std::string>().empty());
        // The fee is answered with the offer and follows the same rule as a player's hero, 100
        // gold a level.
        EXPECT_EQ(robot["fee"], 100 * robot["level"].get<std::int64_t>());
        EXPECT_NE(robot["heroid"], 101); // none of them a hero the new player owns
    }
    const Json robot = offered["EmployHero"][0];
    // Robots share the pid -1, so the hero id alone picks one. Taking it from the offer also
    // checks that offer and hire agree on who is available and at what fee.
    const Json reply = send(p, "userDoBattle",
                            {{"battleId", 10101}, {"curSet", 1}, {"pid", -1}, {"heroid", robot["heroid"]}, {"isFriend", 2}});
    ASSERT_EQ(reply.value("status", 0), 200) << reply.dump();
    const Json state = stateOf(p.userId);
    EXPECT_EQ(state["gold"], 1000 - robot["fee"].get<std::int64_t>());
    EXPECT_EQ(state["openBattle"]["hired"]["pid"], -1);
    EXPECT_EQ(state["openBattle"]["hired"]["isFriend"], 2);
    // A hero no robot offers is not hired from a robot.
    EXPECT_EQ(send(p, "userDoBattle", {{"battleId", 10101}, {"curSet", 1}, {"pid", -1}, {"heroid", 101}}).value("msg", 0),
              7207);
}

} // namespace
} // namespace httptest
