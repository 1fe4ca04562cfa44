// The achievement screen against the local server: the rows' progress by kind
// and their two reward slots, a claim that opens the next link, a link that
// arrives already at its target, the end of a chain, and a claim answered
// after the player left.
#include "ClaimsFixture.h"
#include "engine/ui/ImageView.h"
#include "manager/ManagerWeapon.h"
#include "ui/dailytask/DailyTaskReward.h"

namespace claims_test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Each test starts with the account ach01 logged in. Helpers find rows by their shown name, so the
// tests follow what the player sees rather than list positions.
class AchievementScreenTest : public ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("ach01");
    }
    // Keeps the list's order, so front() is the top row, where finished achievements are expected.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& row : rows("ListView_21"))
            out.push_back(textIn(row, "the_task_name"));
        return out;
    }
    // Returns null when no row has the name, so check the result before reading from a row that
    // may be gone.
    static engine::ui::WidgetPtr rowNamed(const std::string& name) {
        for (const auto& row : rows("ListView_21"))
            if (textIn(row, "the_task_name") == name) return row;
        return nullptr;
    }
    // The open records as the server and the client both hold them.
    void openOnBoth(const Json& open) {
        // Replaces the whole set of open records, so the ones the account had before are closed.
        changeAccount([&](Json& p) { p["achievements"] = open; });
        Json section = Json::object();
        // The two sides use different shapes: {"4001": 3} on the server becomes "a4001" with id
        // 4001 and completeNum 3 for the client.
        for (auto& [id, progress] : open.items())
            section["a" + id] = Json{{"id", std::stoi(id)}, {"completeNum", progress}};
        g_managerachievement->initData(Json{{"achievementInfo", section}});
    }
    void claim(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the calling test, whose own checks then
        // still run.
        auto row = rowNamed(name);
        ASSERT_TRUE(row) << name;
        tapNode(row);
        untilAnswered();
        // The answer alone is not enough: the screen gets a few frames to rebuild its list and
        // show the popup.
        game->frames(5);
    }
};

// Works in two parts: first the rows as they stand at login, then one record with changed rewards,
// shown on the row and in the popup.
TEST_F(AchievementScreenTest, RowsShowProgressByKindAndAtMostTwoRewards) {
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    ASSERT_EQ(names().front(), "招兵买马") << "three heroes finish the hero-count goal at login";
    struct Look {
        const char* name;
        const char* progress; // "" when hidden
        bool goTo, finished;
    } looks[] = {
        {"招兵买马", "", false, true},      // COUNTNUM, finished
        {"初出茅庐", "1", false, false},    // LEVEL: the player's level
        {"初窥门径", "0", true, false},     // ADVANCED
        {"星光初现", "0", true, false},     // RISINGSTAR
        {"首战告捷", "", true, false},      // NORMAL: no progress
        {"精英初探", "", true, false},      // ELITE: no progress
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        auto row = rowNamed(l.name);
        ASSERT_TRUE(row);
        // A hidden number is read as "", so its leftover text cannot be mistaken for progress.
        EXPECT_EQ(shownIn(row, "brackets_number") ? textIn(row, "brackets_number") : "", l.progress);
        EXPECT_EQ(shownIn(row, "go_to"), l.goTo);
        EXPECT_EQ(shownIn(row, "daily_activities_tiao_bj_1"), l.finished);
    }
    EXPECT_FALSE(shownIn(rowNamed("首战告捷"), "Image_32"));
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(in(rowNamed("初出茅庐"), "Image_33"))->getImage(),
              "res/icons/gradeBack/avatar_frame_1.png");

    // 100 experience, 20 premium currency and 500 gold: experience and premium on the row, all three in the popup.
    BaseAchievementPtr record = g_managerachievement->getBaseAchievementkById(1001);
    record->n_reward_exp = 100;
    record->n_reward_money = 20;
    record->n_reward_gold = 500;
    record->t_basegood.clear();
    // The record was changed after the rows were built, so the screen is opened again to draw them
    // from the new values.
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    auto row = rowNamed("初出茅庐");
    EXPECT_EQ(textIn(row, "reward_small_number_1"), "100");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(in(row, "reward_small_picture_1"))->getImage(), "exp.png");
    EXPECT_EQ(textIn(row, "reward_small_number_2"), "20");
    // The record's goods list was emptied, and gold does not take one of these slots in its place.
    for (const char* group : {"reward_big_1", "reward_big_2"})
        EXPECT_FALSE(shownIn(row, group));
    record->b_finish = true;
    // The popup numbers its entries in order, so gold comes third, after experience and premium
    // currency.
    engine::NodePtr layer = DailyTaskReward::create()->showGoodsInfo(record);
    EXPECT_EQ(textIn(layer, "reward_number_3"), "500") << "gold is listed by the popup";
}

// Claiming 2001 must close it and open 2002 on both sides. The client's gold is compared with its
// earlier value, the server's with the account's 20000 plus the 1000 reward.
TEST_F(AchievementScreenTest, AClaimGrantsOnBothSidesAndListsTheNextLinkOfTheChain) {
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    const long long gold0 = gold();
    claim("招兵买马");
    EXPECT_EQ(lastRequest("getAchievementAward")["id"], 2001);
    engine::NodePtr popup = popupWith("sure_up");
    ASSERT_TRUE(popup);
    EXPECT_EQ(textIn(popup, "to_complete_the_task_1"), "完成招兵买马");
    EXPECT_EQ(gold(), gold0 + 1000);
    EXPECT_THAT(names(), Not(Contains("招兵买马")));
    EXPECT_THAT(names(), Contains("群英荟萃")) << "the next link of the hero-count chain";
    EXPECT_EQ(textIn(rowNamed("群英荟萃"), "brackets_number"), "3") << "a hero-count row shows the heroes owned";
    EXPECT_FALSE(shownIn(rowNamed("群英荟萃"), "go_to"));
    const Json player = serverPlayer();
    EXPECT_EQ(player["gold"], 20000 + 1000);
    EXPECT_TRUE(player["achievements"].contains("2002"));
    EXPECT_FALSE(player["achievements"].contains("2001"));
}

TEST_F(AchievementScreenTest, ALinkThatArrivesAtItsTargetIsListedAmongTheFinishedAtOnce) {
    openOnBoth(Json{{"4001", 3}});
    // The client's record is marked finished by hand, so that the tap on the row sends a claim and
    // not the unfinished toast.
    g_managerachievement->getBaseAchievementkById(4001)->n_finish_count = 3;
    g_managerachievement->getBaseAchievementkById(4001)->b_finish = true;
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    claim("星光初现");
    EXPECT_EQ(names().front(), "星辉熠熠") << "three star-ups carried over finish the next link";
    EXPECT_TRUE(shownIn(rowNamed("星辉熠熠"), "daily_activities_tiao_bj_1"));
}

TEST_F(AchievementScreenTest, TheLastLinkOfAChainOpensNothing) {
    changeAccount([](Json& p) { p["level"] = 20; });
    // The level is raised on both sides because a level goal is measured by the player's level:
    // the stored progress of 1003 stays 0 and the claim still succeeds.
    UserData::getInstance().setUserLevel(20);
    openOnBoth(Json{{"1003", 0}});
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    ASSERT_THAT(names(), Contains("名震一方"));
    claim("名震一方");
    EXPECT_TRUE(popupWith("sure_up"));
    // 1003 was the only open record, so with no successor the whole list is empty.
    EXPECT_TRUE(names().empty()) << "no link of the level chain follows";
    EXPECT_TRUE(serverPlayer()["achievements"].empty());
}

TEST_F(AchievementScreenTest, AnUnfinishedRowToastsAndAClaimAnsweredLateGrantsOnce) {
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    tapNode(rowNamed("初出茅庐"));
    game->frames(2);
    EXPECT_THAT(toasts(), Contains("成就尚未完成"));
    // Gives a request time to reach the server, so that the count of 0 below means none was sent.
    settle();
    EXPECT_EQ(count("getAchievementAward"), 0u);

    // Holds back one answer, so the player can leave the screen between the claim and its result.
    game->server().scriptFault("getAchievementAward", devserver::Fault::hold(), 1);
    const long long gold0 = gold();
    tapNode(rowNamed("招兵买马"));
    // The claim must have reached the server before the scene changes; otherwise leaving would
    // test something else.
    untilHeld("getAchievementAward");
    open(g_enum_scene_id::DAILYTASK_SCENE);
    game->frames(3);
    game->server().releaseHeld("getAchievementAward");
    untilAnswered();
    game->frames(5);
    EXPECT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
    // Exactly one reward: the late answer is still applied, and changing the scene does not apply
    // it twice.
    EXPECT_EQ(gold(), gold0 + 1000);
    // Accepts either outcome for the claimed record, removed or kept without being displayed.
    EXPECT_FALSE(g_managerachievement->getBaseAchievementkById(2001) &&
                 g_managerachievement->getBaseAchievementkById(2001)->n_show_priority ==
                     g_enum_n_achievement_priority_value::DISPLAY);
    ASSERT_TRUE(g_managerachievement->getBaseAchievementkById(2002));
    EXPECT_EQ(g_managerachievement->getBaseAchievementkById(2002)->n_show_priority,
              g_enum_n_achievement_priority_value::DISPLAY);
    // The reward popup belongs to the screen the player left and must not appear over the new one.
    EXPECT_FALSE(popupWith("sure_up"));
}

} // namespace
} // namespace claims_test
