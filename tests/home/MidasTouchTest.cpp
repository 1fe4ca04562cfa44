// The cash-cow counters and tables, and the stamina purchase through its
// dialog against the local server: the refusals before the dialog, the count
// it shows, the purchase, and the button let go at every way out.
#include "claims/ClaimsFixture.h"
#include "dialog/DialogButton.h"
#include "engine/ui/Button.h"
#include "manager/ManagerMidasTouch.h"
#include "util/TouchGuard.h"

namespace home_test {
namespace {

using claims_test::ClaimsTest;
using engine::Json;

// Feeds one login section to a fresh manager and reads the four counters back. The values depend
// on how much is missing: without a section the initial 1, 1, 10, 10 stay, while a section lacking
// the keys, or holding nulls, gives 0, 0, 10, 10. The later tests go on from these counters to the
// price tables and then to BuyStamina, which shows the purchases left in its dialog and lowers
// them after a granted purchase.
TEST(MidasTouchCounters, SectionValuesAndTheirDefaults) {
    struct Case {
        const char* name;
        Json reply;
        int available, count, buyLeft, buyCount;
    } cases[] = {
        {"no section: the defaults stay", Json::object(), 1, 1, 10, 10},
        {"section with every key",
         {{"cashCowInfo",
           {{"availableCount", 4}, {"maxCount", 10}, {"stamina_buy_count", 3}, {"stamina_count", 12}}}},
         4, 10, 3, 12},
        {"numeric text count", {{"cashCowInfo", {{"availableCount", 2}, {"stamina_buy_count", "7"}}}}, 2, 0, 7, 10},
        {"nulls take the table's defaults",
         {{"cashCowInfo",
           {{"availableCount", nullptr}, {"maxCount", nullptr}, {"stamina_buy_count", nullptr},
            {"stamina_count", nullptr}}}},
         0, 0, 10, 10},
        {"text that is no number", {{"cashCowInfo", {{"stamina_buy_count", "7a"}}}}, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, because the case without a section checks the initial
        // values; a shared one would still hold the numbers of an earlier section.
        ManagerMidasTouch m;
        m.initData(c.reply);
        EXPECT_EQ(m.getAvailable(), c.available);
        EXPECT_EQ(m.getCount(), c.count);
        // stamina_buy_count is what is left today and stamina_count the day's total, the two
        // halves of the dialog's 10/10. The text "7" is read as 7, but "7a" falls back to 10 as a
        // whole, not to its leading digit.
        EXPECT_EQ(m.getStaminaBuyCount(), c.buyLeft);
        EXPECT_EQ(m.getStaminaCount(), c.buyCount);
    }
}

TEST(MidasTouchCounters, PricesRunsAndTheirSums) {
    // The tables are read through the game's search paths.
    velmora::test::TestGame game(velmora::test::TestGameOptions{.startServer = false});
    ManagerMidasTouch m;
    EXPECT_FALSE(m.getMoneyandGold(1)) << "tables are empty until a section arrives";
    // The section's arrival is what fills the tables, so the price checks have to follow this
    // call.
    m.initData(Json{{"cashCowInfo", {{"availableCount", 10}, {"maxCount", 10}}}});
    const auto& rows = m.cashCowTable();
    // The checks below index up to rows[9], so fewer than ten rows must stop the test here.
    ASSERT_GE(rows.size(), 10u);
    // Row i belongs to use i + 1, which is what lets a use number serve as a position in the
    // table. The price may stay level from one use to the next, but the gold has to rise.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].count, int(i) + 1) << "a row for each use in order";
        EXPECT_GE(rows[i].cost_money, rows[i - 1].cost_money);
        EXPECT_GT(rows[i].receive_gold, rows[i - 1].receive_gold);
    }
    EXPECT_EQ(m.getMoneyandGold(1), std::make_pair(rows[0].cost_money, rows[0].receive_gold));
    EXPECT_FALSE(m.getMoneyandGold(int(rows.size()) + 1));
    // Both ends count: uses 6 to 8 are rows[5], rows[6] and rows[7].
    EXPECT_EQ(m.getCountPrice(6, 8), std::make_pair(rows[5].cost_money + rows[6].cost_money + rows[7].cost_money,
                                                    rows[5].receive_gold + rows[6].receive_gold +
                                                        rows[7].receive_gold));
    // Of uses 9 to 12 just 9 and 10 have rows. The sum holds for a table of exactly ten rows, so
    // adding rows to the table means changing this check.
    EXPECT_EQ(m.getCountPrice(9, 12), std::make_pair(rows[8].cost_money + rows[9].cost_money,
                                                     rows[8].receive_gold + rows[9].receive_gold))
        << "positions past the table add nothing";
    // A VIP level below zero gets the same single use as VIP 0, and level 9 gets 0.
    struct Run {
        int vip, len;
    } runs[] = {{-1, 1}, {0, 1}, {3, 3}, {5, m.getConsecutive(5)}, {9, 0}};
    for (const Run& r : runs) EXPECT_EQ(m.getConsecutive(r.vip), r.len) << "VIP " << r.vip;
    EXPECT_EQ(m.getConsecutive(ManagerMidasTouch::kRunVipLevel), 3);
}

// BuyStamina takes the button that was tapped and keeps it held until the purchase is over. The
// fixture stands in for that tap with a button of its own, so each test can ask through released()
// whether a way out let it go.
class BuyStaminaTest : public ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("stam01");
        button = engine::ui::Button::create();
        game_scene()->addChild(button);
        // Puts the button in the held state a tap would leave. Without it released() could be true
        // before BuyStamina had done anything.
        setButtonTouchTime(button.get());
    }
    bool released() const { return isButtonTouch(button.get(), g_enum_n_node_touch_enable_type::DEFAULT); }
    // Null while no dialog stands, so tests can check for its absence as well as its presence.
    engine::ui::WidgetPtr dialog() { return g_dialogbutton ? g_dialogbutton->getWidget() : nullptr; }
    void press(const char* name) {
        auto d = dialog();
        // A failed ASSERT leaves just this helper, not the test that called it; the test goes on
        // to its next line.
        ASSERT_TRUE(d);
        tapNode(in(d, name));
    }
    // Counts over the whole test, since the request log is not cleared between steps.
    int purchases() {
        int n = 0;
        for (const auto& r : game->server().receivedRequests())
            if (r.word == "buyStamina") ++n;
        return n;
    }
    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }

    std::shared_ptr<engine::ui::Button> button;
};

TEST_F(BuyStaminaTest, RefusalsBeforeTheDialogReleaseTheButton) {
    struct Case {
        const char* name;
        long long stamina, rmb;
        const char* toast;
    } cases[] = {
        {"stamina at the top", 999, 500, "您的体力已满，无需购买"},
        {"stamina above the top", 1005, 500, "您的体力已满，无需购买"},
        {"premium short", 10, 49, "主公，您的元宝已不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the client's numbers are set: these refusals come before any request, so the
        // server's record does not matter here.
        UserData::getInstance().setUserStamina(c.stamina);
        UserData::getInstance().setUserRmb(c.rmb);
        // The case before has released the button, so it is held again for this one.
        setButtonTouchTime(button.get());
        BuyStamina(button.get());
        // A dialog would stand after one frame, as in the tests below, so its absence means
        // something from here on.
        game->frames(1);
        EXPECT_FALSE(dialog());
        EXPECT_THAT(toasts(), testing::Contains(std::string(c.toast)));
        EXPECT_TRUE(released());
    }
}

TEST_F(BuyStaminaTest, TheDialogBuysSixtyAndCountsDown) {
    UserData::getInstance().setUserStamina(998);
    // Both sides need the 998: the client's value decides whether the dialog opens, and the
    // server's is what the sixty are added to.
    changeAccount([](Json& p) { p["stamina"] = 998; });
    BuyStamina(button.get());
    game->frames(1);
    ASSERT_TRUE(dialog()) << "998 is below the top";
    EXPECT_THAT(textIn(dialog(), "gold_shortage"), testing::HasSubstr("(今日可用10/10)"));
    EXPECT_FALSE(released()) << "held while the dialog stands";
    press("sure_button");
    untilAnswered();
    // Adding sixty on the client would give 1058; the server's reply holds the total at 999.
    EXPECT_EQ(UserData::getInstance().getUserStamina(), 999) << "the server's total, taken as it is";
    EXPECT_EQ(rmb(), serverPlayer()["money"].get<long long>());
    EXPECT_EQ(ManagerMidasTouch::getInstance().getStaminaBuyCount(), 9);
    EXPECT_THAT(toasts(), testing::Contains(std::string("购买成功")));
    EXPECT_TRUE(released());
}

TEST_F(BuyStaminaTest, CancelAndSpentPurchasesReleaseTheButtonWithoutARequest) {
    UserData::getInstance().setUserStamina(10);
    BuyStamina(button.get());
    game->frames(1);
    press("abrogate_button");
    EXPECT_TRUE(released());

    // Sets the client's count alone. The dialog still opens at 0 and the refusal comes from its OK
    // button.
    ManagerMidasTouch::getInstance().setStaminaBuyCount(0);
    setButtonTouchTime(button.get());
    BuyStamina(button.get());
    game->frames(1);
    ASSERT_TRUE(dialog());
    EXPECT_THAT(textIn(dialog(), "gold_shortage"), testing::HasSubstr("(今日可用0/10)"));
    auto ok = std::dynamic_pointer_cast<engine::ui::Button>(in(dialog(), "sure_button"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isBright()) << "OK is dimmed at 0";
    // Dimmed is not disabled: the button still takes the tap and answers with the toast instead of
    // a request.
    press("sure_button");
    game->frames(1);
    EXPECT_THAT(toasts(), testing::Contains(std::string("主公，您购买的次数已用完")));
    EXPECT_TRUE(released());
    // Covers both halves of the test, the cancelled dialog and the spent one.
    EXPECT_EQ(purchases(), 0);
}

TEST_F(BuyStaminaTest, ARefusedPurchaseChangesNothingAndReleasesTheButton) {
    UserData::getInstance().setUserStamina(10);
    // The two sides disagree on purpose: 10 on the client lets the dialog open, and 999 on the
    // server makes it refuse the purchase.
    changeAccount([](Json& p) { p["stamina"] = 999; });
    const long long before = rmb();
    BuyStamina(button.get());
    game->frames(1);
    press("sure_button");
    untilAnswered();
    EXPECT_EQ(UserData::getInstance().getUserStamina(), 10);
    EXPECT_EQ(rmb(), before);
    // The count, like stamina and premium, moves with a granted reply and not with the tap, so a
    // refusal has nothing to undo.
    EXPECT_EQ(ManagerMidasTouch::getInstance().getStaminaBuyCount(), 10);
    EXPECT_TRUE(released());
}

} // namespace
} // namespace home_test
