// The sign-in calendar opened from the home page against the local server: the
// claimable day by the sign-in data, the stamps, one claim however the day is
// tapped, the grant whether or not the calendar still stands, the hero-or-souls
// rule, the details toggles and a hero head's details outside the calendar.
#include "HomeFixture.h"
#include "engine/Sprite.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "ui/home/SignIn.h"
#include "util/PopupHooks.h"

namespace home_test {
namespace {

// Sets the login's copy of the sign-in data, opens the calendar from it and taps days, then reads
// the outcome from labels, stamps, the request log and the server's player. Two fields decide what
// a tap does: countId is the number of days claimed, and bFirst says whether today's claim is
// still open. With bFirst set, day countId + 1 sends the claim; the other days tapped here open
// their details. The data has to be set before openCalendar, and a claim needs untilAnswered
// before its grant is checked.
class SignInTest : public HomeTest {
protected:
    std::string playerName() override { return "sign01"; }
    // A reference to the manager's own data, so what a test writes here is what the calendar is
    // built from.
    SignInData& data() { return g_manageruserdata->getSigninData(); }
    // The calendar opened by the home page's button.
    engine::NodePtr openCalendar() {
        openHome();
        tap(center("qiandao"));
        // The popup is looked up one frame after the tap.
        game->frames(1);
        return popupWith("Panel_sigin");
    }
    // Looks at direct children alone and adds the result of each file name test as 0 or 1, so
    // other sprites on the calendar are not counted.
    static int stamps(const engine::NodePtr& calendar) {
        int n = 0;
        for (const auto& child : calendar->getChildren())
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(child))
                n += s->getFileName().find(SignIn::kStamp) != std::string::npos;
        return n;
    }
    // Null while no details are open, which the tests use as the closed state.
    static engine::NodePtr details(const engine::NodePtr& calendar) {
        return calendar->getChildByTag(SignIn::kDetailsTag);
    }
    void tapDay(const engine::NodePtr& calendar, int day) {
        tap(in(calendar, "Panel_" + std::to_string(day)));
        game->frames(1);
    }
    // The server's calendar moved to a day, and the login's copy with it.
    void claimedDays(long long count) {
        // Both sides must move together: the client picks the claimable day from its own countId,
        // while the server grants by its own. With one side moved, the day tapped and the day
        // granted would differ. The lastDay of -1 opens the server's claim for today again, as
        // bFirst does on the client.
        changeAccount([&](Json& p) {
            p["signIn"]["countId"] = count;
            p["signIn"]["lastDay"] = -1;
        });
        data().countId = count;
        data().bFirst = true;
    }
};

TEST_F(SignInTest, TheClaimableDayAndTheStampsFollowTheSignInData) {
    const long long days = static_cast<long long>(data().signin_table.size());
    // The hero test below reads the entry of day 28, and the calendar here is expected to reach at
    // least that far.
    ASSERT_GE(days, 28);
    struct Case {
        const char* name;
        bool bFirst;
        long long countId;
        int tapped;
        bool claims;
    } cases[] = {
        {"claimed today", false, 3, 4, false},
        {"nothing claimed yet", true, 0, 1, true},
        {"every day claimed", true, days, int(days), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's record stays that of a new player. That is enough, since the one case that
        // claims asks for day 1 and the others send nothing.
        data().bFirst = c.bFirst;
        data().countId = c.countId;
        engine::NodePtr calendar = openCalendar();
        ASSERT_TRUE(calendar);
        EXPECT_EQ(stamps(calendar), c.countId);
        EXPECT_EQ(textIn(calendar, "cishu_1"), std::to_string(c.countId));
        // The log runs on through all cases, so each one counts from where it began. In the last
        // case countId equals the table's size: no next day exists, and the tap opens details
        // although bFirst is true.
        const int sent = requestsOf("getSignInAward");
        tapDay(calendar, c.tapped);
        untilAnswered();
        EXPECT_EQ(requestsOf("getSignInAward") - sent, c.claims ? 1 : 0);
        EXPECT_EQ(details(calendar) != nullptr, !c.claims) << "an unclaimable day opens its details";
    }
}

TEST_F(SignInTest, EmptySignInDataOpensAnEmptyCalendar) {
    // Leaves the table empty, as if the login had brought no sign-in data. Day 1 can still be
    // tapped but has no entry behind it, so the tap must neither claim nor read past the table.
    data() = SignInData{};
    engine::NodePtr calendar = openCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(textIn(calendar, "cishu_1"), "0");
    EXPECT_EQ(stamps(calendar), 0);
    tapDay(calendar, 1);
    EXPECT_EQ(requestsOf("getSignInAward"), 0);
    EXPECT_FALSE(center("Image_99")->isVisible());
}

TEST_F(SignInTest, ADoubleTapClaimsOnceAndTheGrantLandsAtOnce) {
    // The numbers below rest on a player who has claimed nothing and on a first day that gives
    // gold.
    ASSERT_TRUE(data().bFirst);
    ASSERT_EQ(data().countId, 0);
    ASSERT_EQ(data().signin_table.front().type, "gold");
    const long long before = gold();
    engine::NodePtr calendar = openCalendar();
    EXPECT_TRUE(center("Image_99")->isVisible());
    // Holds the reply so that the second tap falls while the first claim is still open. With a
    // quick reply the second tap might meet a day already claimed, and the guard against a double
    // claim would go untested.
    game->server().scriptFault("getSignInAward", devserver::Fault::hold(), 1);
    tapDay(calendar, 1);
    tapDay(calendar, 1);
    untilHeld("getSignInAward");
    // Gives a second request time to reach the server before the count is trusted; the total after
    // the release is checked as well.
    game->runFor(0.3);
    EXPECT_EQ(game->server().heldCount("getSignInAward"), 1);
    game->server().releaseHeld("getSignInAward");
    untilAnswered();
    EXPECT_EQ(requestsOf("getSignInAward"), 1);
    // Granted with the reply: data, gold, count label; the badge goes off with the next frame.
    EXPECT_FALSE(data().bFirst);
    EXPECT_EQ(data().countId, 1);
    EXPECT_EQ(gold(), before + data().signin_table.front().num);
    // The client adds the gold itself, so its sum is compared with the server's record too.
    EXPECT_EQ(gold(), serverPlayer()["gold"].get<long long>());
    EXPECT_EQ(textIn(calendar, "cishu_1"), "1");
    game->frames(1);
    EXPECT_FALSE(center("Image_99")->isVisible());
    // The stamp lands and the rewards popup follows.
    game->runFor(1.0);
    EXPECT_EQ(stamps(calendar), 1);
    engine::NodePtr rewards = popupWith("sign_in_popup_bj");
    ASSERT_TRUE(rewards);
    EXPECT_EQ(textIn(rewards, "zhuangbei_name"), "金币");
    EXPECT_EQ(textIn(rewards, "zhuangbeishuliang"), std::to_string(data().signin_table.front().num));
    // The claimed day now opens its details.
    tap(in(rewards, "Button_11"));
    game->runFor(0.2);
    // countId is now 1 and bFirst false, so the same tap that claimed before takes the other
    // branch, and the number of requests stays at one.
    tapDay(calendar, 1);
    EXPECT_TRUE(details(calendar));
    EXPECT_EQ(requestsOf("getSignInAward"), 1);
}

TEST_F(SignInTest, TheCalendarClosedAfterTheReplyStillGrantsOnce) {
    const long long before = gold();
    engine::NodePtr calendar = openCalendar();
    tapDay(calendar, 1);
    untilAnswered();
    // A short step into the time between the reply and the rewards popup, so the calendar is
    // closed while its stamp is still under way.
    game->runFor(0.1);
    tap(in(calendar, "sign_in_close"));
    // Longer than the second after which the test above finds the rewards popup, so a popup that
    // was still to come would be up by now.
    game->runFor(1.5);
    EXPECT_FALSE(popupWith("Panel_sigin"));
    EXPECT_FALSE(popupWith("sign_in_popup_bj")) << "no rewards popup once the calendar has gone";
    // The grant belongs to the reply and not to the stamp, so closing the calendar neither loses
    // it nor gives it twice.
    EXPECT_EQ(gold(), before + data().signin_table.front().num);
    EXPECT_EQ(data().countId, 1);
}

TEST_F(SignInTest, AHeroDayGivesSoulsForAnOwnedHeroAndTheHeroOtherwise) {
    struct Case {
        const char* name;
        long long countId; // the claimed day is the next
        bool owned;
    } cases[] = {{"day 7, a starting hero", 6, true}, {"day 28, a hero not owned", 27, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table counts from zero, so the number of days claimed is also the index of the next
        // day: 6 gives the entry of day 7.
        const SignInEntry& day = data().signin_table[size_t(c.countId)];
        ASSERT_EQ(day.type, "hero");
        const int heroId = int(day.id);
        // Guards the case itself: if the starting heroes or the table changed, the wrong branch
        // would be checked below.
        ASSERT_EQ(ManagerWeapon::getInstance().isHoldHeroById(heroId), c.owned);
        const int heroes = ManagerWeapon::getInstance().getHoldGeneralsNum();
        // The hero's base row names the good its souls are kept as and how many a second copy is
        // worth.
        const Json* row = ManagerWeapon::getInstance().getBaseWeaponById(heroId);
        ASSERT_TRUE(row);
        const int soul = (*row)["soul"].get<int>();
        // The number of heroes and of souls is read before the claim, since the checks compare
        // differences and exactly one of the two may grow.
        const int soulsBefore = held(soul);
        claimedDays(c.countId);
        engine::NodePtr calendar = openCalendar();
        tapDay(calendar, int(c.countId) + 1);
        untilAnswered();
        // Time for the stamp to land and the rewards popup to open.
        game->runFor(1.0);
        engine::NodePtr rewards = popupWith("sign_in_popup_bj");
        ASSERT_TRUE(rewards);
        if (c.owned) {
            EXPECT_EQ(held(soul), soulsBefore + (*row)["soul_num"].get<int>());
            EXPECT_EQ(ManagerWeapon::getInstance().getHoldGeneralsNum(), heroes) << "no second copy";
            EXPECT_EQ(textIn(rewards, "zhuangbei_name"), g_managergood->getGoodById(soul)->getName());
            EXPECT_EQ(textIn(rewards, "zhuangbeishuliang"), std::to_string((*row)["soul_num"].get<int>()));
        } else {
            auto hero = ManagerWeapon::getInstance().getObjectWeaponWidthId(heroId);
            ASSERT_TRUE(hero);
            EXPECT_EQ(ManagerWeapon::getInstance().getHoldGeneralsNum(), heroes + 1);
            EXPECT_EQ(held(soul), soulsBefore);
            EXPECT_EQ(textIn(rewards, "zhuangbei_name"), hero->getName());
            EXPECT_EQ(textIn(rewards, "zhuangbeishuliang"), "1");
            EXPECT_TRUE(serverPlayer()["heros"].contains(std::to_string(heroId)));
        }
    }
}

TEST_F(SignInTest, DetailsToggleOneAtATime) {
    data().bFirst = false;
    // Day 2 would be the next to claim, but with bFirst false its tap opens details like the
    // others.
    data().countId = 1;
    engine::NodePtr calendar = openCalendar();
    tapDay(calendar, 2);
    ASSERT_TRUE(details(calendar));
    EXPECT_EQ(textIn(details(calendar), "shuzi"), "2");
    tapDay(calendar, 2);
    EXPECT_FALSE(details(calendar)) << "the same day closes them";
    tapDay(calendar, 3);
    // Day 3 opened its details, so this tap on day 5 is spent on closing them; it takes another
    // tap to open those of day 5.
    tapDay(calendar, 5);
    EXPECT_FALSE(details(calendar)) << "another day while open only closes";
    tapDay(calendar, 5);
    ASSERT_TRUE(details(calendar));
    EXPECT_EQ(textIn(details(calendar), "shuzi"), "5");
    // Index 4 is day 5.
    const SignInEntry& fifth = data().signin_table[4];
    ASSERT_EQ(fifth.type, "money");
    EXPECT_EQ(textIn(details(calendar), "name"), "元宝");
    EXPECT_EQ(textIn(details(calendar), "wenbenmiaoshu"), "签到获得大量元宝");
    EXPECT_EQ(textIn(details(calendar), "shuzi1"), std::to_string(fifth.num));
    EXPECT_EQ(requestsOf("getSignInAward"), 0);
}

TEST_F(SignInTest, AHeroHeadOutsideTheCalendarShowsTheHeroWithoutADay) {
    // The details are reached through a hook, which has to be set before it can be called.
    ASSERT_TRUE(popupHooks().showGeneralsInfo);
    // Built from the base data by id, so the player need not own the hero; it shows level 1.
    auto general = ManagerWeapon::getInstance().createBaseGeneralsById(110);
    ASSERT_TRUE(general);
    PopupLayer shown = popupHooks().showGeneralsInfo(general);
    ASSERT_TRUE(shown.layer);
    EXPECT_EQ(textIn(shown.layer, "name"), general->getName());
    EXPECT_EQ(textIn(shown.layer, "LV_Num"), "1");
    EXPECT_TRUE(shownIn(shown.layer, "LV"));
    EXPECT_EQ(textIn(shown.layer, "wenbenmiaoshu"), general->getDesccription());
    // These parts speak of a calendar day: shuzi1, for one, carries an entry's amount there. A
    // hero head has no entry, so they must be hidden rather than show a number left in the layout.
    EXPECT_FALSE(shownIn(shown.layer, "benyue"));
    EXPECT_FALSE(shownIn(shown.layer, "shuziceng"));
    EXPECT_FALSE(shownIn(shown.layer, "shuzi1"));
}

} // namespace
} // namespace home_test
