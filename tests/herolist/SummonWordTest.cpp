// The local server's "summonHero": a usable hero not yet owned, for the souls
// of its soul good; the hero at level 1, grade 1 and the table's initial star,
// as the login reply then carries it.
#include "HeroListFixture.h"
#include "http/HttpApi.h"

namespace herolist_test {
namespace {

class SummonWordTest : public HeroScreensTest {};

TEST_F(SummonWordTest, TheServerSummonsForTheSoulsAndRefusesWhatItCannot) {
    PlayerState s;
    s.heroes = {heroRecord(101, 12, 100)};
    s.goods = {{50102, 30}, {50105, 29}, {50108, 40}, {50103, 50}};
    load(s);
    struct WordCase {
        const char* what;
        Json body;
        int code;     // 0: accepted
        int star;     // of the new hero
        int soulGood; // and what is left of its souls
        int soulsLeft;
    };
    const std::vector<WordCase> cases = {
        {"no hero id", Json::object(), 1001, 0, 0, 0},
        {"a hero no table has", {{"heroId", 999}}, 7207, 0, 0, 0},
        {"a hero owned already", {{"heroId", 101}}, 5212, 0, 0, 0},
        {"one soul short", {{"heroId", 105}}, 8000, 0, 50105, 29},
        {"exactly the souls it needs", {{"heroId", 102}}, 0, 1, 50102, 0},
        {"souls to spare", {{"heroId", 108}}, 0, 1, 50108, 10},
        {"a hero of two stars", {{"heroId", 103}}, 0, 2, 50103, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        Json reply;
        sendHttpJson(g_enum_http_api_id::SUMMON_HERO, c.body, [&](bool accepted, const Json& r) {
            ok = accepted;
            reply = r;
        });
        settle();
        Json player;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) { player = a.player; });
        if (c.code) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(reply["msg"], c.code);
        } else {
            ASSERT_TRUE(ok);
            const Json& hero = reply["hero"];
            EXPECT_EQ(hero["heroid"], c.body["heroId"]);
            EXPECT_EQ(hero["level"], 1);
            EXPECT_EQ(hero["grade"], "white");
            EXPECT_EQ(hero["star"], c.star);
            EXPECT_EQ(player["heros"][std::to_string(c.body["heroId"].get<int>())], hero)
                << "the record the next login carries";
        }
        if (c.soulGood) {
            const std::string key = std::to_string(c.soulGood);
            if (c.soulsLeft) {
                EXPECT_EQ(player["props"][key]["num"], c.soulsLeft);
            } else {
                EXPECT_FALSE(player["props"].contains(key));
            }
        }
    }
}

} // namespace
} // namespace herolist_test
