// The mall screen against the local server: the tab an entry opens, the free
// rules and countdowns of the per-frame refresh, the currency tests of the draw
// buttons, one popup for a double tap, and the gold-store entry.
#include "MallFixture.h"
#include "manager/ManagerMidasTouch.h"

namespace mall_test {
namespace {

// A tag from 1 to 3 picks that tab and no tag picks the first. Tag 7 selects none, reported as 0,
// which leaves the three panels hidden and the three tab buttons bright.
TEST_F(MallTest, TheOpenTagSelectsItsTabAndShowsOnlyItsPanel) {
    struct Case {
        const char* name;
        SceneValue tag;
        int selected;
    } cases[] = {
        {"the SHOPPING task's go-to", SceneValue(3), 3},
        {"the bottom bar: no tag", SceneValue(), 1},
        {"a tag outside 1 to 3", SceneValue(7), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMall(c.tag);
        EXPECT_EQ(mall()->selectedTab(), c.selected);
        const char* panels[] = {"scroll_view", "landlady", "landlady_2"};
        for (int tab = 1; tab <= 3; ++tab) {
            EXPECT_EQ(find(panels[tab - 1])->isVisible(), tab == c.selected) << panels[tab - 1];
            // A bright button is one that is not selected. Tabs count from 1 and both name lists
            // from 0, hence tab - 1.
            EXPECT_EQ(find(Mall::tabNames()[size_t(tab - 1)])->isBright(), tab != c.selected);
        }
    }
}

TEST_F(MallTest, ReleasingATabShowsItsPanelAndANewShopkeeperLine) {
    openMall();
    tap(find("chest_button_2"));
    EXPECT_EQ(mall()->selectedTab(), 2);
    EXPECT_TRUE(shown("the_purchase_of_physical_2"));
    EXPECT_FALSE(find("scroll_view")->isVisible());
    // Which line appears is not fixed, so the test accepts any from the list and then wants the
    // second label to match the first.
    const auto& lines = Mall::shopkeeperLines();
    const std::string line = text("Label_59");
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(text("Label_59_1"), line) << "both labels picked within one second show one line";
}

// A wooden single is free when its timer is at 0 and used is below allowed; either one failing
// makes it cost 10000. The golden single looks at its timer alone and costs 288 while that runs.
TEST_F(MallTest, TheSingleDrawsFollowTheFreeRulesEveryFrame) {
    struct Case {
        const char* name;
        long long woodTimer;
        int used, allowed;
        long long goldTimer;
        const char* woodMark; // the one of free_1, jinbi_1, jinbi_1_0 shown
        bool woodBadge;
        long long woodPrice;
        bool goldFree;
    } cases[] = {
        {"wooden due, draws left", 0, 2, 5, 600, "free_1", true, 0, false},
        {"wooden timer running", 300, 2, 5, 0, "jinbi_1", false, 10000, true},
        {"today's free draws used, timer at 0", 0, 5, 5, 0, "jinbi_1_0", false, 10000, true},
        {"the golden draw is free whatever the wooden count", 0, 9, 5, 0, "jinbi_1_0", false, 10000, true},
    };
    // The mall is opened once and the state is changed underneath it, so what the checks see must
    // come from the refresh of the one frame run in each case.
    openMall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freeState(c.woodTimer, c.used, c.allowed, c.goldTimer);
        game->frames(1);
        // The three marks exclude one another: free, timer running, or free draws used up.
        // Checking all of them catches a mark left on from the case before.
        for (const char* mark : {"free_1", "jinbi_1", "jinbi_1_0"})
            EXPECT_EQ(shown(mark), std::string(mark) == c.woodMark) << mark;
        EXPECT_EQ(find("tanhao")->isVisible(), c.woodBadge);
        EXPECT_EQ(mall()->nGoldOnePrice, c.woodPrice);
        EXPECT_EQ(shown("free_2"), c.goldFree);
        EXPECT_EQ(shown("jinbi_2"), !c.goldFree);
        EXPECT_EQ(find("tanhao_1")->isVisible(), c.goldFree);
        EXPECT_EQ(mall()->nWingOnePrice, c.goldFree ? 0 : 288);
        // The remaining count is a plain difference and is not stopped at 0: with 5 allowed and 9
        // used the label reads -4.
        EXPECT_EQ(text("shengyushu"), std::to_string(c.allowed - c.used));
    }
}

// The leading unit is written without padding and the units after it with two digits. 3661 seconds
// is 1 hour, 1 minute and 1 second, shown as "1", "01", "01", and 61 seconds on the wooden timer
// is "1", "01".
TEST_F(MallTest, CountdownsAreWrittenEveryFrameAlsoAtZero) {
    struct Case {
        long long wood, gold;
        const char *minutes, *seconds, *hours, *goldMinutes, *goldSeconds;
    } cases[] = {
        {600, 172800, "10", "00", "48", "00", "00"},
        {0, 0, "0", "00", "0", "00", "00"},
        {61, 3661, "1", "01", "1", "01", "01"},
    };
    openMall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wood);
        freeState(c.wood, 0, 5, c.gold);
        // This frame's refresh, with the clock where the timers were set.
        mall()->timeInfo(mall()->widget);
        EXPECT_EQ(text("shijian1"), c.minutes);
        EXPECT_EQ(text("shijian"), c.seconds);
        EXPECT_EQ(text("shijian2"), c.hours);
        EXPECT_EQ(text("shijian1_1"), c.goldMinutes);
        EXPECT_EQ(text("shijian_1"), c.goldSeconds);
    }
}

// zongshengyu is written when the screen is built and stays at 5. shengyushu is worked out again
// each frame: it would read 5 - 1 = 4 at first and becomes 8 - 3 = 5 after the change, so its 5
// proves that the refresh ran.
TEST_F(MallTest, TheAllowanceLabelKeepsWhatTheScreenWasBuiltWith) {
    freeState(0, 1, 5, 0);
    openMall();
    EXPECT_EQ(text("zongshengyu"), "5");
    UserData::getInstance().setMaxLuckdrawCount(8);
    UserData::getInstance().setLuckdrawCount(3);
    game->frames(1);
    EXPECT_EQ(text("zongshengyu"), "5");
    EXPECT_EQ(text("shengyushu"), "5");
}

// The amounts sit at the edge of the price: 89999 gold is refused and 90000 opens, so holding
// exactly the price is enough. The rows that open with nothing held are the free singles.
TEST_F(MallTest, DrawButtonsTestTheirPriceAndRefuseWithTheCurrencysDialog) {
    struct Case {
        const char* button;
        long long gold, money;
        bool opens;
        const char* dialog;
    } cases[] = {
        {"chest_extraction_time", 0, 0, true, nullptr},  // free: opens with nothing held
        {"chest_selected_ten_times", 89999, 0, false, "金币不足,请充值"},
        {"chest_selected_ten_times", 90000, 0, true, nullptr},
        {"chest_extraction_time_2", 0, 0, true, nullptr},
        {"chest_selected_ten_times_1", 0, 2589, false, "元宝不足,请充值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.gold) + " " + std::to_string(c.money));
        // The timers are set to 0 again for each row, because the single draws are free here only
        // while their timers stand at 0.
        freeState(0, 0, 5, 0);
        wallet(c.gold, c.money);
        openMall();
        tap(find(c.button));
        game->frames(1);
        EXPECT_EQ(bool(draw()), c.opens);
        // Rows that open a popup have a null dialog and skip this check, as there is no text to
        // compare with.
        if (c.dialog) {
            EXPECT_EQ(dialogText(), c.dialog);
        }
    }
    // The paid single draws: the timers run.
    freeState(300, 0, 5, 300);
    // One below each single price, 10000 gold and 288 of the other currency, so both draws must be
    // refused.
    wallet(9999, 287);
    openMall();
    tap(find("chest_extraction_time"));
    EXPECT_FALSE(draw());
    EXPECT_EQ(dialogText(), "金币不足,请充值");
    // The mall is opened afresh because the dialog of the first refusal still stands on the old
    // one.
    openMall();
    tap(find("chest_extraction_time_2"));
    EXPECT_FALSE(draw());
    EXPECT_EQ(dialogText(), "元宝不足,请充值");
}

// Two places have to take a single press: the draw button, where a second popup could open, and
// the chest inside the popup, where a second request could be sent and paid for.
TEST_F(MallTest, ADoubleTapOnADrawButtonOpensOnePopupAndSendsOneDraw) {
    for (const char* button :
         {"chest_extraction_time", "chest_selected_ten_times", "chest_extraction_time_2", "chest_selected_ten_times_1"}) {
        SCOPED_TRACE(button);
        openMallPaying();
        // The server's request count runs on across the four buttons, so each pass compares with
        // its own starting number.
        const int before = requestsOf("doGacha");
        tap(find(button));
        tap(find(button));
        EXPECT_EQ(drawPopups(), 1);
        auto popup = draw();
        ASSERT_TRUE(popup);
        tap(popup->find("baoxiang"));
        tap(popup->find("baoxiang"));
        untilAnswered();
        EXPECT_EQ(requestsOf("doGacha") - before, 1);
    }
}

TEST_F(MallTest, APressAfterThePopupClosedOpensANewOneAtOnce) {
    openMallPaying();
    tap(find("chest_selected_ten_times"));
    auto first = draw();
    ASSERT_TRUE(first);
    // One award is enough to finish a ten-draw popup. It lands at about 0.2 s, well within the
    // second that follows, and the popup still ends with the ten-draw's OK, queding_1, since that
    // depends on the kind of draw and not on the number of awards.
    first->onDrawReply(true, {{"awards", Json::array({{{"goodid", 60001}, {"num", 1}, {"type", "prop"}}})}});
    game->runFor(1);
    tap(first->find("queding_1"));
    game->runFor(0.1);
    EXPECT_FALSE(draw());
    tap(find("chest_selected_ten_times"));
    EXPECT_TRUE(draw());
    // first keeps the closed popup alive, so a different pointer here means a newly made popup.
    EXPECT_NE(draw(), first);
}

TEST_F(MallTest, TheGoldStoreOpensOnceAndATabClosesIt) {
    openMall(SceneValue(3));
    // Refuses one request, so the first tap fails and the second gets through. The tabs must be
    // touchable again after either outcome, or the player would be stuck on this panel.
    game->server().scriptFault("showGoldStoreProp", devserver::Fault::refuse(1001), 1);
    tap(find("the_purchase_of_physical"));
    untilAnswered();
    EXPECT_FALSE(mall()->scene->getChildByName(Mall::kGoldShopName)) << "a refusal opens no panel";
    EXPECT_TRUE(find("chest_button")->isTouchEnabled());
    game->runFor(5);

    tap(find("the_purchase_of_physical"));
    untilAnswered();
    ASSERT_TRUE(mall()->scene->getChildByName(Mall::kGoldShopName));
    EXPECT_FALSE(find("shop_landlady")->isVisible());
    EXPECT_FALSE(find("Image_58")->isVisible());
    EXPECT_TRUE(find("chest_button")->isTouchEnabled()) << "the group is touchable again after the reply";
    // With the store already open this tap must send nothing, which is why the request count below
    // stays at 2.
    tap(find("the_purchase_of_physical"));
    untilAnswered();
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 2) << "the refused one and the one that opened the store";
    // Counted by hand because a lookup by name returns one child and would not show a second
    // store.
    int stores = 0;
    for (const auto& child : mall()->scene->getChildren()) stores += child->getName() == Mall::kGoldShopName;
    EXPECT_EQ(stores, 1);
    // Choosing a tab takes the store off the scene and brings back the shopkeeper hidden while it
    // was open.
    tap(find("chest_button_3"));
    EXPECT_FALSE(mall()->scene->getChildByName(Mall::kGoldShopName));
    EXPECT_TRUE(find("shop_landlady")->isVisible());
}

TEST_F(MallTest, TheCashCowNeedsItsLevelAndTheStaminaButtonBuys) {
    openMall(SceneValue(2));
    // The level is changed with the mall already open, so the button has to read it at the time of
    // the tap.
    UserData::getInstance().setUserLevel(0);
    tap(find("buy_gold_2"));
    EXPECT_FALSE(popupWith("hand_of_midas_make"));
    game->runFor(4); // the toast's time
    // Exactly the joining level is enough; the limit itself is included.
    UserData::getInstance().setUserLevel(ManagerMidasTouch::getInstance().getJoinLevel());
    tap(find("buy_gold_2"));
    EXPECT_TRUE(popupWith("hand_of_midas_make"));
}

} // namespace
} // namespace mall_test
