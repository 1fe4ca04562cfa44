// The later guides, each run from its first step on the state a player has when it starts, through
// the real screens and the local server: the arrow's step before each tap (a tap of any other named
// widget finds nothing while the lock holds), the requests the screens make, the "setGuide" of the
// guide and the progress string the server keeps after it.
#include <gmock/gmock.h>

#include <fstream>

#include "RouteFixture.h"

namespace route_test {
namespace {

// The words in that order, others between them allowed.
bool inOrder(const std::vector<std::string>& words, const std::vector<std::string>& wanted) {
    size_t k = 0;
    for (const auto& w : words)
        if (k < wanted.size() && w == wanted[k]) ++k;
    return k == wanted.size();
}

Json resJson(const std::string& relative) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/res/" + relative);
    return Json::parse(in, nullptr, false);
}

// Every owned hero wears the pieces its grade asks for.
void wearFullSets(Json& player) {
    const Json grades = resJson("json/HeroGradeTable.json");
    for (auto& [id, hero] : player["heros"].items())
        for (const auto& row : grades)
            if (row.value("heroid", 0) == std::stoi(id) && row.value("grade", "") == hero.value("grade", ""))
                for (int slot = 1; slot <= 6; ++slot) {
                    const std::string key = "equipment_" + std::to_string(slot);
                    hero[key] = row.value(key, 0);
                }
}

void heroLevels(Json& player, int level) {
    for (auto& [id, hero] : player["heros"].items())
        hero["level"] = level;
}

// What guide 2003's battle leaves: its record, the level its win gave.
void afterTheFirstBattle(Json& player) {
    player["top_battle"] = 10101;
    player["battleResults"] = {{"10101", {{"stage", 101}, {"activity", false}, {"star", 3}, {"score", 1570}}}};
    player["level"] = 3;
    player["exps"] = 1;
}

struct GuideCase {
    int guide;
    const char* progressBefore;
    std::function<void(Json&)> state;
    std::vector<std::string> words; // the screens' requests, in order
    int completeType;
    const char* progressAfter;
    const char* guidedWord = nullptr; // a request that must say it was made under the guide (`guide` true)
};

std::string caseName(const testing::TestParamInfo<GuideCase>& info) { return std::to_string(info.param.guide); }

class GuideRoute : public RouteTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(GuideRoute, RunsFromItsFirstStepToItsEndAndIsMarkedOnce) {
    const GuideCase& c = GetParam();
    startAt(c.progressBefore, c.state);
    const size_t before = game->requestWords().size();

    ASSERT_TRUE(game->run(scriptOf(c.guide))) << game->lastError() << "\nguide " << guideNow() << "; touchable: "
                                             << touchable() << "; toasts: " << testing::PrintToString(toasts());
    settle();

    const std::vector<std::string> all = game->requestWords();
    const std::vector<std::string> words(all.begin() + long(before), all.end());
    EXPECT_TRUE(inOrder(words, c.words)) << testing::PrintToString(words);
    if (c.guidedWord) {
        int guided = 0;
        for (const auto& r : game->requests())
            if (r.word == c.guidedWord) guided += r.data.value("guide", false) ? 1 : 0;
        EXPECT_EQ(guided, 1) << c.guidedWord;
    }
    EXPECT_EQ(marks(), std::vector<int>{c.completeType});
    EXPECT_EQ(player().value("guide", ""), c.progressAfter);
    EXPECT_NE(guideNow().substr(0, 4), std::to_string(c.guide)) << guideNow();
}

const GuideCase kGuides[] = {
    {2001, "100000000", {}, {"doGacha", "setGuide"}, 1, "110000000", "doGacha"},
    {2002, "110000000", {}, {"setHeroSet", "setGuide"}, 2, "111000000"},
    {2003, "111000000", {}, {"getBattleScore", "getEmployFriend", "userDoBattle", "finishBattle", "setGuide"}, 3,
     "111100000"},
    {2004, "111100000", {}, {"equipHero", "setGuide"}, 4, "111110000"},
    {2005, "111110000", afterTheFirstBattle,
     {"getBattleScore", "getEmployFriend", "userDoBattle", "finishBattle", "setGuide"}, 5, "111111000"},
    {2006, "111111000", wearFullSets, {"upHeroGrade", "setGuide"}, 6, "111111100"},
    {2008, "111111100", [](Json& p) { heroLevels(p, 5); }, {"upHeroSkill", "setGuide"}, 7, "111111110"},
    {2009, "111111110", [](Json& p) { p["level"] = 5; p["top_battle"] = 10106; }, {"getBattleScore", "setGuide"}, 8,
     "111111111"},
};

INSTANTIATE_TEST_SUITE_P(LaterGuides, GuideRoute, testing::ValuesIn(kGuides), caseName);

} // namespace
} // namespace route_test
