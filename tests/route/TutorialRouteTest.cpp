// The whole tutorial route in the game's own process against the local server, as a new player takes
// it: the registration and the tutorial battle, then every later guide by the taps a player makes on
// what its arrows point at (the scripts the command-line run follows too), a battle and experience
// items between them that bring the trigger guides' levels. Checked: each guide's mark, once and in
// its order, the screens' requests, the server's progress string, and the next login.
#include <gmock/gmock.h>

#include <algorithm>

#include "RouteFixture.h"

namespace route_test {
namespace {

class TutorialRoute : public RouteTest {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.newPlayerGuide = "000000000";
        return o;
    }
    void play(const std::string& script, const std::string& what) {
        ASSERT_TRUE(game->run(script)) << what << ": " << game->lastError() << "\nguide " << guideNow()
                                       << "; touchable: " << touchable()
                                       << "; toasts: " << testing::PrintToString(toasts());
    }
    std::string serverProgress() { return player().value("guide", ""); }
};

TEST_F(TutorialRoute, ANewPlayerIsLedThroughEveryGuideInOrderAndComesBackToTheNotice) {
    // The tutorial's script registers "guide01" and plays guide 1001 until the mall's guide has begun.
    play(fileText("tests/guide/data/tutorial.txt"), "the tutorial battle");
    keepUserId();
    EXPECT_EQ(serverProgress(), "100000000");

    struct Stage {
        const char* name;
        std::string script;
        const char* progressAfter;
    } stages[] = {
        {"guide 2001", scriptOf(2001), "110000000"},
        {"guide 2002", scriptOf(2002), "111000000"},
        {"guide 2003", scriptOf(2003), "111100000"},
        {"guide 2004", scriptOf(2004), "111110000"},
        {"guide 2005", scriptOf(2005), "111111000"},
        {"guide 2006", scriptOf(2006), "111111100"},
        // Guide 2009 before 2008: once a skill has been raised, a trigger guide is reported done unseen.
        {"a battle to player level 5", fileText("tests/route/scripts/levels-2009.txt"), "111111100"},
        {"guide 2009", scriptOf(2009), "111111101"},
        {"experience items to hero level 5", fileText("tests/route/scripts/levels-2008.txt"), "111111101"},
        {"guide 2008", scriptOf(2008), "111111111"},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        play(s.script, s.name);
        settle();
        EXPECT_EQ(serverProgress(), s.progressAfter);
    }
    EXPECT_TRUE(game->run("expect-scene HOME_PAGE_SCENE")) << game->lastError();
    EXPECT_EQ(guideNow(), "none");
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 7}));

    // The screens' own requests.
    const auto words = game->requestWords();
    EXPECT_THAT(words, testing::IsSupersetOf({"doGacha", "setHeroSet", "getBattleScore", "getEmployFriend",
                                              "userDoBattle", "finishBattle", "equipHero", "upHeroGrade",
                                              "upHeroLevel", "upHeroSkill"}));
    EXPECT_EQ(std::count(words.begin(), words.end(), "doGacha"), 1);
    EXPECT_EQ(std::count(words.begin(), words.end(), "finishBattle"), 3)
        << "two guided battles and the one that opens the elite campaign; the tutorial reports none";
    for (const auto& r : game->requests())
        if (r.word == "doGacha") {
            EXPECT_TRUE(r.data.value("guide", false)) << "the guided draw says so";
        }

    // The next login: the home page with its newest notice, and no guide.
    relogin("guide01", "pass1234");
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_TRUE(until([&] { return visibleWidget("the_mailbox_close") != nullptr; }, 120)) << "no notice";
    EXPECT_EQ(guideNow(), "none");
}

} // namespace
} // namespace route_test
