// The local server's draw word asked directly with a new player's login keys:
// its refusals, what a free and a paid draw charge and move, the same account's
// draws drawing the same, and an owned hero coming as its souls.
#include "MallFixture.h"
#include "http/HttpApi.h"

namespace mall_test {
namespace {

class DrawWordTest : public MallTest {
protected:
    std::string playerName() override { return "dword01"; }
    // The reply, or {"refused": code}.
    Json ask(const Json& body) {
        Json got;
        // The callback writes into a local by reference, so settle() has to let the reply arrive
        // before the function returns. A refusal carries its code in "msg".
        sendHttpJson(g_enum_http_api_id::DO_GACHA, body,
                     [&](bool ok, const Json& reply) { got = ok ? reply : Json{{"refused", reply["msg"]}}; });
        settle();
        return got;
    }
    // The server's clock and not the machine's, since the server measures its timers against it.
    std::int64_t now() { return game->server().clock().now(); }
    // The day number in UTC+8. The shift of 28800 seconds starts a new day at 16:00 UTC: 57600 +
    // 28800 = 86400, which already counts as the next day.
    std::int64_t today() { return (now() + 8 * 3600) / 86400; }
};

TEST_F(DrawWordTest, RefusalsAndWhatEachDrawCharges) {
    struct Case {
        const char* name;
        // Runs after the common reset, so a row states only what differs from 20000 gold, 200
        // money and an empty gacha. The row with five used draws also writes today's number, so
        // that the count belongs to the current day.
        std::function<void(Json&, std::int64_t now, std::int64_t today)> state;
        Json body;
        int code; // 0: accepted
        // Golden ten goes from 3000 to 410, a charge of 2590, so the refused row with 2589 is
        // exactly one short. The paid wooden single takes 10000 gold and leaves 0. In these
        // requests isFree 0 asks for the free draw.
        long long gold, money; // after an accepted draw
    } cases[] = {
        {"another type", nullptr, {{"type", "gold_two"}}, 1001, 0, 0},
        {"a single without isFree", nullptr, {{"type", "gold_one"}}, 1001, 0, 0},
        {"free wooden while its timer runs", [](Json& p, auto now, auto) { p["gacha"]["gold_next"] = now + 60; },
         {{"type", "gold_one"}, {"isFree", 0}}, 1001, 0, 0},
        {"free wooden with today's five used", [](Json& p, auto, auto day) { p["gacha"] = {{"day", day}, {"gold_count", 5}}; },
         {{"type", "gold_one"}, {"isFree", 0}}, 10002, 0, 0},
        {"free golden while its timer runs", [](Json& p, auto now, auto) { p["gacha"]["money_next"] = now + 60; },
         {{"type", "money_one"}, {"isFree", 0}}, 1001, 0, 0},
        {"wooden ten, gold short", [](Json& p, auto, auto) { p["gold"] = 89999; }, {{"type", "gold_ten"}}, 4002, 0, 0},
        {"golden ten, premium short", [](Json& p, auto, auto) { p["money"] = 2589; }, {{"type", "money_ten"}}, 4001,
         0, 0},
        {"paid wooden single", [](Json& p, auto, auto) { p["gold"] = 10000; }, {{"type", "gold_one"}, {"isFree", 10000}},
         0, 0, 200},
        {"free wooden single costs nothing", [](Json& p, auto, auto) { p["gold"] = 0; },
         {{"type", "gold_one"}, {"isFree", 0}}, 0, 0, 200},
        {"golden ten", [](Json& p, auto, auto) { p["money"] = 3000; }, {{"type", "money_ten"}}, 0, 20000, 410},
    };
    const Json start = serverPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changeAccount([&](Json& p) {
            // Every row starts from the same snapshot, so a charge or timer from an earlier row
            // cannot leak into the next.
            p = start;
            p["gold"] = 20000;
            p["money"] = 200;
            p["gacha"] = Json::object();
            if (c.state) c.state(p, now(), today());
        });
        const Json reply = ask(c.body);
        if (c.code) {
            // The null default makes a wrongly accepted draw fail here as a mismatch with the
            // code.
            EXPECT_EQ(reply.value("refused", Json()), Json(c.code));
            continue;
        }
        ASSERT_FALSE(reply.contains("refused")) << reply.dump();
        EXPECT_EQ(reply["gold"], c.gold);
        EXPECT_EQ(reply["money"], c.money);
        // The account is read as well as the reply, to show that the charge was saved.
        EXPECT_EQ(serverPlayer()["gold"], c.gold);
    }
}

TEST_F(DrawWordTest, FreeDrawsMoveTheirTimersAndTheSameDrawDrawsTheSame) {
    changeAccount([&](Json& p) {
        p["gacha"] = Json::object();
        p["gold"] = 1'000'000;
    });
    // Taken after the gacha is emptied and the gold set, so restoring it brings back the state
    // before the first draw.
    const Json start = serverPlayer();
    const Json first = ask({{"type", "gold_ten"}, {"guide", false}});
    ASSERT_FALSE(first.contains("refused")) << first.dump();
    const Json free = ask({{"type", "gold_one"}, {"isFree", 0}, {"guide", false}});
    ASSERT_FALSE(free.contains("refused")) << free.dump();
    // Only the free single is counted. The ten-draw before it leaves the count alone.
    EXPECT_EQ(free["gold_one_count"], 1);
    const Json gacha = serverPlayer()["gacha"];
    // The next free wooden draw is ten minutes away, and the golden one below 48 hours: 172800
    // seconds.
    EXPECT_EQ(gacha["gold_next"], now() + 600);
    ask({{"type", "money_one"}, {"isFree", 0}});
    EXPECT_EQ(serverPlayer()["gacha"]["money_next"], now() + 172800);

    // The same account's first draw again, from the same state: the same ten awards.
    changeAccount([&](Json& p) { p = start; });
    const Json again = ask({{"type", "gold_ten"}, {"guide", false}});
    // Ten awards must be there first, so that the comparison below cannot pass on two empty lists.
    ASSERT_EQ(first["awards"].size(), 10u);
    EXPECT_EQ(again["awards"], first["awards"]);
}

TEST_F(DrawWordTest, TheFirstGoldenDrawIsAHeroAndOwnedHeroesComeAsSouls) {
    changeAccount([&](Json& p) {
        p["gacha"] = Json::object();
        // Enough money for the paid second draw. The first is free, as the empty gacha has no
        // timer running.
        p["money"] = 10000;
    });
    const Json first = ask({{"type", "money_one"}, {"isFree", 0}});
    ASSERT_FALSE(first.contains("refused")) << first.dump();
    ASSERT_EQ(first["awards"].size(), 1u);
    const Json award = first["awards"][0];
    EXPECT_EQ(award["type"], "hero");
    EXPECT_EQ(award["is_exsit"], false);
    // The new hero is reported twice, as an award and in new_heros, and both must name the same
    // id.
    ASSERT_EQ(first["new_heros"].size(), 1u);
    EXPECT_EQ(first["new_heros"][0]["heroid"], award["goodid"]);

    // A guided single draw while the hero is owned: its souls, as many as the pools say.
    const Json second = ask({{"type", "money_one"}, {"isFree", 288}, {"guide", true}});
    // The second draw is not tied to one award, so the checks apply where the hero from the first
    // draw comes up again.
    for (const Json& a : second["awards"])
        if (a["type"] == "hero" && a["goodid"] == award["goodid"]) {
            EXPECT_EQ(a["is_exsit"], true);
            EXPECT_GT(a["soul_num"].get<long long>(), 0);
        }
}

} // namespace
} // namespace mall_test
