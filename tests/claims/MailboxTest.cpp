// The mailbox of a new player against the local server: the rows' order and
// icons, the unread counter, the read report at every opening of a plain mail,
// a claim that removes exactly its row and grants once, a refused claim, the
// notice tab, the popups' forms, and a claim answered after the player left.
#include "ClaimsFixture.h"
#include "engine/ui/ImageView.h"
#include "ui/email/Email.h"
#include "ui/email/MailContent.h"

namespace claims_test {
namespace {

using ::testing::ElementsAre;

class MailboxTest : public ClaimsTest {
protected:
    // The base set-up has to run first, since it prepares the game that enter() then uses. Each
    // test logs in as "mail01" and expects the mails of a new player: three mails, with the letter
    // under id 3.
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("mail01");
    }
    // Gives the image path of a row's picture, or an empty string when the node is missing, is no
    // ImageView or is hidden. An empty result therefore means that no picture is seen, which is
    // how a mail with goods is told from the others.
    static std::string picture(const engine::ui::WidgetPtr& row) {
        auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(in(row, "Image_18"));
        return image && shownIn(row, "Image_18") ? image->getImage() : "";
    }
    // Reads the titles from the rows on screen and not from the store, so a test can tell a list
    // that was redrawn from a store that merely changed.
    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& row : rows("listview_1"))
            out.push_back(textIn(row, "youjianbiaoti"));
        return out;
    }
    // Looks the row up afresh at each call and returns null when no row has the title. Callers
    // that use the result after a claim or a reopening should ask again instead of keeping an old
    // pointer.
    engine::ui::WidgetPtr rowTitled(const std::string& title) {
        for (const auto& row : rows("listview_1"))
            if (textIn(row, "youjianbiaoti") == title) return row;
        return nullptr;
    }
    // The ASSERT ends this helper, not the test that called it, so callers follow with a check of
    // the popup they expect. The ten frames let the popup come up before that check.
    void openRow(const std::string& title) {
        auto row = rowTitled(title);
        ASSERT_TRUE(row) << title;
        tapNode(in(row, "dakaiyoujiananniu"));
        game->frames(10);
    }
    void closePopup() {
        run("touch 30 640");
        game->frames(3);
    }
    std::string counter() { return textIn(game_scene(), "youjianshuzi"); }
};

TEST_F(MailboxTest, RowsAreUnreadNewestFirstWithTheIconOfTheirAttachmentsAndTheCounterCountsThem) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The welcome gift now, the premium gift a minute before, the letter an hour before.
    EXPECT_THAT(titles(), ElementsAre("新人见面礼", "开服庆典", "主公须知"));
    EXPECT_EQ(counter(), "3");
    // All three rows are looked up once, as nothing in this test rebuilds the list between here
    // and the last check.
    auto gift = rowTitled("新人见面礼"), money = rowTitled("开服庆典"), letter = rowTitled("主公须知");
    EXPECT_EQ(picture(gift), "") << "goods: the first good's icon stands in the holder instead";
    EXPECT_TRUE(in(in(gift, "tubiaocengrongqi"), "canvas_icon"));
    EXPECT_EQ(picture(money), "res/icons/money.png");
    EXPECT_EQ(picture(letter), "res/icons/mail/mail0.png");
    for (const auto& row : rows("listview_1")) {
        EXPECT_TRUE(shownIn(row, "new_panel"));
        EXPECT_TRUE(shownIn(row, "can_summom_1"));
        EXPECT_EQ(textIn(row, "fajianrenmingzi").empty(), false);
    }
    // The height is taken, a twentieth of a second of game time passes, and the two heights must
    // differ. The check is that the node moves, not how far or in which direction.
    const std::string n0 = std::to_string(in(gift, "n")->getPosition().y);
    game->runFor(0.05);
    EXPECT_NE(std::to_string(in(gift, "n")->getPosition().y), n0) << "the letters hop";
}

TEST_F(MailboxTest, EveryOpeningOfAPlainMailReportsItReadAndTheServerKeepsIt) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The first opening already makes the mail read, yet the second and third are reported as
    // well, hence the count of 3 below. A change that reports just the first opening would break
    // this test.
    for (int i = 0; i < 3; ++i) {
        openRow("主公须知");
        ASSERT_TRUE(popupWith("the_mailbox_close")) << "the default form";
        closePopup();
    }
    // The requests have to be answered before they are counted and before the server's own record
    // is read.
    settle();
    EXPECT_EQ(count("doCommonEmail"), 3u);
    EXPECT_EQ(lastRequest("doCommonEmail")["emailId"], 3);
    auto letter = rowTitled("主公须知");
    EXPECT_EQ(picture(letter), "res/icons/mail/mail1.png");
    EXPECT_FALSE(shownIn(letter, "new_panel"));
    EXPECT_EQ(counter(), "2");
    // The player is held in a local so that the record stays alive while the loop walks its mails.
    const Json player = serverPlayer();
    for (const Json& m : player["mails"])
        if (m["id"] == 3) {
            EXPECT_EQ(m["status"], 1);
        }
}

TEST_F(MailboxTest, AnOpenedUnclaimedMailLowersTheCounterAtOnceButSendsNothingAndKeepsItsLook) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // This mail carries premium currency, so it opens in the goods form with a claim button.
    // Opening it marks the client's record at once, 3 to 2, but no report goes out, because such a
    // mail is settled by claiming it.
    openRow("开服庆典");
    ASSERT_TRUE(popupWith("lingqu")) << "the goods form";
    EXPECT_EQ(counter(), "2");
    EXPECT_EQ(g_managermail->getNoOpenNumber(), 2) << "the home badge follows at once";
    closePopup();
    settle();
    // Neither the read report nor the claim may have been sent: closing the popup without claiming
    // leaves the server's record as it was.
    EXPECT_EQ(count("doCommonEmail"), 0u);
    EXPECT_EQ(count("doEmailAnnex"), 0u);
    EXPECT_TRUE(shownIn(rowTitled("开服庆典"), "new_panel"));
    // The next refill from the server has it unread again.
    heartbeat();
    EXPECT_EQ(g_managermail->getNoOpenNumber(), 3);
}

TEST_F(MailboxTest, AClaimRemovesExactlyItsRowAndGrantsTheAttachmentsOnceOnBothSides) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The balances are noted before the claim and the later checks compare differences, so a
    // double grant would show as 2000 gold instead of 1000.
    const long long gold0 = gold(), rmb0 = rmb();
    const int held0 = held(60002);
    openRow("新人见面礼");
    auto popup = popupWith("lingqu");
    ASSERT_TRUE(popup);
    EXPECT_EQ(textIn(popup, "jinbishuliang"), "1000");
    EXPECT_EQ(textIn(popup, "yuanbaoshuliang"), "50");
    EXPECT_TRUE(in(in(popup, "zhuangbei1"), "canvas_icon"));
    EXPECT_TRUE(in(in(popup, "zhuangbei2"), "canvas_icon"));
    run("tap lingqu");
    untilAnswered();
    game->frames(10);
    // The claimed row is taken out of the list on screen. The two others must neither go nor
    // change places.
    EXPECT_THAT(titles(), ElementsAre("开服庆典", "主公须知")) << "the others keep their order";
    EXPECT_EQ(gold(), gold0 + 1000);
    EXPECT_EQ(rmb(), rmb0 + 50);
    EXPECT_EQ(held(60002), held0 + 2);
    EXPECT_FALSE(popupWith("lingqu")) << "the popup has closed";
    // The server keeps its own books: the new player starts with 20000 gold and 200 premium
    // currency there, and the claim must have added the same 1000 and 50 as on the client.
    const Json player = serverPlayer();
    EXPECT_EQ(player["gold"], 20000 + 1000);
    EXPECT_EQ(player["money"], 200 + 50);
    // The list already lost the mail on the client. The refill checks that the server does not
    // send it back.
    heartbeat();
    EXPECT_EQ(g_managermail->getMailList().size(), 2u) << "the server leaves the claimed mail out";
}

TEST_F(MailboxTest, ARefusedClaimShowsTheCodeAndKeepsTheMailAndGrantsNothing) {
    open(g_enum_scene_id::EMAIL_SCENE);
    const long long gold0 = gold();
    // The last argument limits the fault to one request, so this claim is the one refused with
    // code 6330. The toast checked below is the text the player sees for it.
    game->server().scriptFault("doEmailAnnex", devserver::Fault::refuse(6330), 1);
    openRow("新人见面礼");
    run("tap lingqu");
    untilAnswered();
    game->frames(10);
    EXPECT_THAT(toasts(), ::testing::Contains("奖励已领取"));
    // The row, the record in the store and the gold all have to be unchanged, so that the player
    // still has the mail after the refusal.
    EXPECT_THAT(titles(), ElementsAre("新人见面礼", "开服庆典", "主公须知"));
    EXPECT_EQ(g_managermail->getMailList().size(), 3u);
    EXPECT_EQ(gold(), gold0);
}

TEST_F(MailboxTest, TheNoticeTabShowsNoticesNewestFirstAndOpeningOneSendsNothing) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The tab is worked with a press and a separate release, then two frames pass so that the list
    // holds the notices before the titles are read.
    run("press gonggao");
    run("release");
    game->frames(2);
    EXPECT_THAT(titles(), ElementsAre("兑换码活动", "每日任务上线", "开服公告"));
    for (const auto& row : rows("listview_1")) {
        EXPECT_EQ(picture(row), "res/icons/mail/mail2.png");
        EXPECT_FALSE(shownIn(row, "new_panel"));
    }
    // The 3 is still the number of unread mails, although the three rows now shown are notices and
    // none of them is unread.
    EXPECT_EQ(counter(), "3") << "switching tabs does not set the counter";
    openRow("开服公告");
    EXPECT_EQ(textIn(popupWith("the_mailbox_close"), "send_time"), "2026年01月01日 08:00");
    settle();
    EXPECT_EQ(count("doCommonEmail"), 0u);
}

TEST_F(MailboxTest, ThePopupsShowTheSendTimeAsSentAndPlaceThePremiumGroupWhereGoldIsMissing) {
    // Case one has no currency and gets the default form, case two has premium currency alone, and
    // case three has gold alone with a time that cannot be cut, so just the date and time signs
    // remain around empty parts.
    struct Case {
        Json entry;
        std::string time;
        bool goldShown, moneyShown;
    } cases[] = {
        {{{"id", 41}, {"status", 0}, {"sendtime", "2026-11-21 10:05:33"}, {"title", "a"}, {"gold", 0}, {"money", 0}},
         "2026年11月21日 10:05", false, false},
        {{{"id", 42}, {"status", 0}, {"sendtime", "2026-3-7 9:5:00"}, {"title", "b"}, {"gold", 0}, {"money", 9}},
         "2026年3月7日 9:5", false, true},
        {{{"id", 43}, {"status", 0}, {"sendtime", "soon"}, {"title", "c"}, {"gold", 7}, {"money", 0}}, "年月日 :",
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The store is filled before the scene opens because the rows are made from it at that
        // moment; a refill under an open mailbox does not rebuild them.
        g_managermail->initData(Json{{"emailInfo", {c.entry}}});
        open(g_enum_scene_id::EMAIL_SCENE);
        openRow(c.entry["title"]);
        const bool goods = c.goldShown || c.moneyShown;
        engine::NodePtr popup = popupWith(goods ? "lingqu" : "the_mailbox_close");
        ASSERT_TRUE(popup);
        EXPECT_EQ(textIn(popup, "send_time"), c.time);
        if (!goods) continue;
        EXPECT_EQ(shownIn(popup, "jinbi"), c.goldShown);
        EXPECT_EQ(shownIn(popup, "yuanbao"), c.moneyShown);
        // With gold 0 and money 9 the gold group is hidden and the premium group moves to its
        // place, so both nodes report the same position. Without the move a gap would be left
        // where the gold stands.
        if (c.moneyShown) {
            EXPECT_EQ(in(popup, "yuanbao")->getPosition(), in(popup, "jinbi")->getPosition());
        }
    }
}

TEST_F(MailboxTest, AClaimAnsweredAfterThePlayerLeftGrantsOnceAndTouchesNothingOfTheMailbox) {
    open(g_enum_scene_id::EMAIL_SCENE);
    const long long gold0 = gold();
    // The server holds back the answer to one claim. That leaves time to change scenes between the
    // tap and the grant.
    game->server().scriptFault("doEmailAnnex", devserver::Fault::hold(), 1);
    openRow("新人见面礼");
    run("tap lingqu");
    // Leaving before the request has reached the server would test something else, so the test
    // waits until the claim is known to be held.
    untilHeld("doEmailAnnex");
    open(g_enum_scene_id::DAILYTASK_SCENE);
    game->frames(5);
    ASSERT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
    game->server().releaseHeld("doEmailAnnex");
    untilAnswered();
    game->frames(5);
    // The grant must not depend on the popup or the row still being there: the gold rises by 1000
    // once, the mail leaves the store, and the scene the player went to shows no toast.
    EXPECT_EQ(gold(), gold0 + 1000);
    EXPECT_EQ(g_managermail->getMailList().size(), 2u) << "the claimed mail has left the store";
    EXPECT_EQ(sceneId(), g_enum_scene_id::DAILYTASK_SCENE);
    EXPECT_THAT(toasts(), ::testing::IsEmpty());
}

TEST_F(MailboxTest, ARefillWhileTheMailboxIsShownLeavesItsRowsOnTheirOwnRecords) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The refill puts new records for the same three mails into the store while the rows still
    // point to the old ones.
    heartbeat();
    ASSERT_EQ(g_managermail->getMailList().size(), 3u);
    EXPECT_THAT(titles(), ElementsAre("新人见面礼", "开服庆典", "主公须知")) << "no rebuild";
    // The claim acts on the row's own record: the row goes, the refilled store keeps its copy until the next refill.
    openRow("新人见面礼");
    run("tap lingqu");
    untilAnswered();
    game->frames(10);
    EXPECT_THAT(titles(), ElementsAre("开服庆典", "主公须知"));
    // The store removes a record by identity, and the row's old record is no longer in its list.
    // That is why three mails remain here although the row has gone, until the server's next list
    // settles it.
    EXPECT_EQ(g_managermail->getMailList().size(), 3u);
    heartbeat();
    EXPECT_EQ(g_managermail->getMailList().size(), 2u) << "the next refill settles the list";
}

TEST_F(MailboxTest, AReadReportAnsweredAfterThePlayerLeftIsKeptByTheServer) {
    open(g_enum_scene_id::EMAIL_SCENE);
    // The read report is held in the same way as the claim above, so its answer arrives when the
    // mailbox no longer exists.
    game->server().scriptFault("doCommonEmail", devserver::Fault::hold(), 1);
    openRow("主公须知");
    untilHeld("doCommonEmail");
    open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    game->frames(3);
    game->server().releaseHeld("doCommonEmail");
    untilAnswered();
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::ACHIEVEMENT_SCENE);
    // The server's record is asked, since a late answer leaves nothing on screen to look at. The
    // mail must have status 1 there.
    const Json player = serverPlayer();
    for (const Json& m : player["mails"])
        if (m["id"] == 3) {
            EXPECT_EQ(m["status"], 1);
        }
}

} // namespace
} // namespace claims_test
