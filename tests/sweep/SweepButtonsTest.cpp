// The two sweep buttons of a card against the local server: their rules in
// order, what an accepted sweep deducts and counts, the paid sweep, a refusal,
// the elite counters, and the decisions on one request at a time and on
// vouchers counted in the inventory.
#include "sweep/SweepFixture.h"

#include "dialog/DialogTip.h"
#include "ui/level/TipSweep.h"

namespace sweep_test {
namespace {

using devserver::Fault;
using Rule = CombatLevel::SweepRule;

// Both rule functions depend on nothing but the facts passed in, so this is a plain TEST with no
// game started. A row holds level, VIP, sweeps left, stamina, cost of one sweep and vouchers,
// followed by the answers of the single and the multi button. The multi button reckons with the
// smaller of ten and the sweeps left: at cost 6, ten need 60 stamina, while the elite row with two
// left needs 12 stamina and two vouchers, so its one voucher leads to CONFIRM.
TEST(SweepRules, EachButtonTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        CombatLevel::SweepFacts f; // level, vip, sweeps left, stamina, cost, vouchers
        Rule single, multi;
    } cases[] = {
        {"level 7: the toast before anything else", {7, 0, 0, 0, 6, 0}, Rule::LEVEL_TOAST, Rule::LEVEL_TOAST},
        {"vip 0, no sweeps left: the multi-sweep's VIP rule comes before its reset", {8, 0, 0, 100, 6, 0},
         Rule::RESET_OFFER, Rule::VIP_NOTICE},
        {"vip 4, no sweeps left", {8, 4, 0, 100, 6, 5}, Rule::RESET_OFFER, Rule::RESET_OFFER},
        {"stamina for one sweep, not for ten", {8, 4, 10, 6, 6, 10}, Rule::SEND, Rule::STAMINA_OFFER},
        {"stamina below one sweep", {8, 4, 10, 5, 6, 10}, Rule::STAMINA_OFFER, Rule::STAMINA_OFFER},
        {"stamina exactly for ten, ten vouchers", {8, 4, 10, 60, 6, 10}, Rule::SEND, Rule::SEND},
        {"nine vouchers for ten", {8, 4, 10, 60, 6, 9}, Rule::SEND, Rule::CONFIRM},
        {"no voucher, vip 1", {8, 1, 10, 60, 6, 0}, Rule::CONFIRM, Rule::VIP_NOTICE},
        {"no voucher, vip 0", {8, 0, 10, 60, 6, 0}, Rule::VIP_NOTICE, Rule::VIP_NOTICE},
        {"elite, two left, one voucher", {8, 4, 2, 12, 6, 1}, Rule::SEND, Rule::CONFIRM},
    };
    // The facts are the same for both buttons, so a row also shows where they part. With VIP 0 and
    // no sweeps left, the single button offers the reset while the multi button stops at its VIP
    // rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CombatLevel::singleSweepRule(c.f), c.single);
        EXPECT_EQ(CombatLevel::multiSweepRule(c.f), c.multi);
    }
}

// The arguments are the number of sweeps and the vouchers held. The price is two ingots for each
// sweep without a voucher: 10 sweeps with 2 vouchers leave 8 missing, hence 16.
TEST(SweepRules, ThePaidSweepNamesTwoIngotsAMissingVoucher) {
    EXPECT_EQ(TipSweep::continueText(1, 0), "扫荡券不足，是否使用2元宝继续扫荡！");
    EXPECT_EQ(TipSweep::continueText(10, 2), "扫荡券不足，是否使用16元宝继续扫荡！");
    EXPECT_EQ(TipSweep::continueText(2, 1), "扫荡券不足，是否使用2元宝继续扫荡！");
}

class SweepButtonsTest : public SweepTest {
protected:
    std::string popupText() const {
        auto w = visibleWidget("sweep_popup_text");
        auto t = dynamic_cast<engine::ui::Text*>(w);
        return t ? t->getString() : "<none>";
    }
    // Looks for the text among the toasts from index `from` onwards. The start is clamped to the
    // list's size, so an index past the end searches an empty range and the iterator stays valid.
    static bool toastShown(const std::string& text, size_t from) {
        const auto shown = toasts();
        return std::find(shown.begin() + std::ptrdiff_t(std::min(from, shown.size())), shown.end(), text) !=
               shown.end();
    }
};

// Runs a press through the real list and compares three sides: what the player sees, what was
// requested, and what is left afterwards. Members left out of an Account keep the fixture's
// defaults, which the expected values rely on: {7} changes the level alone and still ends with 69
// stamina and 3 vouchers.
TEST_F(SweepButtonsTest, TheButtonsOutcomesAndWhatAnAcceptedSweepDeducts) {
    struct Case {
        const char* what;
        Account account;
        int vipLevel;
        bool elite;
        long long battle;
        const char* button;
        // What shows: a toast, the pop-up's text, the dialog's text (part of it); empty: none.
        std::string toast, popup, dialog;
        int sweepsSent; // 0: no request
        long long staminaAfter;
        int vouchersAfter;
    } cases[] = {
        {"single, level 7", {7}, 5, false, 10101, "sweep_button", "您的等级尚未达到8级", "", "", 0, 69, 3},
        {"single, stamina 5", {10, 5}, 5, false, 10101, "sweep_button", "", "", "补充体力", 0, 5, 3},
        {"single with a voucher", {}, 5, false, 10101, "sweep_button", "", "", "", 1, 63, 2},
        {"single without a voucher, vip 1", {10, 69, 0}, 1, false, 10101, "sweep_button", "",
         "扫荡券不足，是否使用2元宝继续扫荡！", "", 0, 69, 0},
        {"single without a voucher, vip 0", {10, 69, 0}, 0, false, 10101, "sweep_button", "",
         "达到VIP1级可以使用元宝进行扫荡", "", 0, 69, 0},
        {"multi, level 7", {7}, 5, false, 10101, "sweep10_button", "您的等级尚未达到8级", "", "", 0, 69, 3},
        {"multi, vip 3", {}, 3, false, 10101, "sweep10_button", "", "VIP等级达到4级解锁该功能", "", 0, 69, 3},
        {"multi, stamina for nine", {10, 59, 10}, 5, false, 10101, "sweep10_button", "", "", "补充体力", 0, 59, 10},
        // Ten sweeps raise level 10 to 12: each level left behind adds its 12 stamina.
        {"multi, ten vouchers", {10, 69, 10}, 5, false, 10101, "sweep10_button", "", "", "", 10, 9 + 24, 0},
        {"multi, three vouchers", {}, 5, false, 10101, "sweep10_button", "",
         "扫荡券不足，是否使用14元宝继续扫荡！", "", 0, 69, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t toastsBefore = 0;
        prepare(c.account);
        // The VIP level is not part of the Account, so it is set separately, after the account is
        // prepared and before the list is opened and a button pressed.
        vip->vip = c.vipLevel;
        openList(c.elite);
        // Counted just before the tap, so that the difference below belongs to this press alone.
        const size_t before = count("doBattleSweep");
        tapCard(c.battle, c.button);
        settle();
        game->frames(3);
        if (!c.toast.empty()) {
            EXPECT_TRUE(toastShown(c.toast, toastsBefore)) << testing::PrintToString(toasts());
        }
        if (!c.popup.empty()) {
            EXPECT_EQ(popupText(), c.popup);
        }
        if (!c.dialog.empty()) {
            EXPECT_NE(textOf("gold_shortage").find(c.dialog), std::string::npos) << textOf("gold_shortage");
        }
        // sweepsSent is the size of the batch, not a number of requests: ten sweeps travel as one
        // request whose sweepType is 10.
        EXPECT_EQ(count("doBattleSweep") - before, c.sweepsSent ? 1u : 0u);
        if (c.sweepsSent) {
            EXPECT_EQ(lastRequest("doBattleSweep")["battleId"], c.battle);
            EXPECT_EQ(lastRequest("doBattleSweep")["sweepType"], c.sweepsSent);
            EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_NORMAL), c.sweepsSent);
            // The single sweep leaves a total of 1 and the later ten-voucher row expects exactly
            // 10, so the tally is emptied between accepted rows.
            tasks->counted.clear();
        }
        // Checked for rows that send nothing too, where the numbers must equal the starting ones.
        // For an accepted single sweep they are 69 - 6 = 63 stamina and 3 - 1 = 2 vouchers.
        EXPECT_EQ(UserData::getInstance().getUserStamina(), c.staminaAfter);
        EXPECT_EQ(heldVouchers(), c.vouchersAfter);
        EXPECT_EQ(cardText(c.battle, "AtlasLabel_63"), std::to_string(c.vouchersAfter));
        // The press's other buttons take touches again.
        EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(screen->cardWidget(cardOf(c.battle)), "play_button")
                        ->isTouchEnabled());
        game->runFor(4);
    }
}

// Vouchers go first and ingots fill the gap: ten sweeps with three vouchers leave seven missing,
// so 14 ingots are taken and 186 of 200 remain. The last row holds exactly the price of 20 and
// must still go through, ending at 0.
TEST_F(SweepButtonsTest, ThePaidSweepTakesTheVouchersHeldAndTwoIngotsForEachMissingOne) {
    struct Case {
        const char* what;
        Account account;
        const char* button;
        long long ingots; // taken
        int sweeps;
    } cases[] = {
        {"one sweep, no voucher", {10, 69, 0, 200}, "sweep_button", 2, 1},
        {"ten sweeps, three vouchers", {10, 69, 3, 200}, "sweep10_button", 14, 10},
        {"ten sweeps, no voucher, exactly the ingots", {10, 69, 0, 20}, "sweep10_button", 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.account);
        openList(false);
        tapCard(10101, c.button);
        game->frames(2);
        ASSERT_TRUE(visibleWidget("sweep_go_ahead"));
        run("tap sweep_go_ahead");
        settle();
        game->frames(3);
        EXPECT_EQ(lastRequest("doBattleSweep")["sweepType"], c.sweeps);
        // Client and server are held to the same figure separately, so a deduction made on one
        // side only, or made twice, shows up.
        EXPECT_EQ(UserData::getInstance().getUserRmb(), c.account.money - c.ingots);
        EXPECT_EQ(serverPlayer()["money"], c.account.money - c.ingots);
        EXPECT_EQ(heldVouchers(), 0);
        // Compared with the server instead of a fixed number, because ten sweeps also raise the
        // level, and the stamina gained with it offsets part of the cost.
        EXPECT_EQ(UserData::getInstance().getUserStamina(), serverPlayer()["stamina"].get<long long>());
        EXPECT_TRUE(resultLayer());
        game->runFor(1); // the confirmation shrinks away
        EXPECT_FALSE(visibleWidget("sweep_go_ahead"));
        game->runFor(4);
    }

    // Too few ingots: the dialog, no request, the confirmation goes.
    prepare({10, 69, 0, 1});
    openList(false);
    tapCard(10101, "sweep_button");
    game->frames(2);
    // Read while the confirmation is already open. Sweeps were sent earlier in this test, so the
    // check is that the count does not move, not that it is zero.
    const size_t before = count("doBattleSweep");
    run("tap sweep_go_ahead");
    game->runFor(1);
    EXPECT_EQ(textOf("gold_shortage"), "元宝不足,请充值");
    EXPECT_EQ(count("doBattleSweep"), before);
    EXPECT_FALSE(visibleWidget("sweep_go_ahead"));
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 1);
}

TEST_F(SweepButtonsTest, ARefusedSweepDeductsNothingAndTheConfirmationStays) {
    prepare({10, 69, 0, 200});
    openList(false);
    const long long gold = UserData::getInstance().getUserGold();
    tapCard(10101, "sweep10_button");
    game->frames(2);
    // The last argument limits the refusal to one request, which is why the second go ahead
    // further down is accepted without clearing anything.
    game->server().scriptFault("doBattleSweep", Fault::refuse(4003), 1);
    run("tap sweep_go_ahead");
    settle();
    game->frames(3);
    EXPECT_EQ(count("doBattleSweep"), 1u);
    EXPECT_EQ(UserData::getInstance().getUserStamina(), 69);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 200);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold);
    EXPECT_EQ(heldVouchers(), 0);
    EXPECT_TRUE(tasks->counted.empty());
    EXPECT_FALSE(resultLayer());
    EXPECT_EQ(cardText(10101, "nsweep"), "10");
    // Still open, both buttons touchable.
    ASSERT_TRUE(visibleWidget("sweep_go_ahead"));
    EXPECT_TRUE(visibleWidget("sweep_go_ahead")->isTouchEnabled());
    EXPECT_TRUE(visibleWidget("sweep_cancel")->isTouchEnabled());
    // And the next go ahead is accepted.
    game->runFor(4);
    run("tap sweep_go_ahead");
    settle();
    game->frames(3);
    EXPECT_EQ(count("doBattleSweep"), 2u);
    // Ten sweeps without vouchers cost 20, so 180 means that only the accepted attempt was paid
    // for; a charge for the refused one as well would leave 160.
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 180);
}

TEST_F(SweepButtonsTest, AnEliteSweepUsesTheDaysChallengesAndCountsBothTasks) {
    Account a{10, 69, 1, 200, 10103, 10104};
    // One challenge is already used today and the card shows two left. The multi button therefore
    // sweeps twice, and the server's sum ends at 3.
    a.eliteChallenges = {{"10104", {{"stage", 101}, {"day", today()}, {"sum", 1}, {"reset", 0}}}};
    a.battleResults = {{"10104", {{"stage", 101}, {"activity", false}, {"star", 3}, {"score", 10}}}};
    prepare(a);
    openList(true);
    EXPECT_EQ(cardText(10104, "nsweep"), "2");
    tapCard(10104, "sweep10_button");
    game->frames(2);
    // Two sweeps against one voucher leave one to pay for, hence two ingots and 198 of 200
    // afterwards.
    ASSERT_EQ(textOf("sweep_popup_text"), "扫荡券不足，是否使用2元宝继续扫荡！");
    run("tap sweep_go_ahead");
    settle();
    game->frames(3);
    // The request carries the reduced batch of 2, although the button is the one for ten sweeps.
    EXPECT_EQ(lastRequest("doBattleSweep")["sweepType"], 2);
    EXPECT_EQ(heldVouchers(), 0);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 198);
    EXPECT_EQ(cardText(10104, "nsweep"), "0");
    EXPECT_EQ(cardText(10104, "num"), "0");
    // The card's own data is checked beside its labels, since the next press has to find no sweeps
    // left.
    EXPECT_EQ(screen->getCards()[cardOf(10104)].nSweepCount, 0);
    // An elite sweep is counted under both task types, so two sweeps give 2 in each total, not 2
    // shared between them.
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_ELITE), 2);
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_NORMAL), 2);
    EXPECT_EQ(serverPlayer()["eliteChallenges"]["10104"]["sum"], 3);
    // No challenge left: the multi-sweep offers the reset.
    game->runFor(4);
    // The result pop-up has to be gone, with the list still the current scene, before the card is
    // tapped again.
    closeResult();
    EXPECT_FALSE(resultLayer());
    EXPECT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    tapCard(10104, "sweep10_button");
    game->frames(2);
    EXPECT_NE(textOf("gold_shortage_big").find("今日次数已用完"), std::string::npos);
}

TEST_F(SweepButtonsTest, WhileASweepIsOutNoButtonOfTheListActs) {
    prepare({});
    openList(false);
    // Holding the reply keeps the sweep out for as long as the taps below take, so the test does
    // not depend on how fast the server answers.
    game->server().scriptFault("doBattleSweep", Fault::hold(), 1);
    tapCard(10101, "sweep_button");
    game->frames(2);
    tapCard(10101, "sweep_button");
    tapCard(10101, "sweep10_button");
    tapCard(10102, "play_button");
    game->frames(2);
    // Confirms that the taps really fell while the request was out; without this the counts below
    // would prove little.
    EXPECT_TRUE(screen->isSweepOut());
    game->server().releaseHeld("doBattleSweep");
    settle();
    game->frames(3);
    EXPECT_EQ(count("doBattleSweep"), 1u);
    EXPECT_EQ(count("getEmployFriend"), 0u);
    // With three vouchers the multi button would normally ask about paying for the missing seven,
    // so the absence of its text shows that the tap was ignored.
    EXPECT_FALSE(visibleWidget("sweep_popup_text"));
    EXPECT_EQ(heldVouchers(), 2);
    EXPECT_EQ(UserData::getInstance().getUserStamina(), 63);
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_NORMAL), 1);
}

TEST_F(SweepButtonsTest, VouchersAreCountedInTheInventoryWhenTheButtonIsPressed) {
    // The list was built while none was held; one arrives afterwards (a sweep's goods, a mail).
    prepare({10, 69, 0});
    openList(false);
    EXPECT_EQ(cardText(10101, "AtlasLabel_63"), "0");
    // The voucher is given to both sides by hand. The client's inventory decides whether the press
    // sends at once or asks for ingots, and the server's copy is the one its sweep uses up.
    game->server().updateAccount(userId(), [](devserver::Account& acc) { acc.player["props"]["9007"] = {{"num", 1}}; });
    g_managergood->addbaseGoodById(CombatLevel::kVoucherId, 1);
    tapCard(10101, "sweep_button");
    settle();
    game->frames(3);
    // Sent with the voucher, no paid confirmation; the inventory's voucher taken.
    EXPECT_EQ(count("doBattleSweep"), 1u);
    EXPECT_FALSE(visibleWidget("sweep_go_ahead"));
    EXPECT_EQ(heldVouchers(), 0);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 200);
    EXPECT_EQ(cardText(10101, "AtlasLabel_63"), "0");
    // The server drops the entry when the last voucher is spent, so the check is for a missing
    // key, not for a count of zero.
    EXPECT_EQ(serverPlayer()["props"].contains("9007"), false);
}

TEST_F(SweepButtonsTest, AReplyAfterTheListWasLeftStillAppliesWhatTheServerTook) {
    prepare({});
    openList(false);
    const long long gold = UserData::getInstance().getUserGold();
    game->server().scriptFault("doBattleSweep", Fault::hold(), 1);
    tapCard(10101, "sweep_button");
    game->frames(2);
    run("open-scene HOME_PAGE_SCENE");
    game->frames(3);
    // Lets go of the test's own hold on the list before the reply is released, so the test does
    // not keep the list alive for it.
    screen.reset();
    game->server().releaseHeld("doBattleSweep");
    settle();
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    const Json p = serverPlayer();
    EXPECT_EQ(UserData::getInstance().getUserStamina(), p["stamina"].get<long long>());
    EXPECT_EQ(UserData::getInstance().getUserGold(), p["gold"].get<long long>());
    // Agreement with the server alone would also hold if neither side had changed; the 70 gold
    // gained shows that the late reply was applied.
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold + 70);
    EXPECT_EQ(heldVouchers(), 2);
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_NORMAL), 1);
}

} // namespace
} // namespace sweep_test
