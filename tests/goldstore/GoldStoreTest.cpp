// The gold store hosted on the running scene of a logged-in player: the panel
// drawn from replies (grid, scroll size, sold covers, red prices, restock day
// word and paid-restock price), the taps that refuse before any popup, the
// automatic restock and its wait after useless answers, and purchases and paid
// restocks against the local server, with the stores they change.
#include <atomic>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "claims/ClaimsFixture.h"
#include "base/BaseTask.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/ui/ScrollView.h"
#include "ui/BottomMenu.h"
#include "ui/mall/GoldStore.h"

namespace goldstore_test {
namespace {

using claims_test::ClaimsTest;
using engine::Json;

constexpr int kScroll = 30220;    // a scroll a new player does not hold
constexpr int kSmallExp = 60001;  // a supply a new player holds

// The isBuy member is written just for a bought offer, so the other offers exercise a reply that
// lacks it. In the purchases below, money type 2 is charged to gold and 1 to premium currency.
Json offer(int id, long long nums, long long price, int moneyType, bool bought = false) {
    Json o{{"prop_id", id}, {"nums", nums}, {"price", price}, {"money_type", moneyType}};
    if (bought) o["isBuy"] = 1;
    return o;
}

// A reply of n cheap gold offers of distinct goods, restocking in an hour.
Json listOf(size_t n, int refreshNums = 0, int isToday = 1) {
    // The twelve ids are distinct, and n up to 12 therefore gives a list without repeats. A
    // thirteenth offer would wrap round to 20111 again, which would break a caller that counts on
    // distinct goods.
    static const int ids[] = {20111, 20112, 20113, 20114, 20120, 20130, 30211, 30212, 40211, 40212, 50101, 60001};
    Json offers = Json::array();
    for (size_t k = 0; k < n; ++k) offers.push_back(offer(ids[k % 12], 1, 100, 2));
    // The restock is an hour off by default, so the automatic one stays out of the short tests.
    // Those that want it overwrite leftTime with 0 or 5.
    return Json{{"props",
                 {{"refreshNums", refreshNums},
                  {"updateTime", {{"leftTime", 3600}, {"arrivalTime", "21:00"}, {"isToday", isToday}}},
                  {"GoldProp", offers}}}};
}

// Drives the panel in two ways: show() feeds it a hand-made reply, with no request behind it, and
// open() asks the local server for the list. The static helpers read the result back from the
// widget tree by node name or tag, so renaming a node in the layout breaks them.
class GoldStoreTest : public ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("gold01");
        DialogTip::shownTexts();
    }

    // The panel built from a reply and shown on the running scene as the mall shows it.
    std::shared_ptr<GoldStore> show(const Json& reply) {
        auto store = GoldStore::create();
        engine::NodePtr layer = store->initUI(reply);
        // purchasePopup() finds the store's layer by this name, so both ways of showing the panel
        // have to set it.
        layer->setName("goldshop");
        game_scene()->addChild(layer, 100);
        game->frames(1);
        return store;
    }
    // The store as the mall opens it: the current list asked for first.
    std::shared_ptr<GoldStore> open() {
        // The reply callback fills this local by reference, so the request must be settled before
        // the function returns. A failed ASSERT inside the lambda leaves just the lambda, so the
        // store stays null after a refusal and callers have to check for it.
        std::shared_ptr<GoldStore> store;
        sendHttpJson(g_enum_http_api_id::GOLDSTORE, nullptr, [&](bool ok, const Json& reply) {
            ASSERT_TRUE(ok);
            store = GoldStore::create();
            engine::NodePtr layer = store->initUI(reply);
            layer->setName("goldshop");
            game_scene()->addChild(layer, 100);
        });
        settle();
        game->frames(1);
        return store;
    }
    static std::shared_ptr<engine::ui::ScrollView> view(const GoldStore& store) {
        return std::dynamic_pointer_cast<engine::ui::ScrollView>(in(store.getRootWidget(), "leibiaoceng"));
    }
    // Cells are tagged by their place in the list, counted from 1: offers[0] is cell 1. A missing
    // view or cell comes back as null.
    static engine::ui::WidgetPtr cell(const GoldStore& store, int k) {
        auto v = view(store);
        return v ? std::dynamic_pointer_cast<engine::ui::Widget>(v->getInnerContainer()->getChildByTag(k)) : nullptr;
    }
    static engine::Color4B priceColour(const GoldStore& store, int k) {
        // A missing cell or price text gives a default colour rather than a crash, so callers
        // first assert that the cell exists.
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(in(cell(store, k), "x_number_1"));
        return t ? t->getTextColor() : engine::Color4B{};
    }
    // A cell without the cover node counts as unsold, just like one whose cover is hidden.
    static bool sold(const GoldStore& store, int k) {
        auto cover = in(cell(store, k), "gold_system_small_gai");
        return cover && cover->isVisible();
    }
    // Counts over the server's whole record of received requests, so the figure adds up over a
    // test and includes the request open() makes.
    int requestsOf(const std::string& word) {
        int n = 0;
        for (const auto& r : game->server().receivedRequests()) n += r.word == word;
        return n;
    }
    // Later matches overwrite earlier ones, which leaves the newest body. The result is a null
    // Json if no such request came.
    Json lastBodyOf(const std::string& word) {
        Json body;
        for (const auto& r : game->server().receivedRequests())
            if (r.word == word) body = r.data;
        return body;
    }
    // The purchase popup standing on the store's layer.
    static engine::NodePtr purchasePopup() {
        engine::NodePtr shop = game_scene() ? game_scene()->getChildByName("goldshop") : nullptr;
        if (!shop) return nullptr;
        // The popup is recognised by its type among the direct children of the store's layer. Null
        // means that there is no store layer or that nothing is popped up on it.
        for (const auto& child : shop->getChildren())
            if (std::dynamic_pointer_cast<GoldStoreLayer>(child)) return child;
        return nullptr;
    }
    static bool hasToast(const std::string& text) {
        for (const auto& t : DialogTip::shownTexts())
            if (t == text) return true;
        return false;
    }
};

// Two offers share a row of 130, and the inner height is the rows plus 5, but at least 525. Nine
// offers make 5 rows, 5 * 130 + 5 = 655; three make 2 rows, 265, which is raised to 525. Bouncing
// is on only for the lists taller than 525.
TEST_F(GoldStoreTest, TheGridAndItsScrollSizeFollowTheNumberOfOffers) {
    struct Case {
        size_t offers;
        float innerHeight;
        bool bounce;
    } cases[] = {{8, 525, false}, {9, 655, true}, {12, 785, true}, {3, 525, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offers) + " offers");
        auto store = show(listOf(c.offers));
        auto v = view(*store);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->getInnerContainerSize().height, c.innerHeight);
        EXPECT_EQ(v->getInnerContainerSize().width, 720);
        EXPECT_EQ(v->isBounceEnabled(), c.bounce);
        for (int k = 1; k <= int(c.offers); ++k) {
            auto w = cell(*store, k);
            ASSERT_TRUE(w) << "cell " << k;
            // Odd cells stand in the left column at x 10, even ones at 360. The row is (k + 1) / 2
            // in whole numbers, so cell 9 of nine is in row 5 and its y is 655 - 650 = 5.
            EXPECT_EQ(w->getPositionX(), 10 + float((k - 1) % 2) * 350) << "cell " << k;
            EXPECT_EQ(w->getPositionY(), c.innerHeight - float((k + 1) / 2) * 130) << "cell " << k;
        }
        EXPECT_FALSE(cell(*store, int(c.offers) + 1));
        // Each round takes its layer away, or the next would add a second one of the same name to
        // the scene.
        store->getLayer()->removeFromParent();
    }
}

// The price shown is for the next paid restock, so it comes from row refreshNums + 1, held at row
// 100: 0 gives row 1, 99 gives row 100, and 150 stays at row 100. For the day word any isToday
// other than 0 means today, as the 7 shows.
TEST_F(GoldStoreTest, RestockPriceDayWordAndTheReplysTexts) {
    struct Case {
        int refreshNums, isToday;
        int priceRow;
        const char* day;
    } cases[] = {{0, 1, 1, "今日"}, {99, 0, 100, "明日"}, {150, 7, 100, "今日"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshNums);
        auto store = show(listOf(8, c.refreshNums, c.isToday));
        EXPECT_EQ(store->getRefreshCount(), c.refreshNums);
        // A row absent from the price table compares as -1, which cannot be mistaken for a free
        // restock.
        EXPECT_EQ(store->getRefreshCost(), g_manageruserdata->getRefreshCost(c.priceRow).value_or(-1));
        EXPECT_EQ(textIn(store->getRootWidget(), "jinri"), c.day);
        EXPECT_EQ(textIn(store->getRootWidget(), "number"), "21:00");
        store->getLayer()->removeFromParent();
    }
}

// The purse is set to the exact price of offers 1 and 3 and one short of offers 2 and 4. A price
// equal to what the player holds is not red: 500 against 500 is plain, 501 is red. The fifth offer
// is affordable, so only its bought mark can cover it.
TEST_F(GoldStoreTest, SoldCoversRedPricesAndTheCellTexts) {
    UserData::getInstance().setUserGold(500);
    UserData::getInstance().setUserRmb(50);
    // An empty list gives the envelope with its restock times, into which the offers under test
    // are put.
    Json reply = listOf(0);
    reply["props"]["GoldProp"] = Json::array({offer(kScroll, 1, 500, 2), offer(20112, 2, 501, 2),
                                              offer(40211, 5, 50, 1), offer(40212, 5, 51, 1),
                                              offer(60002, 3, 10, 2, true)});
    auto store = show(reply);
    const engine::Color4B red{255, 0, 0, 255};
    struct Case {
        int k;
        bool red, sold;
    } cases[] = {{1, false, false}, {2, true, false}, {3, false, false}, {4, true, false}, {5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        auto w = cell(*store, c.k);
        ASSERT_TRUE(w);
        EXPECT_EQ(priceColour(*store, c.k) == red, c.red);
        EXPECT_EQ(sold(*store, c.k), c.sold);
        // Only sold cells stop taking touches. One with a red price stays tappable, as the tap is
        // what brings up the message about missing money.
        EXPECT_EQ(w->isTouchEnabled(), !c.sold);
    }
    EXPECT_EQ(textIn(cell(*store, 2), "x_number"), "2");
    EXPECT_EQ(textIn(cell(*store, 2), "x_number_1"), "501");
    EXPECT_EQ(textIn(cell(*store, 1), "zhuangbei_name"), ManagerGood::getInstance().getGoodById(kScroll)->getName());
}

// Dropped are an entry that is not an object, an id no good has, a count of 0 and a negative
// price. A price of 0 is kept, so 20114 moves up from index 5 to index 1.
TEST_F(GoldStoreTest, OffersTheStoreCannotSellAreLeftOut) {
    Json reply = listOf(0);
    reply["props"]["GoldProp"] = Json::array({offer(kScroll, 1, 10, 2), Json("nonsense"), offer(999999, 1, 10, 2),
                                              offer(20112, 0, 10, 2), offer(20113, 1, -5, 2), offer(20114, 1, 0, 1)});
    const GoldStoreList list = GoldStoreList::read(reply);
    ASSERT_EQ(list.offers.size(), 2u);
    EXPECT_EQ(list.offers[0].propId, kScroll);
    EXPECT_EQ(list.offers[1].propId, 20114);
    EXPECT_TRUE(list.offers[1].isPremium());
    // A props member of the wrong type reads as an empty list instead of throwing.
    EXPECT_TRUE(GoldStoreList::read(Json{{"props", "x"}}).offers.empty());
}

// The first two offers each cost one more than the player holds, 11 against 10 and 101 against
// 100. The third is affordable but already bought, and for it only the absence of a popup and of a
// request is checked, not the absence of a toast.
TEST_F(GoldStoreTest, TapsThatRefuseBeforeAnyPopup) {
    UserData::getInstance().setUserGold(100);
    UserData::getInstance().setUserRmb(10);
    Json reply = listOf(0);
    reply["props"]["GoldProp"] =
        Json::array({offer(40211, 5, 11, 1), offer(kScroll, 1, 101, 2), offer(20112, 1, 10, 2, true)});
    auto store = show(reply);
    struct Case {
        int k;
        const char* toast;
    } cases[] = {{1, "您当前的元宝不足"}, {2, "您当前的金币不足"}, {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        tapNode(cell(*store, c.k));
        game->frames(2);
        EXPECT_FALSE(purchasePopup());
        if (c.toast) {
            EXPECT_TRUE(hasToast(c.toast));
        }
        // The toast has to be gone before the next round, or it would take the tap meant for the
        // next cell.
        game->runFor(1.2);
    }
    // Counted once after all three taps, this shows that the refusals are made by the client
    // without asking the server.
    EXPECT_EQ(requestsOf("buyGoldStoreProp"), 0);
}

TEST_F(GoldStoreTest, AServerWithNoFutureRestockIsAskedOnlyAsTheWaitAllows) {
    std::atomic<int> asked{0};
    auto noFuture = [&](devserver::RequestContext&) {
        ++asked;
        Json reply = listOf(8);
        // With no time left the restock is due at once, so each such answer would lead straight to
        // the next ask if nothing made the store wait.
        reply["props"]["updateTime"]["leftTime"] = 0;
        return reply;
    };
    game->server().registerWord("showGoldStoreProp", noFuture, true);
    Json first = listOf(8);
    first["props"]["updateTime"]["leftTime"] = 0;
    const double start = engine::clock().wallTime();
    auto store = show(first);
    // The moments of the asks, on the game's clock, over 320 s.
    std::vector<double> at;
    // The game runs in quarter-second steps and every reply is settled before the next step, so an
    // ask is stamped soon after it is made. The limit of 320 s lies between the fifth ask at about
    // 310 s and the sixth at about 630 s.
    while (engine::clock().wallTime() - start < 320) {
        game->runFor(0.25);
        settle();
        while (int(at.size()) < asked) at.push_back(engine::clock().wallTime() - start);
    }
    // Waits of 10, 20, 40, 80, 160 s (whole seconds of the wall clock, so each may come up to one early).
    ASSERT_EQ(at.size(), 5u) << "asked at 10, 30, 70, 150 and 310 s, not once a frame";
    const double waits[] = {10, 20, 40, 80, 160};
    for (size_t i = 0; i < at.size(); ++i) {
        // The first gap runs from the moment the store was shown, the others from the previous
        // ask. The 1.5 s of play covers the second that whole-second times can lose and the
        // polling step.
        const double gap = at[i] - (i ? at[i - 1] : 0);
        EXPECT_GT(gap, waits[i] - 1.5) << "ask " << i + 1;
        EXPECT_LT(gap, waits[i] + 1.5) << "ask " << i + 1;
    }
    // This is the wait after the one now running. The fifth answer started a wait of 320 s, which
    // ends near 630 s, and the stored value has already been doubled for the one to follow.
    EXPECT_EQ(store->getRestockRetryWait(), GoldStore::kRetryMax) << "640 s, held at the longest wait";

    // A good answer brings the wait back to its start and the restock time to the reply's.
    game->server().registerWord(
        "showGoldStoreProp",
        [&](devserver::RequestContext&) {
            // The new handler goes on with the same counter, so the total further down is the five
            // useless answers plus this good one.
            ++asked;
            return listOf(8);
        },
        true);
    // From 320 s this reaches about 635 s, just past the sixth ask at about 630 s. A shorter run
    // would end before the good answer.
    game->runFor(315);
    settle();
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(store->getRestockRetryWait(), GoldStore::kRetryFirst);
    // The reply promises 3600 s, and a few of them have passed since it came, hence the looser
    // bound of 3000.
    EXPECT_GT(store->getRestockTime(), engine::clock().wallSeconds() + 3000);
}

// With 5 s left the first ask falls at about 5 s and the refusal starts a wait of 10 s. At 13 s
// there is still one ask, at 17 s there are two. The next would come 20 s later, within the final
// 30 s, so an unchanged count shows that removing the layer ended the asking.
TEST_F(GoldStoreTest, ARefusedRestockWaitsTooAndTheListStays) {
    game->server().scriptFault("showGoldStoreProp", devserver::Fault::refuse(1001));
    Json first = listOf(9);
    first["props"]["updateTime"]["leftTime"] = 5;
    auto store = show(first);
    game->runFor(6);
    settle();
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 1);
    // A refusal must not empty the panel: the nine offers from before are still there.
    EXPECT_EQ(store->getList().offers.size(), 9u);
    game->runFor(7);
    settle();
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 1) << "the first wait is 10 s";
    game->runFor(4);
    settle();
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 2);
    // Gone with its layer: no more asks.
    store->getLayer()->removeFromParent();
    game->runFor(30);
    settle();
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 2);
}

// Buying through the popup against the local server: the request, the stores on both sides, the sold
// cover with the scroll kept, the SHOPPING task.
TEST_F(GoldStoreTest, BuyingAHeldAndAnUnheldGood) {
    changeAccount([](Json& p) {
        p["gold"] = 100000;
        p["money"] = 1000;
        p["goldStore"] = Json{{"day", -1}};
    });
    // The client's own stores are set to the same figures as the server's account, because the two
    // sides are compared after each purchase.
    UserData::getInstance().setUserGold(100000);
    UserData::getInstance().setUserRmb(1000);
    // The list the server will show: 10 offers, so that the view scrolls.
    Json list = listOf(10)["props"]["GoldProp"];
    // Neither good is among the first ten ids of listOf(), so the list stays free of repeats.
    // Index 0 becomes cell 1 and index 9 becomes cell 10, the cells tapped below.
    list[0] = offer(kScroll, 1, 800, 2);
    list[9] = offer(kSmallExp, 5, 40, 1);
    changeAccount([&](Json& p) {
        // The list is stamped with the server's present time, so that opening the store shows
        // these offers instead of a newly drawn list.
        p["goldStore"] = Json{{"day", 0}, {"list", list}, {"listAt", game->server().clock().now()}, {"draws", 1}};
    });
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->getList().offers.size(), 10u);
    const int heldBefore = held(kSmallExp);
    ASSERT_GT(heldBefore, 0) << "a new player holds small experience pills";
    ASSERT_EQ(held(kScroll), 0);
    // The badge has to be off now, or finding it on at the end would prove nothing about the
    // purchases.
    ASSERT_FALSE(getBottomMenuBadges().dailyTask) << "no daily task is finished before the purchase";

    struct Case {
        int k, good;
        long long nums, price;
        int moneyType;
        int heldAfter;
    } cases[] = {{1, kScroll, 1, 800, 2, 1}, {10, kSmallExp, 5, 40, 1, heldBefore + 5}};
    int bought = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        // Scrolled half way: a purchase keeps the list where it was.
        view(*store)->jumpToPercentVertical(c.k == 10 ? 100 : 20);
        // Taken after the jump and before the tap, to be compared once the purchase has redrawn
        // the list. Cell 10 stands in the bottom row, which is why its round scrolls to the very
        // end.
        const engine::Vec2 scrolled = view(*store)->getInnerContainerPosition();
        const long long goldBefore = gold(), rmbBefore = rmb();
        tapNode(cell(*store, c.k));
        game->frames(2);
        auto popup = purchasePopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(textIn(popup, "zhuangbeimingzi"), ManagerGood::getInstance().getGoodById(c.good)->getName());
        EXPECT_EQ(textIn(popup, "number"), std::to_string(held(c.good)));
        EXPECT_EQ(textIn(popup, "goumai_numer"), std::to_string(c.nums));
        EXPECT_EQ(textIn(popup, "X_number"), std::to_string(c.price));
        game->runFor(0.3);
        tapNode(in(popup, "confirm_the_purchase"));
        settle();
        game->frames(2);
        ++bought;
        const Json body = lastBodyOf("buyGoldStoreProp");
        EXPECT_EQ(body.value("propid", Json()), c.good);
        EXPECT_EQ(body.value("moneyType", Json()), c.moneyType);
        EXPECT_FALSE(purchasePopup());
        EXPECT_TRUE(hasToast("购买成功"));
        EXPECT_EQ(held(c.good), c.heldAfter);
        EXPECT_EQ(serverHeld(serverPlayer(), c.good), c.heldAfter);
        // Only the currency of the offer may fall: the scroll takes 800 gold and no premium, the
        // pills 40 premium and no gold.
        EXPECT_EQ(gold(), goldBefore - (c.moneyType == 2 ? c.price : 0));
        EXPECT_EQ(rmb(), rmbBefore - (c.moneyType == 1 ? c.price : 0));
        EXPECT_EQ(serverPlayer()["gold"], gold());
        EXPECT_EQ(serverPlayer()["money"], rmb());
        EXPECT_TRUE(sold(*store, c.k));
        EXPECT_FALSE(cell(*store, c.k)->isTouchEnabled());
        EXPECT_EQ(view(*store)->getInnerContainerPosition().y, scrolled.y);
        // The toast takes the touches while it stands.
        game->runFor(1.2);
    }
    // One request for each confirmed purchase, so neither the tap on the cell nor the redraw sends
    // another.
    EXPECT_EQ(requestsOf("buyGoldStoreProp"), bought);
    auto task = g_managertask ? g_managertask->getBasetaskByType(g_enum_n_task_type::SHOPPING) : nullptr;
    ASSERT_TRUE(task);
    EXPECT_TRUE(g_managertask->isFinish(task));
    EXPECT_TRUE(getBottomMenuBadges().dailyTask) << "the task tab's badge";
    // The expected progress is 1 although two purchases were made.
    EXPECT_EQ(serverPlayer()["taskProgress"].value(std::to_string(task->getId()), 0), 1) << "the server counted it too";
}

// The requests are sent directly, past the panel, because its own checks would stop most of them
// before the server saw them. Each case is built to meet one refusal: the scroll at 800 is within
// the 1000 gold, so only its currency is wrong, and 20113 at 10 is affordable, so only its bought
// mark counts.
TEST_F(GoldStoreTest, ServerRefusalsOfPurchasesAndRestocks) {
    changeAccount([](Json& p) {
        p["gold"] = 1000;
        p["money"] = 5;
    });
    Json list = Json::array({offer(kScroll, 1, 800, 2), offer(20112, 1, 2000, 2), offer(40211, 5, 40, 1),
                             offer(20113, 1, 10, 2, true)});
    changeAccount([&](Json& p) {
        p["goldStore"] = Json{{"day", 0}, {"list", list}, {"listAt", game->server().clock().now()}, {"draws", 1}};
    });
    struct Case {
        const char* name;
        Json body;
        int code;
    } cases[] = {
        {"a good the list lacks", {{"propid", 30211}, {"moneyType", 2}}, 5218},
        {"the list's good in the other currency", {{"propid", kScroll}, {"moneyType", 1}}, 5218},
        {"bought already", {{"propid", 20113}, {"moneyType", 2}}, 6330},
        {"gold short", {{"propid", 20112}, {"moneyType", 2}}, 4002},
        {"premium short", {{"propid", 40211}, {"moneyType", 1}}, 4001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json got;
        sendHttpJson(g_enum_http_api_id::BUY_GOODS, c.body, [&](bool ok, const Json& reply) {
            EXPECT_FALSE(ok);
            got = reply;
        });
        settle();
        // The code is compared as dumped JSON, so it has to be a number: a string would carry its
        // quotes and differ.
        EXPECT_EQ(got.value("msg", Json()).dump(), std::to_string(c.code));
    }
    Json got;
    // A paid restock is refused with the same code as a purchase short of premium currency, as the
    // 5 held do not cover the first price.
    sendHttpJson(g_enum_http_api_id::GOLDSTORE, Json{{"refresh", 1}}, [&](bool ok, const Json& reply) {
        EXPECT_FALSE(ok);
        got = reply;
    });
    settle();
    EXPECT_EQ(got.value("msg", Json()).dump(), "4001");
    EXPECT_EQ(serverPlayer()["gold"], 1000);
    EXPECT_EQ(serverPlayer()["money"], 5);
    EXPECT_EQ(serverHeld(serverPlayer(), kScroll), 0);
}

// The local server's list: its size and offers, the restock time it announces, a new list once that time has
// passed (the bought marks gone with the old one), and the paid restock's count and price.
TEST_F(GoldStoreTest, TheServersListRestocksAtItsHours) {
    // 08:30 server time (the fixture's clock): the next restock of the table is 09:00, today.
    auto ask = [&](const Json& body) {
        // Sends one list request, waits for it and reads the reply with the panel's own reader. A
        // null body only looks at the list, while refresh 1 pays for a new one.
        Json got;
        sendHttpJson(g_enum_http_api_id::GOLDSTORE, body, [&](bool ok, const Json& reply) {
            EXPECT_TRUE(ok);
            got = reply;
        });
        settle();
        return GoldStoreList::read(got);
    };
    const GoldStoreList first = ask(nullptr);
    // From 08:30 to 09:00 is 30 minutes, 1800 s.
    EXPECT_EQ(first.leftTime, 1800);
    EXPECT_EQ(first.arrivalTime, "09:00");
    EXPECT_TRUE(first.isToday);
    EXPECT_EQ(first.refreshNums, 0);
    auto checkOffers = [](const GoldStoreList& list) {
        EXPECT_GE(list.offers.size(), 8u);
        EXPECT_LE(list.offers.size(), 12u);
        std::set<std::pair<int, bool>> pairs;
        for (const GoldStoreOffer& o : list.offers) {
            // The pair is the good and its currency, so one good may be offered once for gold and
            // once for premium, but not twice for the same.
            EXPECT_TRUE(pairs.insert({o.propId, o.isPremium()}).second) << "good " << o.propId << " twice";
            // This holds for a freshly drawn list alone, so checkOffers is not used on the list
            // after the purchase.
            EXPECT_FALSE(o.bought);
        }
    };
    checkOffers(first);
    EXPECT_EQ(ask(nullptr).offers.size(), first.offers.size()) << "the same list until the restock";

    changeAccount([](Json& p) {
        p["gold"] = 1000000;
        p["money"] = 100000;
    });
    const GoldStoreOffer& o = first.offers[0];
    sendHttpJson(g_enum_http_api_id::BUY_GOODS, Json{{"propid", o.propId}, {"moneyType", o.moneyType}},
                 [](bool ok, const Json&) { EXPECT_TRUE(ok); });
    settle();
    EXPECT_TRUE(ask(nullptr).offers[0].bought);

    // Moves the clock to exactly 09:00, which checks that the restock is due at its hour and not
    // only after it.
    game->server().clock().advance(1800);
    const Json drawnBefore = serverPlayer()["goldStore"]["draws"];
    const GoldStoreList restocked = ask(nullptr);
    // The draw count tells a new list from the old one even if both happen to have the same size.
    // It must rise by exactly one.
    EXPECT_EQ(serverPlayer()["goldStore"]["draws"], drawnBefore.get<long long>() + 1);
    EXPECT_EQ(restocked.arrivalTime, "12:00");
    EXPECT_EQ(restocked.leftTime, 3 * 3600);
    checkOffers(restocked);

    // Paid restocks: today's count rises and each is charged its row's price.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const long long money = serverPlayer()["money"];
        const GoldStoreList paid = ask(Json{{"refresh", 1}});
        EXPECT_EQ(paid.refreshNums, n);
        // The nth paid restock of the day is charged row n, the same row the panel shows
        // beforehand as refreshNums + 1.
        EXPECT_EQ(serverPlayer()["money"], money - g_manageruserdata->getRefreshCost(n).value_or(0));
        checkOffers(paid);
    }
    // The evening's last restock falls on the next day.
    game->server().clock().advance(13 * 3600);
    // 09:00 plus 13 hours is 22:00, past the last restock of the day, so the next is at 09:00
    // tomorrow.
    const GoldStoreList late = ask(nullptr);
    EXPECT_FALSE(late.isToday);
    EXPECT_EQ(late.arrivalTime, "09:00");
}

// The dialog is opened twice: first with the client one short of the price, where OK sends
// nothing, then with enough. The server's account holds 1000 throughout the first part, so the
// refusal there is the client's own.
TEST_F(GoldStoreTest, APaidRestockThroughItsDialog) {
    changeAccount([](Json& p) { p["money"] = 1000; });
    UserData::getInstance().setUserRmb(1000);
    auto store = open();
    ASSERT_TRUE(store);
    const Json before = serverPlayer()["goldStore"]["list"];
    const long long price = store->getRefreshCost();
    ASSERT_GT(price, 0);
    // Short of the price: OK only says so.
    UserData::getInstance().setUserRmb(price - 1);
    tapNode(in(store->getRootWidget(), "refresh_button"));
    game->frames(1);
    ASSERT_TRUE(g_dialogbutton && g_dialogbutton->getWidget());
    tapNode(in(g_dialogbutton->getWidget(), "sure_button"));
    game->frames(2);
    EXPECT_TRUE(hasToast("您当前的元宝不足"));
    // The opening and a paid restock use the same request word, so a count still at 1 means that
    // no restock was sent.
    EXPECT_EQ(requestsOf("showGoldStoreProp"), 1) << "only the store's opening";
    game->runFor(1.2);

    UserData::getInstance().setUserRmb(1000);
    tapNode(in(store->getRootWidget(), "refresh_button"));
    game->frames(1);
    auto dialog = g_dialogbutton ? g_dialogbutton->getWidget() : nullptr;
    ASSERT_TRUE(dialog);
    // The count in the text is of restocks already made, so it says 0 while the price is that of
    // the first.
    const std::string text = "显示一批新货物需要消耗" + std::to_string(price) + "元宝,是否继续?(今日已刷新0次)";
    EXPECT_EQ(textIn(dialog, "gold_shortage"), text);
    tapNode(in(dialog, "sure_button"));
    settle();
    game->frames(2);
    EXPECT_EQ(lastBodyOf("showGoldStoreProp").value("refresh", Json()), 1);
    EXPECT_EQ(rmb(), 1000 - price);
    EXPECT_EQ(serverPlayer()["money"], rmb());
    EXPECT_EQ(store->getRefreshCount(), 1);
    // One restock has been paid, so the price on show moves on to row 2.
    EXPECT_EQ(store->getRefreshCost(), g_manageruserdata->getRefreshCost(2).value_or(-1));
    EXPECT_NE(serverPlayer()["goldStore"]["list"], before);
    EXPECT_EQ(store->getList().offers.size(), serverPlayer()["goldStore"]["list"].size());
}

// The server's answer is held back while the store's layer is removed, then released. The purchase
// has been made by then, so the good and the gold must still be booked in the client, while the
// toast and the redraw belong to a panel that is gone.
TEST_F(GoldStoreTest, APurchaseAnsweredAfterTheStoreWentIsKeptButDrawsNothing) {
    changeAccount([](Json& p) { p["gold"] = 100000; });
    UserData::getInstance().setUserGold(100000);
    Json list = Json::array({offer(kScroll, 1, 800, 2), offer(20112, 1, 900, 2)});
    changeAccount([&](Json& p) {
        p["goldStore"] = Json{{"day", 0}, {"list", list}, {"listAt", game->server().clock().now()}, {"draws", 1}};
    });
    auto store = open();
    ASSERT_TRUE(store);
    tapNode(cell(*store, 1));
    game->frames(2);
    auto popup = purchasePopup();
    ASSERT_TRUE(popup);
    // The hold has to be set before the confirm button is pressed, or the answer could come while
    // the store still stands.
    game->server().scriptFault("buyGoldStoreProp", devserver::Fault::hold(), 1);
    game->runFor(0.3);
    tapNode(in(popup, "confirm_the_purchase"));
    // Waits until the server has the request in hand, so that the second press and the removal
    // both fall while it is pending.
    untilHeld("buyGoldStoreProp");
    // A second press while the first waits is refused by the button's guard.
    tapNode(in(popup, "confirm_the_purchase"));
    EXPECT_TRUE(hasToast("正在加载中，请稍后..."));
    EXPECT_EQ(requestsOf("buyGoldStoreProp"), 1);
    store->getLayer()->removeFromParent();
    game->server().releaseHeld("buyGoldStoreProp");
    settle();
    game->frames(2);
    EXPECT_EQ(held(kScroll), 1);
    EXPECT_EQ(gold(), 100000 - 800);
    EXPECT_FALSE(hasToast("购买成功"));
    // The test still owns the store after its layer has gone, so the late reply meets a live
    // object that must know it is no longer shown.
    EXPECT_FALSE(store->isShown());
}

} // namespace
} // namespace goldstore_test
