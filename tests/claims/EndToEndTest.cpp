// A new player end to end against the local server, through the screens as a
// player goes: registered and set past the tutorial, logged in through the
// panel; the mailbox (its welcome gift claimed, the plain letter read, the
// notices); the daily tasks through the bottom bar with the midday meal
// claimed; the achievements with the finished one claimed and its next link
// listed; the redeem popup with a wrong code, a right one, the same again and
// another of its kind. Then a second account in the same run finds none of the
// first one's mails, tasks or achievements. Asserted by scenes, texts and what
// the server received.
#include "ClaimsFixture.h"
#include "http/HttpTip.h"

namespace claims_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// 2026-01-01 12:30 in China: the midday meal's window is open.
constexpr std::int64_t kMiddayMeal = 1'767'241'800;

class ClaimsEndToEndTest : public ClaimsTest {
protected:
    long long registerPastTheTutorial(const std::string& name) {
        Json login;
        auto ask = [&](int api, const Json& fields) {
            sendFinlaHttpJson(
                api, fields, [&](bool ok, const Json& reply) { login = ok ? reply : Json(); }, false, false);
            settle();
        };
        setIpAndPort("127.0.0.1", game->server().ports().game);
        ask(g_enum_http_api_id::REGISTER, {{"name", name}, {"pwd", "pass01"}});
        ask(g_enum_http_api_id::LOGIN, {{"name", name}, {"pwd", "pass01"}});
        const long long id = login.value("userId", 0LL);
        game->server().updateAccount(id, [](devserver::Account& a) { a.player["guide"] = "111111111"; });
        return id;
    }
    void logIn(const std::string& name) {
        auto* account = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_zh_lan"));
        auto* password = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_mm_land"));
        ASSERT_TRUE(account && password);
        while (account->getStringLength() > 0)
            account->deleteBackward();
        while (password->getStringLength() > 0)
            password->deleteBackward();
        typeLogin(name, "pass01");
        run("tap Button_land");
        loadingToHome();
        settle();
    }
    std::vector<std::string> listed(const std::string& list, const std::string& label) {
        std::vector<std::string> out;
        for (const auto& row : rows(list))
            out.push_back(textIn(row, label));
        return out;
    }
    engine::ui::WidgetPtr rowWith(const std::string& list, const std::string& label, const std::string& text) {
        for (const auto& row : rows(list))
            if (textIn(row, label) == text) return row;
        return nullptr;
    }
    void redeem(const std::string& code) {
        auto field = std::dynamic_pointer_cast<engine::ui::TextField>(in(popupWith("TextField_6"), "TextField_6"));
        ASSERT_TRUE(field);
        field->setString("");
        typeInto("TextField_6", code);
        run("tap sure_button");
        untilAnswered();
        game->frames(5);
    }
};

TEST_F(ClaimsEndToEndTest, ANewPlayerClaimsMailTasksAchievementsAndCodesAndASecondAccountSeesNoneOfIt) {
    game->server().clock().set(kMiddayMeal);
    userId = registerPastTheTutorial("endto01");
    game->server().clearReceivedRequests();
    openLoginPanel();
    logIn("endto01");
    ASSERT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    const long long gold0 = gold(), rmb0 = rmb();
    const int held0 = held(60002);

    // The mailbox: the welcome gift claimed once, the letter read, the notices.
    run("open-scene EMAIL_SCENE");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::EMAIL_SCENE);
    EXPECT_THAT(listed("listview_1", "youjianbiaoti"), ElementsAre("新人见面礼", "开服庆典", "主公须知"));
    tapNode(in(rowWith("listview_1", "youjianbiaoti", "新人见面礼"), "dakaiyoujiananniu"));
    game->frames(10);
    run("tap lingqu");
    untilAnswered();
    game->frames(10);
    EXPECT_EQ(gold(), gold0 + 1000);
    EXPECT_EQ(rmb(), rmb0 + 50);
    EXPECT_EQ(held(60002), held0 + 2);
    EXPECT_THAT(listed("listview_1", "youjianbiaoti"), ElementsAre("开服庆典", "主公须知"));
    tapNode(in(rowWith("listview_1", "youjianbiaoti", "主公须知"), "dakaiyoujiananniu"));
    game->frames(10);
    EXPECT_EQ(textIn(popupWith("the_mailbox_close"), "taitou"), "主公须知");
    run("tap the_mailbox_close");
    game->frames(5);
    run("press gonggao");
    run("release");
    game->frames(3);
    EXPECT_EQ(listed("listview_1", "youjianbiaoti").front(), "兑换码活动");

    // The daily tasks through the bottom bar; the midday meal is open.
    run("tap navi_options_bt");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
    ASSERT_EQ(listed("ListView_21", "the_task_name").front(), "午间饭团");
    const long long stamina0 = UserData::getInstance().getUserStamina();
    tapNode(rowWith("ListView_21", "the_task_name", "午间饭团"));
    untilAnswered();
    game->frames(10);
    EXPECT_EQ(textIn(popupWith("sure_up"), "to_complete_the_task_1"), "完成午间饭团");
    EXPECT_EQ(UserData::getInstance().getUserStamina(), stamina0 + 30);
    EXPECT_THAT(listed("ListView_21", "the_task_name"), Not(Contains("午间饭团")));
    run("tap sure_up");
    game->frames(3);

    // The achievements: the hero-count goal is finished from the start.
    run("tap navi_friends_bt");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::ACHIEVEMENT_SCENE);
    tapNode(rowWith("ListView_21", "the_task_name", "招兵买马"));
    untilAnswered();
    game->frames(10);
    EXPECT_TRUE(popupWith("sure_up"));
    EXPECT_THAT(listed("ListView_21", "the_task_name"), Contains("群英荟萃"));
    EXPECT_THAT(listed("ListView_21", "the_task_name"), Not(Contains("招兵买马")));
    run("tap sure_up");
    game->frames(3);

    // The redeem popup through the player information and the settings.
    run("show-player-info");
    game->frames(10);
    run("tap system_settings");
    game->frames(10);
    run("tap exchange_code");
    game->frames(10);
    const long long goldBeforeCodes = gold();
    redeem("WRONGCODE000");
    EXPECT_THAT(toasts(), Contains("兑换码错误或者已使用"));
    game->runFor(1.1);
    redeem("VELMORA2026A");
    EXPECT_TRUE(popupWith("for_success_bj"));
    EXPECT_EQ(gold(), goldBeforeCodes + 500);
    run("tap confirm_the_nickname_sure");
    game->frames(3);
    run("tap exchange_code");
    game->frames(10);
    redeem("VELMORA2026A");
    EXPECT_THAT(toasts(), ElementsAre("兑换码错误或者已使用")) << "the same code again";
    game->runFor(1.1);
    redeem("VELMORA2026B");
    EXPECT_THAT(toasts(), ElementsAre("您已经使用过该类型的兑换码")) << "another code of its kind";
    EXPECT_EQ(gold(), goldBeforeCodes + 500);

    // What the server received and keeps.
    std::vector<std::string> claims;
    for (const auto& w : wordsSent())
        if (w == "doEmailAnnex" || w == "doCommonEmail" || w == "getDailyAward" || w == "getAchievementAward" ||
            w == "redeemACode")
            claims.push_back(w);
    EXPECT_THAT(claims, ElementsAre("doEmailAnnex", "doCommonEmail", "getDailyAward", "getAchievementAward",
                                    "redeemACode", "redeemACode", "redeemACode", "redeemACode"));
    const Json player = serverPlayer();
    EXPECT_EQ(player["gold"], 20000 + 1000 + 1000 + 500);
    EXPECT_EQ(player["money"], 200 + 50);

    // A second account in the same run.
    registerPastTheTutorial("endto02");
    httpLogicGameError("测试退出");
    game->runFor(2.5);
    run("touch 360 1150");
    game->runFor(0.4);
    logIn("endto02");
    ASSERT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    run("open-scene EMAIL_SCENE");
    game->frames(3);
    EXPECT_THAT(listed("listview_1", "youjianbiaoti"), ElementsAre("新人见面礼", "开服庆典", "主公须知"))
        << "a new player's own three mails, the first one's claim not among them";
    run("tap navi_options_bt");
    game->frames(3);
    EXPECT_EQ(listed("ListView_21", "the_task_name").front(), "午间饭团") << "the meal is this account's to claim";
    run("tap navi_friends_bt");
    game->frames(3);
    EXPECT_THAT(listed("ListView_21", "the_task_name"), Contains("招兵买马"));
    EXPECT_THAT(listed("ListView_21", "the_task_name"), Not(Contains("群英荟萃")));
}

} // namespace
} // namespace claims_test
