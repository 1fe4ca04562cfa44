// The local server's "upHeroSkill", "compoundProp" and "equipHero": what each
// refuses, in the order the client tests it, and what each stores once accepted.
#include "EquipFixture.h"
#include "http/HttpApi.h"

namespace equip_test {
namespace {

class EquipWordsTest : public EquipTest {
protected:
    // Sends the word; the reply's code (0 when accepted) and the reply.
    std::pair<int, Json> ask(int api, const Json& body) {
        // Both locals are written by the reply's callback, so settle() has to deliver it before
        // this method returns.
        bool ok = false;
        Json reply;
        sendHttpJson(api, body, [&](bool accepted, const Json& r) {
            ok = accepted;
            reply = r;
        });
        settle();
        // A refusal without a code gives -1, which no case expects and which cannot pass for the 0
        // of an accepted word.
        return {ok ? 0 : initJsonField<int>(reply, "msg", -1), reply};
    }
};

TEST_F(EquipWordsTest, EachWordRefusesInTheClientsOrder) {
    PlayerState s;
    // The first hero is level 5 and white with skill 1 at 5, so that skill has reached the hero's
    // level. Hero 102 is green but only level 3, and 104 already wears something in slot 2.
    s.heroes = {heroRecord(kHero, 5, 100, 1, "white", {{"skill_1", 5}}), heroRecord(102, 3, 100, 1, "green"),
                wearing(heroRecord(104, 5, 90), {2})};
    // Two of the three fragments a synthesis needs, and the pieces that the equip cases name, so
    // that those fail on grade, slot or level and not for want of the piece.
    s.goods = {{40211, 2}, {20211, 1}, {20111, 1}, {20120, 1}};
    load(s);
    namespace api = g_enum_http_api_id;
    struct Case {
        const char* what;
        int word;
        Json body;
        long long gold, points;
        int code;
    };
    // Most rows leave gold and points ample, so that one rule alone refuses. Gold of 124 is one
    // below the price of 125. "Short before poor" breaks two rules at once: with fragments missing
    // and no gold the answer is 7003, so materials are tested before gold. Piece 20211 gives 7001
    // for the white hero but 7009 for 102, whose level 3 is below 5.
    const std::vector<Case> cases = {
        {"a skill of a hero not owned", api::UP_HERO_SKILL, {{"heroid", 110}, {"skill_no", 1}}, 9999, 5, 7207},
        {"no fifth skill", api::UP_HERO_SKILL, {{"heroid", kHero}, {"skill_no", 5}}, 9999, 5, 7010},
        {"slot 2 closed on white", api::UP_HERO_SKILL, {{"heroid", kHero}, {"skill_no", 2}}, 9999, 5, 7010},
        {"slot 1 at the hero's level", api::UP_HERO_SKILL, {{"heroid", kHero}, {"skill_no", 1}}, 9999, 5, 7205},
        {"no point left", api::UP_HERO_SKILL, {{"heroid", 102}, {"skill_no", 1}}, 9999, 0, 7201},
        {"gold below the row's 125", api::UP_HERO_SKILL, {{"heroid", 102}, {"skill_no", 1}}, 124, 5, 4002},
        {"a synthesis for a hero not owned", api::COMPOUND_PROP, {{"heroId", 110}, {"propid", 30211}}, 9999, 5, 7207},
        {"a piece that only drops", api::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 20111}}, 9999, 5, 7001},
        {"a scroll that only drops", api::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 30411}}, 9999, 5, 7001},
        {"two fragments of three", api::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 30211}}, 9999, 5, 7003},
        {"short before poor", api::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 30211}}, 0, 5, 7003},
        {"an equip for a hero not owned", api::EQUIP_HERO, {{"heroId", 110}, {"equipmentId", 20111}}, 0, 5, 7207},
        {"a piece not held", api::EQUIP_HERO, {{"heroId", kHero}, {"equipmentId", 20130}}, 0, 5, 7007},
        {"a piece no slot of the grade needs", api::EQUIP_HERO, {{"heroId", kHero}, {"equipmentId", 20211}}, 0, 5,
         7001},
        {"a slot worn already", api::EQUIP_HERO, {{"heroId", 104}, {"equipmentId", 20120}}, 0, 5, 7008},
        {"below the piece's level 5", api::EQUIP_HERO, {{"heroId", 102}, {"equipmentId", 20211}}, 0, 5, 7009},
    };
    // The player is loaded once for all rows, which works only because a refusal changes nothing;
    // gold and points are set again each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wallet(c.gold, c.points);
        EXPECT_EQ(ask(c.word, c.body).first, c.code);
    }
    // Nothing was taken by the refusals.
    EXPECT_EQ(serverHolds(40211), 2);
    // Named by the refused equips, yet still in the bag.
    EXPECT_EQ(serverHolds(20211), 1);
    EXPECT_EQ(serverHolds(20111), 1);
}

TEST_F(EquipWordsTest, AcceptedWordsStoreWhatTheyReply) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100, 1, "green", {{"skill_2", 3}})};
    s.goods = {{40211, 3}, {20111, 1}};
    load(s);

    // From full points the next one is a whole period away.
    wallet(1000, 10);
    auto [code, reply] = ask(g_enum_http_api_id::UP_HERO_SKILL, {{"heroid", kHero}, {"skill_no", 2}});
    ASSERT_EQ(code, 0);
    EXPECT_EQ(reply["hero"]["skill_2"], 4);
    EXPECT_EQ(reply["new_gold"], 1000 - 210);
    EXPECT_EQ(reply["skillpointRecover"], (Json{{"new_point", 9}, {"next_time", 360}}));

    // Puts gold back to 1000, so the 800 found below is the price of this synthesis alone, 200.
    wallet(1000, 5);
    std::tie(code, reply) = ask(g_enum_http_api_id::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 30211}});
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(reply.contains("gold"));
    EXPECT_EQ(reply["props"]["30211"]["num"], 1);
    // All three fragments are used up, and the reply leaves them out instead of listing a count of
    // 0.
    EXPECT_FALSE(reply["props"].contains("40211"));
    // The reply carries no gold here, so the amount is read from the server's account.
    EXPECT_EQ(serverPlayer()["gold"], 800);

    // Builds on the step before: it uses up the 30211 just made together with the 20111 from the
    // start, so the order of these words matters.
    std::tie(code, reply) = ask(g_enum_http_api_id::COMPOUND_PROP, {{"heroId", kHero}, {"propid", 20211}});
    ASSERT_EQ(code, 0);
    EXPECT_EQ(serverHolds(20211), 1);
    EXPECT_EQ(serverHolds(30211), 0);
    EXPECT_EQ(serverHolds(20111), 0);

    std::tie(code, reply) = ask(g_enum_http_api_id::EQUIP_HERO, {{"heroId", kHero}, {"equipmentId", 20211}});
    ASSERT_EQ(code, 0);
    EXPECT_EQ(reply["hero"]["equipment_1"], 20211);
    // The piece moves from the bag into the slot, so the count falls to 0 while the stored hero
    // names it, as the reply did.
    EXPECT_EQ(serverHolds(20211), 0);
    EXPECT_EQ(serverHero()["equipment_1"], 20211);
}

} // namespace
} // namespace equip_test
