// The lucky draw: the request each draw kind sends, what an accepted reply does
// to the stores (all at once, whatever becomes of the popup), the reveal's
// timing and its hold on a hero's card, and the buttons that end it.
#include "MallFixture.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "base/BaseTask.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerWeapon.h"

namespace mall_test {
namespace {

// Builds a good's entry for the "awards" list of a draw reply. The hero fields are filled with
// false and 0 so both kinds of award carry the same keys.
Json prop(int id, long long num) {
    return {{"goodid", id}, {"num", num}, {"type", "prop"}, {"is_exsit", false}, {"soul", 0}, {"soul_num", 0}};
}

// Builds a hero's entry for the same list. With owned set, soul is the id of the good granted in
// place of the hero and souls is its amount, while "num" stays 1.
Json hero(int id, bool owned, int soul = 0, long long souls = 0) {
    return {{"goodid", id}, {"num", 1}, {"type", "hero"}, {"is_exsit", owned}, {"soul", soul}, {"soul_num", souls}};
}

// A hero the new player does not own, and one of the three it starts with.
constexpr int kNewHero = 110;

// Bodies are compared whole, so an extra key fails as well as a wrong value. The running guide
// marks single draws, while ten-draws send guide false even with the guide running and carry no
// isFree.
TEST_F(MallTest, EachDrawKindSendsItsBodyWithAndWithoutARunningGuide) {
    struct Case {
        const char* button;
        bool guide;
        Json body;
    } cases[] = {
        {"chest_extraction_time", false, {{"type", "gold_one"}, {"isFree", 0}, {"guide", false}}},
        {"chest_extraction_time", true, {{"type", "gold_one"}, {"isFree", 0}, {"guide", true}}},
        {"chest_selected_ten_times", true, {{"type", "gold_ten"}, {"guide", false}}},
        {"chest_extraction_time_2", true, {{"type", "money_one"}, {"isFree", 0}, {"guide", true}}},
        {"chest_selected_ten_times_1", false, {{"type", "money_ten"}, {"guide", false}}},
        {"chest_selected_ten_times_1", true, {{"type", "money_ten"}, {"guide", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.guide ? " guided" : ""));
        guide().doing = c.guide;
        // Empties the account's draw record on the server, so a case does not start from the draws
        // of the cases before it; the first two both use the free wooden single.
        changeAccount([](Json& p) { p["gacha"] = Json::object(); });
        openMallPaying();
        tap(find(c.button));
        openChest();
        const auto sent = game->server().receivedRequests();
        ASSERT_FALSE(sent.empty());
        Json body = sent.back().data;
        // These keys accompany the draw's own fields in the request and are dropped before the
        // comparison.
        for (const char* key : {"v", "userId", "token"}) body.erase(key);
        EXPECT_EQ(body, c.body);
    }
    // The paid singles send their price.
    guide().doing = false;
    // Running timers make both singles paid. openMall is used here because openMallPaying would
    // set the timers back to 0 and the draw would be free again. The gold left from the last case
    // covers the price, and isFree then carries that price, 10000, where a free draw sends 0.
    freeState(300, 0, 5, 300);
    openMall();
    tap(find("chest_extraction_time"));
    openChest();
    EXPECT_EQ(game->server().receivedRequests().back().data["isFree"], 10000);
}

// Calls applyDrawReply directly, without screen or server, so the timers and the count can be
// changed by that call alone.
TEST_F(MallTest, AFreeDrawRestartsItsTimerAndAPaidOneLeavesTimerAndCount) {
    struct Case {
        const char* name;
        const char* category;
        bool free;
        long long woodTimer, goldTimer;
        int count;
    } cases[] = {
        {"free wooden single", LuckDrawLayer::kWooden, true, 600, 0, 3},
        {"paid wooden single", LuckDrawLayer::kWooden, false, 0, 0, 1},
        {"free golden single", LuckDrawLayer::kGolden, true, 0, 172800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freeState(0, 1, 5, 0);
        // The same gold_one_count of 3 is given in each case, but a free wooden draw is the one
        // that takes it. The used count goes from 1 to 3, not to 2: the server's number replaces
        // the local one instead of adding to it.
        LuckDrawLayer::applyDrawReply({{"gold_one_count", 3}, {"awards", Json::array({prop(60001, 1)})}}, c.category,
                                      1, c.free);
        // A free wooden draw starts 600 seconds and a free golden one 172800 seconds, which is 48
        // hours. No frame runs between the call and the check, so the full time is still on the
        // timer.
        EXPECT_EQ(g_manageruserdata->getLuckDrawStartTime(), c.woodTimer);
        EXPECT_EQ(g_manageruserdata->getWingLuckDrawStartTime(), c.goldTimer);
        EXPECT_EQ(UserData::getInstance().getLuckdrawCount(), c.count);
    }
}

TEST_F(MallTest, TheReplyGrantsGoodsSoulsAndHeroesAndCountsEachAward) {
    // The reference points into the counter now owned by g_managertask, so it holds until that
    // manager is replaced.
    auto& tasks = countTasks();
    const int owned = ManagerWeapon::getInstance().getAllPlayerHeroList(0)->front()->getId();
    const int ownedSoul = ManagerWeapon::getInstance().getBaseWeaponById(owned)->value("soul", 0);
    g_managergood->addbaseGoodById(60002, 990);
    const long long souls = held(ownedSoul);
    UserData::getInstance().setUserGold(500);
    UserData::getInstance().setUserRmb(70);

    // The hero's award entry has no level, so a level of 7 on the added hero can come from this
    // record alone.
    const Json record{{"heroid", kNewHero}, {"level", 7}, {"star", 1}};
    // Six awards go in and four come out. The reply has money but no gold, to show that a currency
    // is overwritten when its key is present and otherwise kept.
    const Json reply{{"money", 40},
                     {"awards", Json::array({prop(60002, 20), hero(owned, true, ownedSoul, 30), hero(kNewHero, false),
                                             prop(60001, 3), prop(99999, 1), Json("junk")})},
                     {"new_heros", Json::array({record})}};
    const auto awards = LuckDrawLayer::applyDrawReply(reply, LuckDrawLayer::kGolden, 10, false);

    EXPECT_EQ(held(60002), 999) << "990 and 20 stop at 999";
    EXPECT_EQ(held(ownedSoul), souls + 30);
    const auto list = ManagerWeapon::getInstance().getAllPlayerHeroList(0);
    // The new hero is named both in awards and in new_heros, yet must stand in the roster once.
    EXPECT_EQ(std::count_if(list->begin(), list->end(), [](const auto& g) { return g->getId() == kNewHero; }), 1);
    auto added = ManagerWeapon::getInstance().getObjectWeaponWidthId(kNewHero);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->getLevelCurrent(), 7) << "the server's record holds";
    EXPECT_EQ(UserData::getInstance().getUserGold(), 500) << "no gold in the reply: it stays";
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 40);
    ASSERT_EQ(awards.size(), 4u) << "an unknown good and a malformed award are left out";
    EXPECT_TRUE(awards[1].owned);
    // An owned hero's award reports the soul amount, 30, instead of the entry's "num" of 1.
    EXPECT_EQ(awards[1].num, 30);
    EXPECT_EQ(awards[1].general->getId(), owned);
    // The task counts the awards that were understood, 4, and not the draw count of 10 passed in.
    EXPECT_EQ(tasks.counted[g_enum_n_finish_task_type::LOTTERY], 4);
}

// The reply says the hero is owned while the local roster has no such hero. The souls are still
// granted, and the general is built so that the reveal has something to show, without entering the
// roster.
TEST_F(MallTest, AnOwnedHeroTheRosterLacksShowsAsTheTablesBuildItAndIsNotAdded) {
    const int soul = ManagerWeapon::getInstance().getBaseWeaponById(kNewHero)->value("soul", 0);
    const int before = held(soul);
    const auto awards = LuckDrawLayer::applyDrawReply({{"awards", Json::array({hero(kNewHero, true, soul, 30)})}},
                                                      LuckDrawLayer::kGolden, 1, false);
    ASSERT_EQ(awards.size(), 1u);
    ASSERT_TRUE(awards[0].general);
    EXPECT_EQ(awards[0].general->getId(), kNewHero);
    EXPECT_FALSE(ManagerWeapon::getInstance().getObjectWeaponWidthId(kNewHero));
    // The count before is floored at 0, so a negative answer for a good not held is taken as none
    // and the result is exactly 30.
    EXPECT_EQ(held(soul), std::max(before, 0) + 30);
}

TEST_F(MallTest, MoreAwardsThanSlotsAreAllGrantedAndTenRevealed) {
    openMallPaying();
    tap(find("chest_selected_ten_times"));
    auto popup = draw();
    ASSERT_TRUE(popup);
    const int before = std::max(held(60005), 0);
    Json awards = Json::array();
    for (int i = 0; i < 10; ++i) awards.push_back(prop(60001, 1));
    awards.push_back(prop(60005, 4));
    // The reply is handed to the waiting popup directly, with no request sent, so the test chooses
    // the awards. The check that follows runs before any time passes in the reveal, which shows
    // that granting does not wait for it.
    popup->onDrawReply(true, {{"awards", awards}});
    EXPECT_EQ(held(60005), before + 4) << "the eleventh award is granted at once";
    game->runFor(4);
    EXPECT_EQ(popup->state(), LuckDrawLayer::State::Done);
    EXPECT_TRUE(popup->find("chest_free_bj")->isVisible());
}

TEST_F(MallTest, ASingleDrawCountsOneATenDrawTenAndARefusalNothing) {
    auto& tasks = countTasks();
    openMallPaying();
    tap(find("chest_extraction_time"));
    openChest();
    EXPECT_EQ(tasks.counted[g_enum_n_finish_task_type::LOTTERY], 1);
    // The finished popup has to go before the next button is pressed, since a second popup does
    // not open over a standing one.
    closeDraw();
    tap(find("chest_selected_ten_times"));
    openChest();
    EXPECT_EQ(tasks.counted[g_enum_n_finish_task_type::LOTTERY], 11);
    closeDraw();

    const long long goldBefore = gold();
    // The refusal applies to one request. The counter stays at 1 + 10 = 11, and goldBefore was
    // read after the paid ten-draw, so any later change of gold would come from the refused one.
    game->server().scriptFault("doGacha", devserver::Fault::refuse(4002), 1);
    tap(find("chest_selected_ten_times"));
    openChest();
    game->runFor(0.1);
    EXPECT_EQ(tasks.counted[g_enum_n_finish_task_type::LOTTERY], 11);
    EXPECT_FALSE(draw()) << "a refusal closes the popup";
    EXPECT_EQ(gold(), goldBefore);
}

// The total follows from the steps: ten flights of 0.2 s make 2 s, and the waits of 1/200 to
// 10/200 s add 55/200 = 0.275 s. Award 1 lands at 0.205 s, award 2 at 0.415 s and award 10 at
// 2.275 s.
TEST_F(MallTest, TenGoodsAreRevealedOneAfterAnotherIn2275Milliseconds) {
    openMallPaying();
    tap(find("chest_selected_ten_times"));
    auto popup = draw();
    ASSERT_TRUE(popup);
    Json awards = Json::array();
    for (int i = 0; i < 10; ++i) awards.push_back(prop(60001, i + 1));
    popup->onDrawReply(true, {{"awards", awards}});
    EXPECT_EQ(popup->state(), LuckDrawLayer::State::Revealing);
    // Award i's name shows when its flight has ended: 0.2 s each after a wait of i / 200 s.
    double t = 0;
    // Takes times measured from the reply and runs the difference to the last one, so calls must
    // go forward in time.
    auto until = [&](double at) {
        game->runFor(at - t);
        t = at;
    };
    until(0.15);
    EXPECT_FALSE(popup->find("daojumingzi_1")->isVisible());
    until(0.26);
    EXPECT_TRUE(popup->find("daojumingzi_1")->isVisible());
    EXPECT_FALSE(popup->find("daojumingzi_2")->isVisible()) << "award 2 waits for award 1's flight";
    until(2.15);
    EXPECT_FALSE(popup->find("chest_free_bj")->isVisible());
    // Time moves in whole frames, so a step may end a little late; about one frame for each of the
    // ten awards is allowed.
    until(2.275 + 10.5 * double(game->frameDelta()));
    EXPECT_TRUE(popup->find("chest_free_bj")->isVisible());
    EXPECT_TRUE(popup->find("daojumingzi_10")->isVisible());
    EXPECT_EQ(popup->state(), LuckDrawLayer::State::Done);
}

TEST_F(MallTest, AHeroHoldsTheChainUntilItsCardIsConfirmed) {
    openMallPaying();
    tap(find("chest_selected_ten_times_1"));
    auto popup = draw();
    ASSERT_TRUE(popup);
    Json awards = Json::array({prop(60001, 1), hero(kNewHero, false)});
    for (int i = 0; i < 8; ++i) awards.push_back(prop(60002, 1));
    popup->onDrawReply(true, {{"awards", awards}, {"new_heros", Json::array({{{"heroid", kNewHero}, {"level", 1}}})}});
    // Six seconds is far beyond the 2.275 s that ten goods need, so the chain is held by the card
    // and not just slow.
    game->runFor(6);
    ASSERT_TRUE(popup->getCard()) << "the hero's card shows at the burst";
    EXPECT_TRUE(popup->getLayer()->getChildByTag(LuckDrawLayer::kLightTag));
    EXPECT_FALSE(popup->find("daojumingzi_2")->isVisible());
    EXPECT_FALSE(popup->find("daojumingzi_3")->isVisible());
    tap(in(popup->getCard(), "sure"));
    // Awards 3 to 10 still need 8 flights and waits of 52/200 s, 1.86 s together, which fits in
    // the three seconds.
    game->runFor(3);
    EXPECT_FALSE(popup->getLayer()->getChildByTag(LuckDrawLayer::kLightTag));
    EXPECT_TRUE(popup->find("daojumingzi_2")->isVisible());
    EXPECT_TRUE(popup->find("chest_free_bj")->isVisible());
}

TEST_F(MallTest, ASingleHeroCardTellsTheGuideAndOkTellsItWithTheMall) {
    guide().doing = true;
    freeState(0, 0, 5, 0);
    changeAccount([](Json& p) { p["gacha"] = Json::object(); });
    openMall();
    tap(find("chest_extraction_time_2"));
    openChest();
    game->runFor(3);
    auto popup = draw();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->getCard()) << "a guided single draw brings a hero";
    EXPECT_EQ(guide().advancedWith(popup->getCard().get()), 1);
    tap(in(popup->getCard(), "sure"));
    game->runFor(2);
    // Read just before the tap, because the guide may already have been told with the mall's scene
    // earlier; the test wants exactly one more.
    const long before = guide().advancedWith(mall()->scene.get());
    tap(popup->find("queding"));
    EXPECT_EQ(guide().advancedWith(mall()->scene.get()), before + 1);
    game->runFor(0.2);
    EXPECT_FALSE(draw());
}

TEST_F(MallTest, LeavingTheMallDuringATenRevealKeepsEveryAward) {
    auto& tasks = countTasks();
    openMallPaying();
    tap(find("chest_selected_ten_times"));
    openChest();
    // At 0.1 s the first award is still in flight, as it lands at 0.205 s, so the mall is left
    // before any award has been revealed.
    game->runFor(0.1);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(2);
    EXPECT_EQ(tasks.counted[g_enum_n_finish_task_type::LOTTERY], 10);
    const Json server = serverPlayer();
    for (const auto& [id, good] : server["props"].items())
        EXPECT_EQ(held(std::stoi(id)), good["num"].get<long long>()) << "good " << id;
    EXPECT_EQ(gold(), server["gold"].get<long long>());
}

TEST_F(MallTest, AReplyAfterTheMallHasGoneIsStillGranted) {
    openMallPaying();
    tap(find("chest_selected_ten_times"));
    game->server().scriptFault("doGacha", devserver::Fault::hold(), 1);
    // Taps the chest directly because openChest would wait for a reply that is being held. The
    // hold is set first, and untilHeld then makes sure the request has reached the server before
    // the mall is left.
    tap(draw()->find("baoxiang"));
    untilHeld("doGacha");
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(2);
    game->server().releaseHeld("doGacha");
    untilAnswered();
    EXPECT_EQ(gold(), serverPlayer()["gold"].get<long long>());
    EXPECT_EQ(gold(), 1'000'000 - 90000);
}

TEST_F(MallTest, DrawingOnceMoreAfterTheDaysLastFreeDrawAsksForGold) {
    freeState(0, 4, 5, 0);
    // The server's day number changes at midnight in UTC+8. A clock of 57600, 16:00 UTC on day 0,
    // gives 86400 / 86400 = 1, already the next day.
    const std::int64_t today = (game->server().clock().now() + 8 * 3600) / 86400;
    // The server's count must agree with the 4 set locally, so that this draw is the fifth and
    // last free one on both sides.
    changeAccount([&](Json& p) { p["gacha"] = {{"day", today}, {"gold_count", 4}}; });
    wallet(0, 0);
    openMall();
    tap(find("chest_extraction_time"));
    openChest();
    EXPECT_EQ(UserData::getInstance().getLuckdrawCount(), 5);
    game->runFor(2);
    auto popup = draw();
    ASSERT_TRUE(popup);
    // Drawing again goes by the popup's own price, which has to be the paid 10000 now that 5 of 5
    // are used. With an empty wallet it ends in the dialog and no new popup.
    tap(popup->find("chouquyici_1"));
    game->frames(2);
    EXPECT_EQ(popup->nGoldOnePrice, 10000);
    EXPECT_EQ(dialogText(), "金币不足,请充值");
    EXPECT_FALSE(draw());
}

TEST_F(MallTest, DrawAgainOpensANewPopupForTheSameChest) {
    openMallPaying();
    tap(find("chest_extraction_time_2"));
    openChest();
    game->runFor(4);
    auto first = draw();
    ASSERT_TRUE(first);
    // A hero's card holds the reveal, so it is confirmed before the button for another draw is
    // used.
    if (first->getCard()) {
        tap(in(first->getCard(), "sure"));
        game->runFor(2);
    }
    tap(first->find("chouquyici_1"));
    auto again = draw();
    ASSERT_TRUE(again);
    // The old popup is still held by first, so the new one cannot merely share its address. It
    // waits for a tap on its chest, and the old one has already left the scene.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->category, LuckDrawLayer::kGolden);
    EXPECT_EQ(again->count, 1);
    EXPECT_EQ(again->state(), LuckDrawLayer::State::Waiting);
    EXPECT_EQ(drawPopups(), 1);
}

} // namespace
} // namespace mall_test
