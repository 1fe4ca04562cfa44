// The result pop-up: every reward applied before anything is revealed, the rows
// revealed in order, what a malformed reply gives, and the level-up pop-up of a
// gain across a level on the pop-up's own layer.
#include "sweep/SweepFixture.h"

#include "engine/Scene.h"
#include "ui/level/Sweeping.h"
#include "util/Popup.h"

namespace sweep_test {
namespace {

// Shows the pop-up from a hand-written reply, with no sweep request to the server, so the checks
// look at the client's figures only.
class SweepResultTest : public SweepTest {
protected:
    std::string userName() const override { return "sweeper2"; }
    void SetUp() override {
        SweepTest::SetUp();
        prepare({});
        // The pop-up is put on the home page, not on a battle list; the two frames let the scene
        // become the running one before show adds a layer to it.
        run("open-scene HOME_PAGE_SCENE");
        game->frames(2);
    }
    // The pop-up shown on the running scene.
    engine::NodePtr show(const Json& reply, long long n) {
        // Held in the member so the object outlives this call while its layer stands. Another call
        // replaces it, so a test showing several pop-ups finishes with one before the next.
        popup = Sweeping::create();
        // n is the number of sweeps asked for and need not match the members in the reply; the
        // malformed cases rely on that.
        engine::NodePtr layer = popup->showInfo(reply, n);
        engine::Director::getInstance().getRunningScene()->addChild(layer, 100);
        closeLayer(*popup, layer);
        return layer;
    }
    // Gives the number each row shows, top to bottom, with "?" for a row lacking the text. An
    // empty result means no rows or no list.
    static std::vector<std::string> rowNumbers(const engine::NodePtr& layer) {
        std::vector<std::string> out;
        auto list = std::dynamic_pointer_cast<engine::ui::ListView>(
            engine::ui::Helper::seekWidgetByName(layer, "sweep_slide"));
        if (!list) return out;
        for (const auto& row : list->getItems()) {
            auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(row, "number"));
            out.push_back(t ? t->getString() : "?");
        }
        return out;
    }
    // A close button that is absent counts as not shown, the same as a hidden one.
    static bool closeShown(const engine::NodePtr& layer) {
        auto w = engine::ui::Helper::seekWidgetByName(layer, "sweep_close");
        return w && w->isVisible();
    }
    // Counts direct children that hold the widget anywhere below them, so a child counts once
    // however deep it sits. Asked of the scene, it also sees a level-up pop-up inside the result
    // layer.
    static int levelUpsOn(engine::Node* layer) {
        int n = 0;
        for (const auto& child : layer->getChildren())
            if (engine::ui::Helper::seekWidgetByName(child, "player_own_class_upbg")) ++n;
        return n;
    }
    // One sweep's entry of a reply. Replies hold these under "1", "2" and so on, beside other keys
    // such as "status".
    static Json member(Json goods, long long gold, long long exp, Json extra = Json::array()) {
        return {{"award_list", std::move(goods)}, {"extra_award", std::move(extra)}, {"gold_award", gold},
                {"exp_award", exp}};
    }

    std::shared_ptr<Sweeping> popup;
};

TEST_F(SweepResultTest, EveryRewardIsAppliedAtOnceAndTheRowsAreRevealedInOrder) {
    // The figures before the pop-up are the base for the checks, since a fresh account may already
    // hold gold and goods.
    const long long gold = UserData::getInstance().getUserGold();
    const int pills = g_managergood->getHoldBaseGoogNumById(60001);
    const int fresh = g_managergood->getHoldBaseGoogNumById(20114);
    Json reply{{"status", 200}};
    // The goods id is a number in award_list and a string in extra_award; both forms must count.
    for (int k = 1; k <= 3; ++k)
        reply[std::to_string(k)] = member(Json::array({{{"propid", 60001}, {"num", 2}}}), 70, 5,
                                          k == 2 ? Json::array({{{"propid", "20114"}, {"num", 1}}}) : Json::array());
    // The second sweep has no goods at all: its row still shows its figures.
    reply["2"]["award_list"] = Json::array();
    // Expected gains: gold 3 x 70 = 210; 60001 only from sweeps 1 and 3, so 2 x 2 = 4; one 20114
    // from sweep 2; experience 3 x 5 = 15, too little to leave level 10.
    engine::NodePtr layer = show(reply, 3);
    // Before a single frame: everything applied, one row shown.
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold + 210);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(60001), pills + 4);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(20114), fresh + 1);
    EXPECT_EQ(UserData::getInstance().getUserExp(), 15);
    EXPECT_EQ(rowNumbers(layer), (std::vector<std::string>{"1"}));
    // The button stays hidden while rows are still to come, which is what the loop below waits on.
    EXPECT_FALSE(closeShown(layer));
    std::vector<size_t> seen;
    // Waits at most 40 x 0.5 = 20 seconds of game time. A row count is noted only when it changes,
    // so two rows arriving together would leave {1, 3} and fail.
    for (int i = 0; i < 40 && !closeShown(layer); ++i) {
        game->runFor(0.5);
        if (seen.empty() || seen.back() != rowNumbers(layer).size()) seen.push_back(rowNumbers(layer).size());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(rowNumbers(layer), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(closeShown(layer));
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold + 210) << "nothing applied twice";
    // Index 1 is the second sweep, the one without goods: its gold must still read 70, and its
    // extra-award widget must be fully opaque, as that sweep has an extra good.
    auto row2 = std::dynamic_pointer_cast<engine::ui::ListView>(engine::ui::Helper::seekWidgetByName(layer, "sweep_slide"))
                    ->getItems()[1];
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(row2, "jinbi_number"))
                  ->getString(),
              "70");
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName(row2, "ewaijiangl")->getOpacity(), 255);
}

TEST_F(SweepResultTest, AMalformedReplyGivesWhatItsSoundPartsGiveAndEndsTheRevealAtAGap) {
    // gold and pills are gains, rows the numbers left standing at the end. With members 1 and 3 of
    // 3 the gold is 10 + 30 = 40, yet only row 1 appears, as the reveal stops at the absent 2.
    // Where member 1 is no object there is no row at all, though member 2 still gives its 5. Among
    // the odd entries only the last counts, so 3 pills; a string is accepted as a propid but not
    // as a num.
    struct Case {
        const char* what;
        Json reply;
        long long n;
        long long gold;        // gained
        int pills;             // gained of 60001
        std::vector<std::string> rows;
    } cases[] = {
        {"status and strangers ignored",
         {{"status", 200}, {"extra", {{"gold_award", 999}}}, {"1", member(Json::array(), 10, 0)}}, 1, 10, 0, {"1"}},
        {"a gap ends the reveal; the member after it still counts",
         {{"1", member(Json::array(), 10, 0)}, {"3", member(Json::array(), 30, 0)}}, 3, 40, 0, {"1"}},
        {"a member that is no object", {{"1", "oops"}, {"2", member(Json::array(), 5, 0)}}, 2, 5, 0, {}},
        {"entries naming no good or no whole count above 0 are skipped",
         {{"1", member(Json::array({{{"propid", 99999999}, {"num", 1}},
                                    {{"propid", 60001}, {"num", 0}},
                                    {{"propid", 60001}, {"num", 1.5}},
                                    {{"propid", 60001}, {"num", "2"}},
                                    {{"propid", "abc"}, {"num", 1}},
                                    "junk",
                                    {{"propid", 60001}, {"num", 3}}}),
                       0, 0)}},
         1, 0, 3, {"1"}},
        {"missing or malformed gold and experience count 0",
         {{"1", {{"award_list", Json::array()}, {"extra_award", Json::array()}}},
          {"2", {{"award_list", Json::array()}, {"extra_award", Json::array()}, {"gold_award", "50"}, {"exp_award", -3}}}},
         2, 0, 0, {"1", "2"}},
        {"an N far above the members", {{"1", member(Json::array(), 1, 0)}}, 2000000000, 1, 0, {"1"}},
        {"no member at all", Json::object(), 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, because the gains of earlier cases stay on the account.
        const long long gold = UserData::getInstance().getUserGold();
        const int pills = g_managergood->getHoldBaseGoogNumById(60001);
        engine::NodePtr layer = show(c.reply, c.n);
        // Long enough for these reveals to end. With N at 2000000000 it also shows that the reveal
        // ends at the first absent member and does not count on to N.
        game->runFor(30);
        EXPECT_EQ(UserData::getInstance().getUserGold(), gold + c.gold);
        EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(60001), pills + c.pills);
        EXPECT_EQ(rowNumbers(layer), c.rows);
        // The way out must appear even when no row was shown.
        EXPECT_TRUE(closeShown(layer));
        layer->removeFromParent();
    }
}

TEST_F(SweepResultTest, ExperienceAcrossALevelOpensOneLevelUpPopupOnTheResultLayer) {
    // Level 10 needs 111: three sweeps of 40 cross it once.
    Json reply;
    for (int k = 1; k <= 3; ++k) reply[std::to_string(k)] = member(Json::array(), 0, 40);
    engine::NodePtr layer = show(reply, 3);
    // After two sweeps the sum is 80; the third makes 120, which passes 111 and leaves 120 - 111 =
    // 9 for level 11.
    EXPECT_EQ(UserData::getInstance().getUserLevel(), 11);
    EXPECT_EQ(UserData::getInstance().getUserExp(), 9);
    EXPECT_EQ(levelUpsOn(layer.get()), 1);
    EXPECT_EQ(levelUpsOn(engine::Director::getInstance().getRunningScene()), 1)
        << "the pop-up stands on the result layer, not beside it";
}

TEST_F(SweepResultTest, TheBackdropClosesThePopupAtOnceAndNothingIsLost) {
    const long long gold = UserData::getInstance().getUserGold();
    Json reply;
    // Ten sweeps of 70 gold and one pill make 700 and 10. The experience adds up to 10, so no
    // level-up pop-up comes up to take the touch meant for the backdrop.
    for (int k = 1; k <= 10; ++k) reply[std::to_string(k)] = member(Json::array({{{"propid", 60001}, {"num", 1}}}), 70, 1);
    const int pills = g_managergood->getHoldBaseGoogNumById(60001);
    engine::NodePtr layer = show(reply, 10);
    // Touched before a single frame has run, with nine rows still to come.
    run("touch 360 60");
    // Time in which the rest of the reveal would have run: it must neither fail on the removed
    // layer nor change the figures.
    game->runFor(30);
    // The test's own pointer keeps the layer alive, so its parent can still be asked for after
    // removal.
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold + 700);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(60001), pills + 10);
}

} // namespace
} // namespace sweep_test
