// The game-mode strip: its cards against the opening levels, the activity
// limits fetched from the local server into the activity screens' data, the
// refusals, and the drifting clouds.
#include <limits>
#include <gmock/gmock.h>

#include "BarsFixture.h"
#include "base/BaseDataActivities.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "manager/ManagerLevel.h"
#include "ui/level/ActivitySceneData.h"

namespace bars_test {
namespace {

using namespace g_enum_scene_id;
using devserver::Fault;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows a tap on a mode card through the level test and the limits request to the scene that
// opens, with a local server giving the answers. The fixture pins the server's clock, puts the
// strip on three screens, and offers helpers that turn to a card and tap it, pick out the limit
// requests and fetch the data a scene was opened with. Where a tap may send something, settle()
// comes before the checks, while refusals made on the spot are checked at once. The last two tests
// need no scene and feed JSON straight into ActivityLimitInfo.
constexpr std::int64_t kStart = 1'767'225'600;                   // the harness's first second: 2026-01-01 00:00 UTC
// The start is exactly 20454 days after the epoch, and eight more hours do not reach the next day,
// so the result is 20454.
constexpr std::int64_t kServerDay = (kStart + 8 * 3600) / 86400; // the server keeps China's day
// The first second is a Thursday both in UTC and eight hours ahead; counted from Monday as 1 that
// gives 4.
constexpr int kThursday = 4;
// Midnight UTC is 08:00 in China, which leaves 16 hours, or 57,600 seconds, of that day.
constexpr std::int64_t kToMidnight = 16 * 3600;

class GameCopyTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        game->server().clock().set(kStart);
        // Created before any strip is built, because the width of the cloud band depends on the
        // campaign's chapters. The cloud test clears it again to see the band without them.
        ManagerLevel::getInstance();
        for (int id : {SELECT_LEVLE, FORBIDDEN_AREA, BIOGRAPHIES_SCENE})
            screen(id, [](engine::Scene* s, const SceneValue&) { LoadgameUI::getInstance().GameCopy(s); });
    }

    std::shared_ptr<engine::ui::PageView> pages() const { return find<engine::ui::PageView>("PageView_13"); }
    // Cards count from 1 as in their picture names, while the page view counts from 0: card(2) is
    // getPage(1).
    engine::ui::WidgetPtr card(int page) const { return pages()->getPage(std::size_t(page - 1)); }
    std::shared_ptr<engine::ui::ImageView> picture(int page) const {
        return std::dynamic_pointer_cast<engine::ui::ImageView>(
            engine::ui::Helper::seekWidgetByName(card(page), "img_copy"));
    }
    // Turns to the card and taps the middle of the view.
    void tapCard(int page) {
        auto view = pages();
        // The index is set directly instead of scrolling, and one frame is run before the position
        // is read and touched.
        view->setCurrentPageIndex(std::size_t(page - 1));
        game->frames(1);
        const engine::Size s = view->getContentSize();
        const engine::Vec2 c = view->convertToWorldSpace({s.width / 2, s.height / 2});
        // The touch goes by coordinates, so it reaches whatever lies in the middle of the view. A
        // failed ASSERT ends only this helper; the calling test carries on.
        ASSERT_TRUE(game->run("touch " + std::to_string(c.x) + " " + std::to_string(c.y))) << game->lastError();
    }
    // Other requests may reach the server as well, so counts in the tests are taken from this
    // filtered list.
    std::vector<devserver::ReceivedRequest> limitRequests() const {
        std::vector<devserver::ReceivedRequest> out;
        for (auto& r : game->requests())
            if (r.word == "getActivityLDLimitInfo") out.push_back(r);
        return out;
    }
    std::shared_ptr<ActivitySceneData> dataOf(int sceneId) { return lastData[sceneId].as<ActivitySceneData>(); }
    // Takes only the direct children that are sprites, in child order. The cloud test relies on
    // that order when it speaks of the first, the last and the one before.
    std::vector<engine::SpritePtr> clouds() const {
        std::vector<engine::SpritePtr> out;
        for (const auto& n : find("navi_yun")->getChildren())
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(n)) out.push_back(s);
        return out;
    }
};

TEST_F(GameCopyTest, CardsInPageOrderGreyBelowTheirOpeningLevels) {
    // The levels sit on both sides of each edge: 14 and 15 for the second card, 19 and 20 for the
    // third. The scene is opened again for each, so every strip is built with its level already
    // set.
    struct Case {
        int level;
        bool sandGrey, biographiesGrey;
    } cases[] = {{14, true, true}, {15, false, true}, {19, false, true}, {20, false, false}, {70, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        UserData::getInstance().setUserLevel(c.level);
        open(SELECT_LEVLE);
        ASSERT_EQ(pages()->getPages().size(), 4u);
        std::vector<int> tags;
        for (int k = 1; k <= 4; ++k) {
            tags.push_back(card(k)->getTag());
            EXPECT_EQ(picture(k)->getImage(), "res/goods/mode/mode_" + std::to_string(k) + ".png");
        }
        // The first three tags are the scenes their cards open; the closed fourth card carries
        // just its number.
        EXPECT_THAT(tags, ElementsAre(SELECT_LEVLE, FORBIDDEN_AREA, BIOGRAPHIES_SCENE, 4));
        EXPECT_FALSE(picture(1)->isGrey());
        EXPECT_EQ(picture(2)->isGrey(), c.sandGrey);
        EXPECT_EQ(picture(3)->isGrey(), c.biographiesGrey);
        EXPECT_FALSE(picture(4)->isGrey());
        EXPECT_EQ(picture(2)->getPosition(), (engine::Vec2{10, 0}));
    }
}

TEST_F(GameCopyTest, TheStripOpensOnTheSecondCardAndItsIndicatorFollows) {
    open(SELECT_LEVLE);
    game->runFor(0.5);
    // The index counts from 0, so 1 is the second card.
    EXPECT_EQ(pages()->getCurrentPageIndex(), 1);
    auto shown = [this] {
        std::vector<bool> v;
        for (int k = 1; k <= 4; ++k)
            v.push_back(find("determine_slider_" + std::to_string(k))->isVisible());
        return v;
    };
    EXPECT_THAT(shown(), ElementsAre(false, true, false, false));
    // Index 3 is the fourth card, which is why determine_slider_4 must show half a second later.
    pages()->scrollToPage(3);
    game->runFor(0.5);
    EXPECT_THAT(shown(), ElementsAre(false, false, false, true));
}

TEST_F(GameCopyTest, ALockedModeToastsItsLevelAndSendsNothing) {
    UserData::getInstance().setUserLevel(14);
    open(HOME_PAGE_SCENE);
    open(SELECT_LEVLE);
    for (int i = 0; i < 2; ++i) { // the card answers again at once
        tapCard(2);
        EXPECT_THAT(toasts(), ::testing::Contains("等级到达15级后可进入")) << i;
        // Long enough for the toast to go, since a toast on screen would keep the next tap from
        // the card.
        game->runFor(1.1);
    }
    // 19 would open the second card but is still one short for the third.
    UserData::getInstance().setUserLevel(19);
    tapCard(3);
    EXPECT_THAT(toasts(), ::testing::Contains("等级到达20级后可进入"));
    EXPECT_THAT(limitRequests(), IsEmpty());
    EXPECT_EQ(currentScene(), SELECT_LEVLE);
    EXPECT_THAT(historyIds(), IsEmpty()) << "the history is emptied before the level test";
}

TEST_F(GameCopyTest, AnOpenModeOpensWithTheServersCountsOfToday) {
    UserData::getInstance().setUserLevel(20);
    // An entry counts only if it bears the server's present day. 101 and 201 do and keep their
    // sums of 1 and 3, while 203 is a day old, so its 4 must come back as 0. Activities without an
    // entry also read 0.
    game->server().updateAccount(keys.userId, [](devserver::Account& a) {
        a.player["activityEntries"] = {{"101", {{"day", kServerDay}, {"sum", 1}}},
                                       {"201", {{"day", kServerDay}, {"sum", 3}}},
                                       {"203", {{"day", kServerDay - 1}, {"sum", 4}}}};
    });
    struct Case {
        int page;
        int modeId;
        int sceneId;
        int mode;
        int limitCountNum;
        std::vector<std::pair<int, long long>> sums;
    } cases[] = {
        {3, 2, BIOGRAPHIES_SCENE, g_battle_mode::BIOGRAPHIES, 5, {{201, 3}, {202, 0}, {203, 0}, {204, 0}}},
        {2, 1, FORBIDDEN_AREA, g_battle_mode::FORBIDDENAREA, 2, {{101, 1}, {102, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.page));
        // Cleared for each case, so the single request expected below belongs to this tap.
        game->server().clearReceivedRequests();
        open(SELECT_LEVLE);
        tapCard(c.page);
        settle();
        auto sent = limitRequests();
        ASSERT_EQ(sent.size(), 1u);
        // A missing mode_id reads as null here and so fails the comparison.
        EXPECT_EQ(sent[0].data.value("mode_id", Json()), c.modeId);
        ASSERT_EQ(currentScene(), c.sceneId) << ::testing::PrintToString(toasts());
        EXPECT_THAT(historyIds(), ElementsAre(c.sceneId));
        auto data = dataOf(c.sceneId);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->mode, c.mode);
        EXPECT_EQ(data->limitCountNum, c.limitCountNum);
        for (auto [activity, used] : c.sums)
            EXPECT_EQ(data->limit.getSum(activity), used) << activity;
        EXPECT_EQ(data->limit.week, kThursday);
        // openTime is a span in seconds, not a moment: the 57,600 left until the server's
        // midnight.
        EXPECT_EQ(data->limit.openTime, kToMidnight);
        EXPECT_FALSE(data->limit.isExpired(game->clock().wallSeconds()));
        // The reply arrived at or before the present second, so adding the whole span lands on or
        // past its end.
        EXPECT_TRUE(data->limit.isExpired(game->clock().wallSeconds() + kToMidnight));
    }
}

TEST_F(GameCopyTest, OnTheModesOwnScreenItsCardOnlySounds) {
    UserData::getInstance().setUserLevel(20);
    open(HOME_PAGE_SCENE);
    open(FORBIDDEN_AREA);
    // Drops the sounds made so far, so the list below holds only what this tap plays.
    game->audio().clear();
    tapCard(2);
    settle();
    EXPECT_THAT(effects(), ElementsAre("res/sound/ui.mp3"));
    EXPECT_THAT(limitRequests(), IsEmpty());
    // Newest first. Unlike a refusal for the level, this tap leaves the history as it was.
    EXPECT_THAT(historyIds(), ElementsAre(FORBIDDEN_AREA, HOME_PAGE_SCENE));
    EXPECT_EQ(made[FORBIDDEN_AREA], 1);
}

TEST_F(GameCopyTest, TheCampaignCardAndTheClosedCard) {
    open(FORBIDDEN_AREA);
    for (int i = 0; i < 2; ++i) {
        tapCard(4);
        EXPECT_THAT(toasts(), ::testing::Contains("该功能还未开放。")) << i;
        game->runFor(1.1);
    }
    tapCard(1);
    // One frame is enough, with no settle(): the campaign card opens without waiting for a reply.
    game->frames(1);
    EXPECT_EQ(currentScene(), SELECT_LEVLE);
    // The activity screens are handed limits, but the campaign is opened with no data at all.
    EXPECT_TRUE(lastData[SELECT_LEVLE].isNil());
}

TEST_F(GameCopyTest, ARefusedRequestToastsAndKeepsTheCardStamped) {
    UserData::getInstance().setUserLevel(20);
    open(HOME_PAGE_SCENE);
    open(SELECT_LEVLE);
    // The fault covers one request only, so the second one further down gets the normal answer.
    game->server().scriptFault("getActivityLDLimitInfo", Fault::refuse(5204), 1);
    tapCard(2);
    settle();
    EXPECT_THAT(toasts(), ::testing::Contains("网络连接异常"));
    EXPECT_EQ(currentScene(), SELECT_LEVLE);
    // The history is emptied before the request goes out, so it stays empty although no scene
    // opened.
    EXPECT_THAT(historyIds(), IsEmpty());
    EXPECT_EQ(made[FORBIDDEN_AREA], 0);

    // Stamped: a tap within the guard sends nothing (once the toast, which holds the screen, has
    // gone); after the guard, the card works again.
    game->runFor(1.1);
    tapCard(2);
    settle();
    // Still the refused request alone; the second tap came inside the guard and added none.
    EXPECT_EQ(limitRequests().size(), 1u);
    game->advanceClock(5);
    tapCard(2);
    settle();
    EXPECT_EQ(limitRequests().size(), 2u);
    EXPECT_EQ(currentScene(), FORBIDDEN_AREA);
}

TEST_F(GameCopyTest, AReplyWithoutLimitsIsAFailure) {
    UserData::getInstance().setUserLevel(20);
    game->server().registerWord(
        "getActivityLDLimitInfo",
        [](devserver::RequestContext&) {
            // The request itself succeeds and time is present, but as a string where an object is
            // needed. The player must see the same toast as for a refusal, and no screen may open.
            return Json{{"time", "soon"}};
        },
        true);
    open(SELECT_LEVLE);
    tapCard(3);
    settle();
    EXPECT_THAT(toasts(), ::testing::Contains("网络连接异常"));
    EXPECT_EQ(currentScene(), SELECT_LEVLE);
}

TEST_F(GameCopyTest, CloudsCoverTheChaptersAndDriftASixthOfAPixelAFrame) {
    // The expected count rests on this: 3 x 720 = 2160, divided by 512 gives 4 whole clouds, and 2
    // more make 6.
    ASSERT_EQ(ManagerLevel::getInstance().getChaptersLength(), 3);
    open(SELECT_LEVLE);
    auto band = clouds();
    ASSERT_EQ(band.size(), 6u) << "floor(3 x 720 / 512) + 2";
    for (std::size_t i = 0; i < band.size(); ++i) {
        EXPECT_EQ(band[i]->getAnchorPoint(), (engine::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(band[i]->getContentSize().width, 512);
    }
    const float x0 = band[0]->getPositionX(), x5 = band[5]->getPositionX();
    // Six frames of a sixth of a pixel make one whole pixel, to be seen at both ends of the band.
    game->frames(6);
    EXPECT_NEAR(band[0]->getPositionX(), x0 - 1.0f, 1e-3);
    EXPECT_NEAR(band[5]->getPositionX(), x5 - 1.0f, 1e-3);

    // The first cloud has left on the left: in that frame it goes right behind the last.
    band[0]->setPositionX(-512);
    // Read before the frame. The last cloud then moves to last - 1/6, so the wrapped one ends
    // exactly one width of 512 behind it, without a gap.
    const float last = band[5]->getPositionX();
    game->frames(1);
    EXPECT_NEAR(band[0]->getPositionX(), last + 512 - 1.0f / 6, 1e-3);
    // A later cloud goes behind the one before it, which has moved already this frame.
    band[3]->setPositionX(-600);
    const float before = band[2]->getPositionX();
    game->frames(1);
    // The sixth is taken off twice: once for the step the cloud in front has already made, once
    // for this cloud's own step after it is placed.
    EXPECT_NEAR(band[3]->getPositionX(), before - 1.0f / 6 + 512 - 1.0f / 6, 1e-3);

    // Without the campaign the band is two clouds.
    ManagerLevel::clear();
    // The band is built with the strip, so a new scene is needed. With no chapters the formula
    // leaves just its constant 2.
    open(BIOGRAPHIES_SCENE);
    EXPECT_EQ(clouds().size(), 2u);
}

TEST(ActivityLimitInfoTest, ReadsTodaysSumsWeekAndRefreshTime) {
    // The table covers what a reply may lack or get wrong. Absent ids such as 202 read as 0, and
    // so do a text sum, a number in place of an object, a text week and a null openTime; none of
    // them may throw.
    struct Case {
        const char* what;
        Json time;
        std::map<int, long long> sums;
        int week;
        long long openTime;
    } cases[] = {
        {"a full reply",
         {{"201", {{"sum", 3}}}, {"204", {{"sum", 1}}}, {"week", 7}, {"openTime", 3600}},
         {{201, 3}, {202, 0}, {204, 1}},
         7,
         3600},
        {"no activities", {{"week", 2}, {"openTime", 10}}, {{101, 0}, {102, 0}}, 2, 10},
        {"mistyped members",
         {{"101", {{"sum", "many"}}}, {"102", 5}, {"week", "Monday"}, {"openTime", nullptr}},
         {{101, 0}, {102, 0}},
         0,
         0},
        {"not an object", Json::array({1, 2}), {{101, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActivityLimitInfo info = ActivityLimitInfo::fromJson(c.time, 1000);
        for (auto [activity, used] : c.sums)
            EXPECT_EQ(info.getSum(activity), used) << activity;
        EXPECT_EQ(info.week, c.week);
        EXPECT_EQ(info.openTime, c.openTime);
        EXPECT_EQ(info.n_receive_time, 1000);
        // The edge belongs to the expired side. Received at 1000 with 3600 to run, the info is
        // good at 4599 and expired at 4600; with 0 to run it is expired at once.
        EXPECT_TRUE(info.isExpired(1000 + c.openTime));
        EXPECT_EQ(info.isExpired(999 + c.openTime), false);
    }
}

TEST(ActivityLimitInfoTest, ARefreshTimeNearTheIntegerLimitsNeverOverflowsTheExpiryTest) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    const long long receivedAt = 1'767'225'600;
    // Receipt time plus kMax does not fit a long long, and neither does kMin minus the receipt
    // time, so the test must hold without either plain sum or difference. In the last case the
    // time passed, kMax less the receipt time, is smaller than kMax - 1, so the info is still
    // good.
    struct Case {
        const char* what;
        // Kept as Json so that a row can hold 1e300, which no integer type could carry into
        // fromJson().
        Json openTime;
        long long now;
        bool expired;
    } cases[] = {
        {"the largest time: never", kMax, receivedAt + 1'000'000'000, false},
        {"the largest time, at receipt", kMax, receivedAt, false},
        {"the smallest time: at once", kMin, receivedAt, true},
        {"a negative time: at once", -5, receivedAt, true},
        {"beyond any integer: read as none", 1e300, receivedAt, true},
        {"a clock far before receipt", 10, kMin, false},
        {"a clock far after receipt", kMax - 1, kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ActivityLimitInfo info = ActivityLimitInfo::fromJson(Json{{"openTime", c.openTime}}, receivedAt);
        EXPECT_EQ(info.isExpired(c.now), c.expired);
    }
}

} // namespace
} // namespace bars_test
