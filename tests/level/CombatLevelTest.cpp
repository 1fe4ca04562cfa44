// The campaign battle list: which cards it builds for a stage and what each
// shows of the progress, the stars, the score and the day's elite counters;
// the reset offer and its request; the play button's way to the hire choice.
#include "login/LoginFixture.h"

#include "UserData.h"
#include "dialog/DialogButton.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerLevel.h"
#include "ui/level/CombatLevel.h"
#include "ui/level/PreBattleData.h"

namespace level_test {
namespace {

using devserver::Fault;
using engine::Json;
using login_test::LoginTest;

// Number of the day that a time in seconds falls in, with days turning at midnight UTC+8. A time
// of 57599 gives (57599 + 28800) / 86400 = 0, and one second later gives 1.
constexpr std::int64_t kToday(std::int64_t now) {
    return (now + 8 * 3600) / 86400;
}

// Logs one account in and keeps the CombatLevel object behind the scene, so that tests can read
// its cards directly as well as through the widgets.
class CombatLevelTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("lister01", "pass01");
        // The real makeScreen still builds the list; the wrapper only keeps the screen. Each
        // switch to this scene replaces `screen`, so a card or widget taken before a reopen
        // belongs to the older list. The static cast has no run-time check and relies on
        // makeScreen returning a CombatLevel.
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, [this](const SceneValue& v) {
            ScreenResult r = CombatLevel::makeScreen(v);
            screen = std::static_pointer_cast<CombatLevel>(r.screen);
            return r;
        });
    }
    void TearDown() override {
        // The registered lambda holds `this`, so it has to go before the fixture does.
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, nullptr);
        screen.reset();
        LoginTest::TearDown();
    }
    // Builds the list for one stage with the given progress and server reply. The progress is not
    // part of the scene's data, so it must be in UserData before the switch. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void open(long long stage, bool elite, const Json& reply, long long topNormal, long long topElite) {
        UserData::getInstance().setTopBattleId(topNormal);
        UserData::getInstance().setTopExtraId(topElite);
        data = std::make_shared<PreBattleData>();
        // The lookup is dereferenced unchecked, so the stage must be one the level tables hold,
        // such as 101 or 102.
        data->tStage = *ManagerLevel::getInstance().getStagesByKey(std::to_string(stage));
        data->bElite = elite;
        data->nchapter = 1;
        data->battlscore = reply;
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE, data);
        game->frames(30);
        ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
        ASSERT_TRUE(screen);
    }
    std::vector<long long> cardIds() const {
        std::vector<long long> ids;
        for (const auto& c : screen->getCards())
            ids.push_back(c.battle.value("id", 0LL));
        return ids;
    }
    std::string cardText(size_t i, const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(
            engine::ui::Helper::seekWidgetByName(screen->cardWidget(i), name));
        return t ? t->getString() : "<none>";
    }
    // A missing widget counts as hidden. An EXPECT_FALSE on this therefore cannot tell a hidden
    // widget from a misspelt name.
    bool cardShows(size_t i, const std::string& name) const {
        auto w = engine::ui::Helper::seekWidgetByName(screen->cardWidget(i), name);
        return w && w->isVisible();
    }

    std::shared_ptr<CombatLevel> screen;
    std::shared_ptr<PreBattleData> data;
};

// Each row gives a progress and a reply and lists the cards expected. The list starts at the
// battle the progress stands on, which is the current one, and runs down to the stage's first.
// Normal 10103 in stage 101 gives 10103, 10102 and 10101; elite 10106 gives 10106, 10105 and
// 10104.
TEST_F(CombatLevelTest, CardsFromTheHighestReachedBattleDownWithTheirStateStarsAndScore) {
    struct Battle {
        // What one card should hold: state 1 is the battle still to be won, with no stars and
        // score 0, and state 0 is a cleared one.
        long long id;
        int state, stars, score;
    };
    struct Case {
        const char* what;
        long long stage;
        bool elite;
        // Only the progress of the campaign shown decides the cards. One beyond the stage, such as
        // 10301 for stage 102, leaves no current card.
        long long topNormal, topElite;
        Json reply;
        std::vector<Battle> cards; // top first
    } cases[] = {
        {"stage 101 normal: three stars and score 3 whatever the reply", 101, false, 10103, 10104,
         {{"BattleScore", {{"10101", {{"star", 1}, {"score", 50}}}}}},
         {{10103, 1, 0, 0}, {10102, 0, 3, 3}, {10101, 0, 3, 3}}},
        {"stage 101 elite: stars from the reply, the score still 3", 101, true, 10201, 10106,
         {{"BattleScore", {{"10104", {{"star", 2}, {"score", 900}}}}}},
         {{10106, 1, 0, 0}, {10105, 0, 1, 3}, {10104, 0, 2, 3}}},
        {"stage 102, no entry: one star and 10000", 102, false, 10203, 10104, {{"BattleScore", Json::object()}},
         {{10203, 1, 0, 0}, {10202, 0, 1, 10000}, {10201, 0, 1, 10000}}},
        {"a BattleScore that is no object counts as empty", 102, false, 10202, 10104, {{"BattleScore", "oops"}},
         {{10202, 1, 0, 0}, {10201, 0, 1, 10000}}},
        {"every battle cleared: no marker, the last on top", 102, false, 10301, 10104,
         {{"BattleScore", {{"10203", {{"star", 3}, {"score", 7}}}}}},
         {{10203, 0, 3, 7}, {10202, 0, 1, 10000}, {10201, 0, 1, 10000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.stage, c.elite, c.reply, c.topNormal, c.topElite);
        // Fatal on a mismatch, because the loop below indexes the screen's cards by the expected
        // count.
        ASSERT_EQ(screen->getCards().size(), c.cards.size());
        for (size_t i = 0; i < c.cards.size(); ++i) {
            SCOPED_TRACE(i);
            const Battle& b = c.cards[i];
            const auto& card = screen->getCards()[i];
            EXPECT_EQ(card.battle.value("id", 0LL), b.id);
            EXPECT_EQ(card.state, b.state);
            EXPECT_EQ(card.stars, b.stars);
            // The score is not kept on the card but worked out from its state and battle id, so it
            // is asked of the screen.
            EXPECT_EQ(screen->getScore(card.state, b.id), b.score);
            const bool current = b.state == CombatLevel::CURRENT;
            EXPECT_EQ(cardShows(i, "Image_29"), current);
            EXPECT_EQ(cardShows(i, "scene_bg_cave01_hei"), current);
            EXPECT_EQ(cardShows(i, "Panel_satr"), !current);
            // Stars fill from the left: two stars show star_01 and star_02 and hide star_03. A
            // current card shows none.
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(cardShows(i, "star_0" + std::to_string(k)), !current && k <= b.stars) << k;
        }
    }
}

// What is left is 3 minus `sum` and 14 minus `reset`, each held between zero and its full count. A
// sum of 7 would give -4 and reads 0; a sum of -4 would give 7 and reads 3. Normal battles take no
// notice of these counters.
TEST_F(CombatLevelTest, EliteCountersAreHeldInRangeAndNormalOnesStayAtTen) {
    struct Case {
        Json entry; // of 10104; null: none
        int challengesLeft, resetsLeft;
    } cases[] = {
        {nullptr, 3, 14},
        {{{"sum", 0}, {"reset", 0}}, 3, 14},
        {{{"sum", 2}, {"reset", 13}}, 1, 1},
        {{{"sum", 3}, {"reset", 14}}, 0, 0},
        {{{"sum", 7}, {"reset", 20}}, 0, 0},
        {{{"sum", -4}, {"reset", -1}}, 3, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        Json reply{{"BattleScore", Json::object()}, {"resetBattleSum", Json::object()}};
        // With a null entry the key is left out altogether, so the first case covers a battle the
        // server has no record of, not one recorded as null.
        if (!c.entry.is_null()) reply["resetBattleSum"]["10104"] = c.entry;
        // Elite progress 10105 puts that battle on top as the current one and leaves 10104 as the
        // cleared card in row 1.
        open(101, true, reply, 10201, 10105);
        const auto& cards = screen->getCards();
        ASSERT_EQ(cards.size(), 2u);
        const auto& card = cards[1]; // 10104, cleared
        EXPECT_EQ(card.nSweepCount, c.challengesLeft);
        EXPECT_EQ(card.nResetNum, c.resetsLeft);
        EXPECT_EQ(cardText(1, "num"), std::to_string(c.challengesLeft));
        EXPECT_EQ(cardText(1, "nsweep"), std::to_string(c.challengesLeft));
        EXPECT_TRUE(cardShows(1, "Panel_42"));
    }
    // The used-up entry for 10101 is there to be ignored: had it counted as in elite play, that
    // card would not read 10.
    open(101, false, {{"BattleScore", Json::object()}, {"resetBattleSum", {{"10101", {{"sum", 3}}}}}}, 10103, 10104);
    for (const auto& card : screen->getCards()) {
        EXPECT_EQ(card.nSweepCount, 10);
        EXPECT_EQ(card.nResetNum, 10);
    }
    EXPECT_FALSE(cardShows(1, "Panel_42"));
    EXPECT_EQ(cardText(1, "nsweep"), "10");
    EXPECT_EQ(cardText(2, "level_name"), "1-1-1 山门古道·一");
    EXPECT_EQ(cardText(2, "stamina_cost"), "6");
    EXPECT_EQ(cardText(2, "round_total"), "3");
    EXPECT_EQ(cardText(2, "AtlasLabel_63"), "3"); // a new player's three sweep vouchers
}

// First opens the list with the unveiling and a mark on 10102, and follows it until the cover
// goes; then opens it without either and expects the top card at once.
TEST_F(CombatLevelTest, TheBossUnveilingHoldsTheListUntilItsShowEndsAndAMarkedCardIsHighlighted) {
    // The win that opened stage 101's last battle, which the list also points out.
    auto reopen = [this](bool lastBoss, std::optional<long long> mark) {
        UserData::getInstance().setTopBattleId(10103);
        UserData::getInstance().setTopExtraId(10104);
        data = std::make_shared<PreBattleData>();
        data->tStage = *ManagerLevel::getInstance().getStagesByKey("101");
        data->nchapter = 1;
        data->battlscore = Json::object();
        data->lastBoss = lastBoss;
        data->n_mark_battle_id = mark;
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE, data);
        game->frames(2);
        ASSERT_TRUE(screen);
    };
    // Looked up afresh on each call, since the node is gone from the scene once the show ends.
    auto cover = [this] { return screen->getScene()->getChildByName("boss_unveiling"); };

    reopen(true, 10102);
    ASSERT_TRUE(cover());
    EXPECT_TRUE(cover()->isTouchEnabled());
    EXPECT_EQ(screen->cardWidget(0)->getOpacity(), 0) << "the top card waits hidden";
    // During the show the second card waits 280 above its resting place. The height is read now so
    // that the drop can be checked afterwards.
    const float raised = screen->cardWidget(1)->getPositionY();
    game->runFor(1.0);
    ASSERT_TRUE(cover()) << "the show is still on";
    // Four seconds in all since the opening: the cover has to outlast the first and be gone by the
    // end of the fourth.
    game->runFor(3.0);
    EXPECT_FALSE(cover());
    EXPECT_EQ(screen->cardWidget(0)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(screen->cardWidget(1)->getPositionY(), raised - 280);
    EXPECT_TRUE(screen->cardWidget(1)->getChildByName("prompt_effect")) << "10102 is marked";
    EXPECT_FALSE(screen->cardWidget(0)->getChildByName("prompt_effect"));

    // Shown again from the history (back from the hire choice): no unveiling.
    reopen(false, std::nullopt);
    EXPECT_FALSE(cover());
    EXPECT_EQ(screen->cardWidget(0)->getOpacity(), 255);
}

TEST(CombatLevelRules, TheResetOfferReadsInFourCentredLines) {
    // The arguments are the price and the resets left. The leading spaces do the centring and are
    // part of the text, so they are compared too.
    EXPECT_EQ(CombatLevel::resetOfferText(20, 14), "         今日次数已用完,是否使用\n"
                                                   "                     20元宝\n"
                                                   "                  重置挑战机会\n"
                                                   "             今日还可购买:14/14");
    // Compares only the tail from the last colon, which leaves the price and the padding out of
    // it. With no resets left the line still reads 0 of 14.
    EXPECT_EQ(CombatLevel::resetOfferText(150, 0).substr(CombatLevel::resetOfferText(150, 0).rfind(':')), ":0/14");
}

// Goes from a card with no challenges left, through the offer and its one request, to the refilled
// counters and the price taken from the player.
TEST_F(CombatLevelTest, AResetBuysTheDaysChallengesBackOnce) {
    // The server's account: past stage 101's normal battles, today's three challenges of 10104 used.
    const std::int64_t userId = initJsonData<std::int64_t>(UserData::getInstance().getUserId(), 0);
    const std::int64_t now = game->server().clock().now();
    // The server keeps its own count, so the used challenges are written there as well as in the
    // reply given to the list. The day comes from the server's clock, which makes them count as
    // today's.
    game->server().updateAccount(userId, [&](devserver::Account& a) {
        a.player["top_battle"] = 10103;
        a.player["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", kToday(now)}, {"sum", 3}, {"reset", 0}}}};
    });
    const long long rmb = UserData::getInstance().getUserRmb();
    open(101, true, {{"BattleScore", Json::object()}, {"resetBattleSum", {{"10104", {{"sum", 3}, {"reset", 0}}}}}},
         10201, 10105);
    ASSERT_EQ(screen->getCards().size(), 2u);
    EXPECT_EQ(cardText(1, "num"), "0");
    // Play with no challenge left: the reset offer at row 1's price.
    auto play = engine::ui::Helper::seekWidgetByName(screen->cardWidget(1), "play_button");
    // Both cards have a widget named play_button, so the press goes to the middle of this one by
    // its world position and not by name.
    const engine::Size s = play->getContentSize();
    const engine::Vec2 at = play->convertToWorldSpace({s.width / 2, s.height / 2});
    run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
    game->frames(2);
    EXPECT_NE(textOf("gold_shortage_big").find("20元宝"), std::string::npos) << textOf("gold_shortage_big");
    // Holding the reply keeps the request under way while frames run. The refill checked below
    // comes after the release.
    game->server().scriptFault("resetEliteCount", Fault::hold(), 1);
    run("tap sure_button");
    game->frames(2);
    game->server().releaseHeld("resetEliteCount");
    settle();
    game->frames(2);
    EXPECT_EQ(count("resetEliteCount"), 1u);
    EXPECT_EQ(lastRequest("resetEliteCount")["battleId"], 10104);
    EXPECT_EQ(cardText(1, "num"), "3");
    EXPECT_EQ(screen->getCards()[1].nSweepCount, 3);
    // One of the fourteen resets is spent, while the three challenges come back in full.
    EXPECT_EQ(screen->getCards()[1].nResetNum, 13);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), rmb - 20);
}

// Presses play twice on the cleared card: the first time the hire list is refused and the battle
// list stays, the second time it arrives and the choice opens.
TEST_F(CombatLevelTest, PlayRefreshesTheHireListThenOpensTheChoiceWithTheExtendedTable) {
    // Progress 10102 gives two cards, 10102 as the current one and 10101 below it as cleared.
    open(101, false, {{"BattleScore", Json::object()}}, 10102, 10104);
    ASSERT_EQ(screen->getCards().size(), 2u);
    auto pressPlay = [&](size_t i) {
        auto play = engine::ui::Helper::seekWidgetByName(screen->cardWidget(i), "play_button");
        const engine::Size s = play->getContentSize();
        const engine::Vec2 at = play->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
    };
    auto otherPlay = [&] {
        return engine::ui::Helper::seekWidgetByName(screen->cardWidget(0), "play_button");
    };
    // A refused hire list gives the other buttons back and opens nothing.
    game->server().scriptFault("getEmployFriend", Fault::refuse(5204), 1);
    pressPlay(1);
    settle();
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    // The button of the other card is checked, not the one pressed: a refusal has to make the
    // whole list usable again.
    EXPECT_TRUE(otherPlay()->isTouchEnabled());

    game->runFor(5); // the error's toast goes, and the press's guard window with it
    pressPlay(1); // 10101: cleared, stage 101's three stars
    settle();
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
    // `data` is the table the list was opened with. The screen writes the chosen battle, its stars
    // and its score into that same object and hands it on.
    EXPECT_EQ(data->tBattle.value("id", 0), 10101);
    EXPECT_TRUE(data->defaultBattle);
    EXPECT_EQ(data->star, 3);
    EXPECT_EQ(data->score, 3);
    // One request for the refused press and one for the press that went through.
    EXPECT_EQ(count("getEmployFriend"), 2u);
}

} // namespace
} // namespace level_test
