// The cash cow opened from the home page against the local server: what the
// popup offers by the uses left, the run confirmation's sums, one request for a
// double tap, the totals taken from the server, the history rows and the
// critical animation, and a reply that comes after the popup has closed.
#include "HomeFixture.h"
#include "dialog/DialogButton.h"
#include "manager/ManagerMidasTouch.h"
#include "ui/home/MidasTouch.h"

namespace home_test {
namespace {

// Exercises the cash cow popup with the client's counters and the server's account put in step by
// hand. Setup logs in, takes the day's counters from a heartbeat reply and gives both sides 1000
// premium. A test then sets the uses left, opens the popup from a freshly built home page and taps
// its buttons. Tests that buy wait for the answer and compare the client's totals with the
// server's player record. The history test instead hands made-up result rows straight to a popup
// it created, so that the multipliers are known.
class CashCowTest : public HomeTest {
protected:
    std::string playerName() override { return "cow01"; }
    ManagerMidasTouch& cow() { return ManagerMidasTouch::getInstance(); }
    // The day's uses as both sides count them.
    void usesLeft(int left) {
        // The server stores the uses spent and the client the uses left: with a count of 10,
        // usesLeft(1) writes used = 9 here and available = 1 below. Changing only one would leave
        // the two sides counting differently.
        changeAccount([&](Json& p) { p["cashCow"]["used"] = cow().getCount() - left; });
        cow().setAvailable(left);
    }
    engine::NodePtr openCow() {
        openHome();
        tap(center("Button_69_0"));
        game->frames(1);
        return popupWith("hand_of_midas_make");
    }
    static int criticalNodes() {
        int n = 0;
        // Looks exactly two levels below the scene: its layers, then their children. rfind with
        // position 0 can match only at the start, so a name that merely contains "critical_" is
        // not counted.
        for (const auto& layer : engine::Director::getInstance().getRunningScene()->getChildren())
            for (const auto& child : layer->getChildren()) n += child->getName().rfind("critical_", 0) == 0;
        return n;
    }
    void SetUp() override {
        HomeTest::SetUp();
        // Today's counters as the server has them (a heartbeat's section).
        sendHttpJson(g_enum_http_api_id::HEAR_BAAT, nullptr, [](bool ok, const Json& reply) {
            if (ok) ManagerMidasTouch::getInstance().initData(reply);
        });
        // The heartbeat's reply has to be in before a test calls usesLeft, which reads getCount
        // and sets counters of its own.
        settle();
        changeAccount([](Json& p) { p["money"] = 1000; });
        UserData::getInstance().setUserRmb(1000);
    }
};

TEST_F(CashCowTest, WhatThePopupOffersByTheUsesLeft) {
    ASSERT_EQ(cow().getCount(), 10);
    const auto& rows = cow().cashCowTable();
    struct Case {
        const char* name;
        int left;
        bool single, run, none;
    } cases[] = {
        {"every use left", 10, false, true, false},
        {"five left", 5, false, true, false},
        {"one left", 1, true, false, false},
        {"none left", 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usesLeft(c.left);
        engine::NodePtr popup = openCow();
        ASSERT_TRUE(popup);
        EXPECT_EQ(shownIn(popup, "hand_of_midas_make"), c.single);
        EXPECT_EQ(shownIn(popup, "ceng_anniu"), c.run);
        EXPECT_EQ(shownIn(popup, "Panel_19"), c.none);
        EXPECT_EQ(shownIn(popup, "Panel_17"), !c.none);
        auto count = std::dynamic_pointer_cast<engine::ui::Text>(in(popup, "number"));
        EXPECT_EQ(count->getString(), std::to_string(c.left));
        EXPECT_EQ(count->getTextColor().g == 0, c.none) << "red when none is left";
        if (!c.none) {
            // The row of the next use is indexed by the uses already spent: with 5 left it is
            // rows[10 - 5], the sixth row. This holds only for a count of 10, hence the assertion
            // at the top.
            const CashCowRow& next = rows[size_t(10 - c.left)];
            EXPECT_EQ(textIn(popup, "REWARD_TYPE_5_number"), std::to_string(next.cost_money));
            EXPECT_EQ(textIn(popup, "REWARD_TYPE_2_number"), std::to_string(next.receive_gold));
        }
        // A run is three uses, so with five spent it covers rows 5, 6 and 7, and the confirmation
        // shows the sums of their costs and rewards.
        if (c.left == 5) {
            tap(in(popup, "use_links"));
            game->frames(1);
            engine::NodePtr confirm = popupWith("queding");
            ASSERT_TRUE(confirm);
            EXPECT_EQ(textIn(confirm, "Label_3"), "3");
            EXPECT_EQ(textIn(confirm, "number"), std::to_string(rows[5].cost_money + rows[6].cost_money + rows[7].cost_money));
            EXPECT_EQ(textIn(confirm, "number_1"),
                      std::to_string(rows[5].receive_gold + rows[6].receive_gold + rows[7].receive_gold));
        }
    }
}

TEST_F(CashCowTest, ADoubleTapBuysOneUseAndTheTotalsAreTheServers) {
    usesLeft(1);
    engine::NodePtr popup = openCow();
    // Holding the reply keeps the first tap's request unanswered while the second tap lands. With
    // a quick answer the second tap could meet a popup that has already changed to none left.
    game->server().scriptFault("cashCow", devserver::Fault::hold(), 1);
    tap(in(popup, "hand_of_midas_make"));
    tap(in(popup, "hand_of_midas_make"));
    untilHeld("cashCow");
    game->server().releaseHeld("cashCow");
    untilAnswered();
    EXPECT_EQ(requestsOf("cashCow"), 1);
    const Json player = serverPlayer();
    // The expected totals are read from the server's record rather than worked out from the table,
    // since a use's reward can carry a multiplier.
    EXPECT_EQ(gold(), player["gold"].get<long long>());
    EXPECT_EQ(rmb(), player["money"].get<long long>());
    EXPECT_EQ(cow().getAvailable(), 0);
    EXPECT_TRUE(shownIn(popup, "Panel_19"));
    EXPECT_TRUE(shownIn(popup, "xinxikuang_0"));
}

TEST_F(CashCowTest, ARunThroughItsConfirmation) {
    usesLeft(10);
    engine::NodePtr popup = openCow();
    tap(in(popup, "use_links"));
    game->frames(1);
    // "queding" serves twice: it identifies the confirmation among the popups and names the button
    // to press in it.
    tap(in(popupWith("queding"), "queding"));
    untilAnswered();
    game->frames(2);
    EXPECT_EQ(requestsOf("cashCow"), 1);
    // The run spends three uses, 10 - 3 = 7, although only one request was sent.
    EXPECT_EQ(cow().getAvailable(), 7);
    EXPECT_EQ(gold(), serverPlayer()["gold"].get<long long>());
    EXPECT_EQ(rmb(), serverPlayer()["money"].get<long long>());
    EXPECT_EQ(rows("xinxileibiao").size(), 3u);
    EXPECT_EQ(criticalNodes(), 0) << "a run shows rows only";
}

TEST_F(CashCowTest, HistoryRowsAndTheCriticalOfOneUse) {
    openHome();
    auto popup = MidasTouch::create();
    page()->pushFunctionLayer(popup->showInfo(page()));
    const Json single = Json::array({{{"multiple", 2}, {"costMoney", 10}, {"receiveGold", 2000}}});
    // An array of one entry counts as a single use, which gets the critical animation as well as
    // its row.
    popup->updateInfo(&single);
    game->frames(1);
    auto list = rows("xinxileibiao");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(shownIn(list[0], "baoji"));
    EXPECT_EQ(textIn(list[0], "baoji_number"), "2");
    EXPECT_EQ(textIn(list[0], "number_1"), "2000");
    EXPECT_EQ(criticalNodes(), 2);
    game->runFor(1.5);
    EXPECT_EQ(criticalNodes(), 0) << "the animation leaves after its 1.2 s";

    // Three entries make a run. The multipliers 1, 3 and absent check that only a value above one
    // marks its row as critical.
    const Json run = Json::array({{{"multiple", 1}, {"costMoney", 10}, {"receiveGold", 1100}},
                                  {{"multiple", 3}, {"costMoney", 20}, {"receiveGold", 3600}},
                                  {{"costMoney", 20}, {"receiveGold", 1300}}});
    popup->updateInfo(&run);
    game->frames(1);
    list = rows("xinxileibiao");
    // One row from the single use plus three from the run makes four. The older row keeps index 0,
    // so the run's rows are at 1 to 3.
    ASSERT_EQ(list.size(), 4u) << "rows accumulate while the popup is open";
    EXPECT_FALSE(shownIn(list[1], "baoji"));
    EXPECT_TRUE(shownIn(list[2], "baoji"));
    EXPECT_FALSE(shownIn(list[3], "baoji")) << "no multiplier is none";
    EXPECT_EQ(criticalNodes(), 0);
}

TEST_F(CashCowTest, AReplyAfterThePopupClosedKeepsTheCounters) {
    usesLeft(1);
    engine::NodePtr popup = openCow();
    game->server().scriptFault("cashCow", devserver::Fault::hold(), 1);
    tap(in(popup, "hand_of_midas_make"));
    untilHeld("cashCow");
    // The popup closes while its request is still held, so the reply must update the counters and
    // gold with no popup to show them.
    tap(in(popup, "close"));
    game->frames(2);
    EXPECT_FALSE(popupWith("hand_of_midas_make"));
    game->server().releaseHeld("cashCow");
    untilAnswered();
    EXPECT_EQ(cow().getAvailable(), 0);
    EXPECT_EQ(gold(), serverPlayer()["gold"].get<long long>());
}

TEST_F(CashCowTest, PremiumShortAsksForARechargeWithoutARequest) {
    usesLeft(10);
    // Only the client's premium drops to 5; the server's stays at 1000. The shortage is therefore
    // found on the client, before anything is sent.
    UserData::getInstance().setUserRmb(5);
    engine::NodePtr popup = openCow();
    tap(in(popup, "hand_of_midas_make_2"));
    game->frames(1);
    ASSERT_TRUE(g_dialogbutton->getWidget());
    EXPECT_EQ(textIn(g_dialogbutton->getWidget(), "gold_shortage"), "元宝不足,请充值");
    EXPECT_EQ(requestsOf("cashCow"), 0);
}

} // namespace
} // namespace home_test
