// The local server's "upHeroStar", "upHeroGrade" and "upHeroLevel": what each
// refuses, and the stored record's stats as the tables imply them afterwards
// (the grade row, the star's growth per level, the worn pieces' bonuses).
#include "DetailsFixture.h"
#include "http/HttpApi.h"

namespace details_test {
namespace {

class GrowthWordsTest : public DetailsTest {
protected:
    // Sends the word; the reply's code (0 when accepted) and record.
    std::pair<int, Json> ask(int api, const Json& body) {
        bool ok = false;
        Json reply;
        sendHttpJson(api, body, [&](bool accepted, const Json& r) {
            ok = accepted;
            reply = r;
        });
        settle();
        return {ok ? 0 : initJsonField<int>(reply, "msg", -1), ok ? reply["hero"] : Json()};
    }
    // The first achievement of the star-up and grade-up kinds open, as for a new player.
    void openAchievements() {
        game->server().updateAccount(keys.userId, [](devserver::Account& a) {
            a.player["achievements"] = Json{{"3001", 0}, {"4001", 0}};
        });
    }
    Json achievements() {
        Json out;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) { out = a.player["achievements"]; });
        return out;
    }
};

TEST_F(GrowthWordsTest, EachWordRefusesWhatTheClientWouldAndRestatsTheRecordItAccepts) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100, 2), wearing(heroRecord(104, 5, 90, 1), {}),
                heroRecord(107, 5, 90, 5, "orange")};
    s.goods = {{kSoul, 60}, {60001, 3}, {60005, 2}};
    load(s);
    openAchievements();
    namespace api = g_enum_http_api_id;
    struct Case {
        const char* what;
        int word;
        Json body;
        int code;
    };
    const std::vector<Case> refusals = {
        {"a star of a hero not owned", api::UP_HERO_STAR, {{"heroId", 110}}, 7207},
        {"a star above the top", api::UP_HERO_STAR, {{"heroId", 107}}, 7203},
        {"too few souls (104's are none)", api::UP_HERO_STAR, {{"heroId", 104}}, 5213},
        {"a grade with its pieces not worn", api::UP_HERO_GRADE, {{"heroId", kHero}}, 7006},
        {"a grade above the top", api::UP_HERO_GRADE, {{"heroId", 107}}, 7006},
        {"a level of a hero not owned", api::UP_HERO_LEVEL,
         {{"heroId", 110}, {"supplys", {{{"propid", "60001"}, {"num", 1}}}}}, 7207},
        {"a gold bag is no experience", api::UP_HERO_LEVEL,
         {{"heroId", kHero}, {"supplys", {{{"propid", "60005"}, {"num", 1}}}}}, 8002},
        {"more items than held", api::UP_HERO_LEVEL,
         {{"heroId", kHero}, {"supplys", {{{"propid", "60001"}, {"num", 4}}}}}, 8001},
        {"no use at all", api::UP_HERO_LEVEL, {{"heroId", kHero}, {"supplys", {{{"propid", "60001"}, {"num", 0}}}}},
         8001},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ask(c.word, c.body).first, c.code);
    }
    EXPECT_EQ(serverHolds(kSoul), 60);
    EXPECT_EQ(serverHolds(60001), 3);

    // A star: star 2 needs 50 souls; level 5 at star 3 adds 4 x (4.8, 2.1, 45) to the white row (72, 30, 720).
    auto [code, star] = ask(api::UP_HERO_STAR, {{"heroId", kHero}});
    ASSERT_EQ(code, 0);
    EXPECT_EQ(star["star"], 3);
    EXPECT_DOUBLE_EQ(star["ap"].get<double>(), 72 + 4 * 4.8);
    EXPECT_DOUBLE_EQ(star["hp"].get<double>(), 720 + 4 * 45);
    EXPECT_EQ(serverHolds(kSoul), 10);
    EXPECT_EQ(achievements()["4001"], 1) << "the open star-up achievement counts it";

    // A level: 300 experience from level 5 (730 to go) stays within it.
    auto [levelCode, levelled] =
        ask(api::UP_HERO_LEVEL, {{"heroId", kHero}, {"supplys", {{{"propid", "60001"}, {"num", 3}}}}});
    ASSERT_EQ(levelCode, 0);
    EXPECT_EQ(levelled["level"], 5);
    EXPECT_EQ(levelled["exp"], 300);
    EXPECT_EQ(serverHolds(60001), 0);
    EXPECT_EQ(serverHero(), levelled);
}

TEST_F(GrowthWordsTest, AGradeUpUsesThePiecesCountsTheAchievementOfTheNewGradeAndTheLevelStopsAtTheCap) {
    PlayerState s;
    s.heroes = {wearing(heroRecord(kHero, 14, 100, 1), {1, 2, 3, 4})};
    s.goods = {{60004, 3}};
    load(s);
    openAchievements();
    // The worn pieces' bonuses are in the stats until the grade-up uses them.
    auto [code, graded] = ask(g_enum_http_api_id::UP_HERO_GRADE, {{"heroId", kHero}});
    ASSERT_EQ(code, 0);
    EXPECT_EQ(graded["grade"], "green");
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(graded["equipment_" + std::to_string(slot)], 0);
    // Green at level 14, star 1: 86.4 + 13 x 3.2 attack, 864 + 13 x 30 HP.
    EXPECT_DOUBLE_EQ(graded["ap"].get<double>(), 86.4 + 13 * 3.2);
    EXPECT_DOUBLE_EQ(graded["hp"].get<double>(), 864 + 13 * 30);
    EXPECT_EQ(achievements()["3001"], 1) << "the open grade-up achievement of green";

    // The player's cap at level 10 is 15: 8000 experience takes level 14 to 15 and stops full there.
    auto [levelCode, capped] =
        ask(g_enum_http_api_id::UP_HERO_LEVEL, {{"heroId", kHero}, {"supplys", {{{"propid", "60004"}, {"num", 1}}}}});
    ASSERT_EQ(levelCode, 0);
    EXPECT_EQ(capped["level"], 15);
    const long long need15 = g_managerweapon->getLevelMaxExp(15);
    EXPECT_EQ(capped["exp"], need15);
    auto [again, nothing] =
        ask(g_enum_http_api_id::UP_HERO_LEVEL, {{"heroId", kHero}, {"supplys", {{{"propid", "60004"}, {"num", 1}}}}});
    EXPECT_EQ(again, 7205) << "at the cap with a full bar";
    EXPECT_EQ(serverHolds(60004), 2);
}

} // namespace
} // namespace details_test
