// Star-up and grade-up from the details screen against the local server: the
// refusals in their order, the requests, the reply applied on arrival, the
// popups (the new-skill one only for grades 2, 4 and 7), the slots after a
// grade-up, refused and malformed replies, a second press, a reply that
// finds the screen gone, and the floating gains.
#include "DetailsFixture.h"
#include "base/BaseSkill.h"
#include "manager/ManagerAchievement.h"
#include "util/TextEffects.h"

namespace details_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds the steps the growth tests share: a press, the wait for the result popup, and a look at the
// layer that blocks touches while a request is out.
class GrowthTest : public DetailsTest {
protected:
    void press(const char* button) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(game->tap(button)) << game->lastError();
        game->frames(1);
    }
    // The details screen stays until the popup is up (the blocking layer is gone, the button free).
    void untilResult(const char* panel) {
        settle();
        // Waits at most 6 * 60 = 360 frames and returns silently when they run out, hence the
        // check that follows.
        untilShown(panel, 6);
        ASSERT_TRUE(shown(panel)) << panel << " never opened";
        game->runFor(0.5); // popped in
    }
    // The blocking layer is known by its child name. Without a root nothing counts as blocked.
    bool blocked() { return root() && root()->getChildByName("wigTouch") != nullptr; }
};

// Where two reasons apply, the cases fix which one is told. Star 5 with 10 souls names the souls;
// only with 250, above the need of 200, does the top star come up. At star 2 the need is 50, so 49
// just misses. Grade 11 is refused as the top grade before the set is looked at.
TEST_F(GrowthTest, RefusalsComeInTheirOrderAndSendNothing) {
    struct Case {
        const char* what;
        Json record;
        int souls;
        const char* button;
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"star 5 with too few souls: the souls first", heroRecord(kHero, 5, 100, 5), 10, "star_up_buttonWP",
         "将魂不足，无法升星武将。"},
        {"star 5 with souls enough", heroRecord(kHero, 5, 100, 5), 250, "star_up_buttonWP",
         "已经升星至顶级，无法升星武将。"},
        {"too few souls below the top", heroRecord(kHero, 5, 100, 2), 49, "star_up_buttonWP",
         "将魂不足，无法升星武将。"},
        {"grade 11, whatever the set", heroRecord(kHero, 60, 100, 1, "orange"), 0, "hero_upgrade_Weaponry",
         "已经进阶到顶级，无法进阶武将。"},
        {"a needed slot not worn", wearing(heroRecord(kHero, 5, 100), {1, 2, 3}), 0, "hero_upgrade_Weaponry",
         "装备不齐全，无法进阶武将。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.record};
        if (c.souls) s.goods = {{kSoul, c.souls}};
        load(s);
        openDetails(kHero);
        // Counted after the screen has opened, so requests made on the way there don't matter.
        const std::size_t before = game->requests().size();
        press(c.button);
        EXPECT_THAT(toasts(), ElementsAre(c.toast));
        EXPECT_EQ(game->requests().size(), before);
        EXPECT_FALSE(blocked());
        // Released at once: the next press is judged again rather than refused by the guard.
        game->runFor(1.2);
        press(c.button);
        EXPECT_THAT(toasts(), ElementsAre(c.toast));
    }
}

// Follows one star-up all the way: blocked while the request is out, then the hero, the souls, the
// server's record, the popup and the screen behind it all agree.
TEST_F(GrowthTest, AStarUpTakesTheOldStarsSoulsRaisesTheStarAndShowsItsPopup) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100, 2)};
    s.goods = {{kSoul, 70}};
    load(s);
    openDetails(kHero);
    press("star_up_buttonWP");
    EXPECT_TRUE(blocked()) << "nothing is touched while the star-up is on its way";
    // A second press while it is on its way (the blocking layer aside): refused, nothing more is sent.
    auto button = find("star_up_buttonWP");
    // A false answer means the guard still holds the button. The guard is asked directly because
    // the blocking layer would catch a real tap.
    ASSERT_FALSE(isButtonTouch(button.get(), g_enum_n_node_touch_enable_type::HTTP));
    untilResult("upgrade_bg_star");
    EXPECT_EQ(requestsOf("upHeroStar").size(), 1u);
    EXPECT_EQ(hero()->getStarCurrent(), 3);
    EXPECT_EQ(held(kSoul), 20) << "the need of star 2 (50) taken";
    EXPECT_EQ(serverHolds(kSoul), 20);
    EXPECT_EQ(serverHero()["star"], 3);
    // Growth at star 2: attack 4, defence 1.75, HP 37.5; at star 3: 4.8, 2.1, 45; level 10.
    EXPECT_EQ(text("attbefore_num_star"), "4");
    EXPECT_EQ(text("attafter_num_star"), "4.8");
    // Gains are the growth difference times level 10: (4.8 - 4) * 10 = 8 and (45 - 37.5) * 10 =
    // 75. The 4 between them fits the defence, 0.35 * 10 = 3.5, rounded to a whole number.
    EXPECT_EQ(text("att_upnum_star"), "8");
    EXPECT_EQ(text("mana_upnum_star"), "4");
    EXPECT_EQ(text("lift_upnum_star"), "75");
    EXPECT_TRUE(shown("Panel_star_plus2"));
    EXPECT_FALSE(shown("Panel_star_plus3"));
    EXPECT_FALSE(blocked());
    EXPECT_EQ(text("soul_before_numwp"), "20");
    EXPECT_EQ(text("soul_after_numwp"), "100");
    EXPECT_TRUE(shown("star_Wp3"));
    EXPECT_TRUE(playedEffect("pinjie_up"));
    EXPECT_TRUE(playedEffect("shengxing"));
    // Its OK closes it.
    press("OK_down");
    game->frames(20);
    EXPECT_FALSE(shown("upgrade_bg_star"));
}

// The start grades 1, 3 and 6 lead to 2, 4 and 7, where a skill opens; the others check that the
// plain popup comes.
TEST_F(GrowthTest, AGradeUpUsesTheWornPiecesAndShowsTheNewSkillPopupOnlyAtGrades2_4And7) {
    struct Case {
        int from;
        bool newSkill;
    };
    const std::vector<Case> cases = {{1, true}, {2, false}, {3, true}, {5, false}, {6, true}, {10, false}};
    // Grade names by grade - 1, so keys[from - 1] is the grade before the step and keys[from] the
    // one after. With 11 names, from may be 10 at most. The name hides the fixture's own keys
    // inside this test.
    const char* keys[] = {"white", "green", "green1", "blue", "blue1", "blue2", "purple", "purple1", "purple2",
                          "purple3", "orange"};
    for (const Case& c : cases) {
        SCOPED_TRACE("from grade " + std::to_string(c.from));
        Json record = heroRecord(kHero, 60, 100, 1, keys[c.from - 1]);
        // Every piece the grade needs, worn.
        PlayerState s;
        s.heroes = {record};
        // Loaded twice: this first time only so that the hero can tell which pieces its grade
        // needs, then again with those pieces worn.
        load(s);
        for (int slot = 1; slot <= 6; ++slot) {
            const int piece = hero()->getNeedEquipmentId(slot);
            // A need of 0 means the slot takes no piece at this grade, so it is left out of the
            // record.
            if (piece) record["equipment_" + std::to_string(slot)] = piece;
        }
        s.heroes = {record};
        load(s);
        openDetails(kHero);
        press("hero_upgrade_Weaponry");
        untilResult("upgrade_bg_rank");
        EXPECT_EQ(hero()->getRankType(), c.from + 1);
        // The skill icon exists only in the new-skill popup, so finding it tells the two popups
        // apart.
        EXPECT_EQ(find("skill_icon_rank") != nullptr, c.newSkill);
        if (c.newSkill) {
            const int opened = BaseGenerals::getRankTypeOpenNewSkill(c.from + 1);
            EXPECT_EQ(text("new_skill_rank"), hero()->getBaseSkillByIndex(opened)->getName());
        }
        press("OK_down_rank");
        game->frames(20);
        for (int slot = 1; slot <= 6; ++slot) {
            // The pieces were used up. Whatever state a slot takes for the new grade, it can't be
            // worn.
            EXPECT_NE(hero()->getEquipmentState(slot), g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT)
                << "slot " << slot << " of the new grade";
            EXPECT_EQ(serverHero()["equipment_" + std::to_string(slot)], 0);
            EXPECT_FALSE(shown("imgEquipment" + std::to_string(slot)));
        }
        EXPECT_EQ(serverHero()["grade"], keys[c.from]);
    }
}

TEST_F(GrowthTest, ARefusedGrowthChangesNothingAndFreesTheButtonAtOnce) {
    PlayerState s;
    // The full set and 30 souls, against a need of 20, pass the screen's own checks, so both
    // requests do go out and the refusal comes from the server.
    s.heroes = {wearing(heroRecord(kHero, 10, 100, 1), {1, 2, 3, 4})};
    s.goods = {{kSoul, 30}};
    load(s);
    openDetails(kHero);
    // The count of 1 spends the fault on the first request, which lets the last press of the test
    // through.
    game->server().scriptFault("upHeroStar", devserver::Fault::refuse(5213), 1);
    game->server().scriptFault("upHeroGrade", devserver::Fault::refuse(7006), 1);
    press("star_up_buttonWP");
    settle();
    game->frames(2);
    // Shorter than the text for too few souls found before sending, which shows that this one
    // answers the reply.
    EXPECT_THAT(toasts(), ElementsAre("将魂不足"));
    EXPECT_FALSE(blocked());
    game->runFor(1.2); // the toast takes the touches while it stands
    press("hero_upgrade_Weaponry");
    settle();
    game->frames(2);
    EXPECT_THAT(toasts(), ElementsAre("装备错误或者装备不齐全,无法进阶武将"));
    game->runFor(1.2);
    EXPECT_EQ(hero()->getStarCurrent(), 1);
    EXPECT_EQ(hero()->getRankType(), 1);
    EXPECT_EQ(held(kSoul), 30);
    EXPECT_EQ(hero()->getEquipmentState(1), g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT);
    EXPECT_FALSE(blocked());
    // Free again: a third press is sent.
    press("star_up_buttonWP");
    settle();
    // The refused request counts as sent too, so the new press makes two.
    EXPECT_EQ(requestsOf("upHeroStar").size(), 2u);
}

// A status of 200 is not enough: the reply has to bring the record of the hero that was raised.
// The bodies lack the record, carry another hero's, or hold a list in its place.
TEST_F(GrowthTest, AnAcceptedReplyWithoutThisHerosRecordChangesNothing) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100, 1), heroRecord(104, 10, 90, 1)};
    s.goods = {{kSoul, 30}};
    load(s);
    openDetails(kHero);
    for (const char* body : {R"({"status":200})", R"({"status":200,"hero":{"heroid":104,"star":5}})",
                             R"({"status":200,"hero":[1,2]})"}) {
        SCOPED_TRACE(body);
        std::vector<HttpPendingRequest> sent;
        // Catches the request before it reaches the server, so that the test can answer it by
        // hand. It refers to this round's sent and is taken off right after the press.
        setHttpRequestInterceptor([&sent](HttpPendingRequest r, const Json&) { sent.push_back(std::move(r)); });
        press("star_up_buttonWP");
        setHttpRequestInterceptor(nullptr);
        ASSERT_EQ(sent.size(), 1u);
        engine::HttpResponse response;
        response.finished = true;
        response.status = 200;
        response.body = body;
        // Hands the made-up reply to the normal completion path, as if it had come over the
        // network.
        handleHttpCompletion(sent[0], response);
        game->frames(3);
        EXPECT_EQ(hero()->getStarCurrent(), 1);
        EXPECT_EQ(hero(104)->getStarCurrent(), 1) << "another hero's record is never applied";
        EXPECT_EQ(held(kSoul), 30);
        EXPECT_FALSE(blocked());
        EXPECT_TRUE(logged("carries no record of hero 101"));
    }
}

TEST_F(GrowthTest, AReplyThatFindsTheScreenGoneStillChangesTheHero) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100, 1)};
    s.goods = {{kSoul, 30}};
    load(s);
    // Scripted before the press, so the reply waits until releaseHeld and the scene can change in
    // between.
    game->server().scriptFault("upHeroStar", devserver::Fault::hold(), 1);
    openDetails(kHero);
    press("star_up_buttonWP");
    // Changes the current scene id while the reply is held; the reply then arrives with another
    // scene current.
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(3);
    game->server().releaseHeld("upHeroStar");
    settle();
    game->frames(3);
    EXPECT_EQ(hero()->getStarCurrent(), 2);
    // 30 less the need of 20 from star 1: the data is updated although the details are no longer
    // the current scene.
    EXPECT_EQ(held(kSoul), 10);
    // The late reply must not bring the player back to the details.
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

TEST_F(GrowthTest, GainsFloatOnlyForRisingValues) {
    // This test loads no player state, so the manager is brought up here before g_managerweapon is
    // used.
    ManagerWeapon::getInstance();
    struct Case {
        const char* what;
        Json before, after;
        std::vector<std::string> texts;
    };
    // The last case leans on the defaults of heroRecord: +40 to reach 640 means 600 HP, and +2 to
    // reach 7 means a luck of 5.
    const std::vector<Case> cases = {
        {"a star: the growth rises, the stats do not", heroRecord(kHero, 10, 100, 1), heroRecord(kHero, 10, 100, 2),
         {"生命成长+7.5", "攻击成长+0.8", "防御成长+0.35"}},
        {"a fall and an equal value show nothing", heroRecord(kHero, 10, 100, 2, "white", {{"hp", 700}}),
         heroRecord(kHero, 10, 90, 2, "white", {{"hp", 700}}),
         {}},
        {"a rise of HP and luck", heroRecord(kHero, 10, 100), heroRecord(kHero, 10, 100, 1, "white",
                                                                          {{"hp", 640}, {"luck", 7}}),
         {"生命值+40", "运势+2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto oldHero = g_managerweapon->createGeneralsByNetData(c.before);
        auto newHero = g_managerweapon->createGeneralsByNetData(c.after);
        const NumEffectGains gains = getNumEffectGains(nullptr, oldHero.get(), newHero.get());
        std::vector<std::string> texts;
        // The row number picks the text, so the expected texts stand in row order. Rows without a
        // positive gain give none, as when attack falls from 100 to 90.
        for (std::size_t row = 0; row < gains.value.size(); ++row)
            if (gains.value[row] > 0) texts.push_back(getNumEffectText(row, gains.value[row]));
        EXPECT_EQ(texts, c.texts);
    }
}

} // namespace
} // namespace details_test
