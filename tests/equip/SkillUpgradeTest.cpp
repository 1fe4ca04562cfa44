// The skill upgrade popup: the test codes in their order, the costs, the
// countdown and the full-points notice, a closed slot's quiet re-show, and the
// upgrade against the local server (accepted, accepted without the gold, a
// reply for another hero, refused into the forced logout).
#include "EquipFixture.h"

namespace equip_test {
namespace {

using Code = SkillUpgrade::Code;

// isSkillLevelUp answers with a single code, so each row lets several conditions fail at once and
// the code shows which is tested first. In the first row slot 2 is closed, its skill stands at the
// hero's level, and there is neither a point nor gold, yet the answer is CLOSED.
TEST_F(EquipTest, TheUpgradeTestReportsAClosedSlotThenTheCapThenThePointsThenTheGold) {
    struct Case {
        const char* what;
        Json record;
        int slot;
        long long points, gold;
        int want;
    };
    auto skills = [](int s1, int s2, int s3, int s4) {
        return Json{{"skill_1", s1}, {"skill_2", s2}, {"skill_3", s3}, {"skill_4", s4}};
    };
    // The later rows sit on both sides of a cap, with points and gold to spare so that nothing
    // else can refuse. Slot 1 is capped at the hero's level, slot 3 at 20 below it and slot 4 at
    // 40 below it: at level 25 slot 3 passes at 4 and stops at 5.
    const std::vector<Case> cases = {
        {"a closed slot before the cap", heroRecord(kHero, 1, 100, 1, "white", skills(1, 1, 1, 1)), 2, 0, 0,
         Code::CLOSED},
        {"the cap before the points", heroRecord(kHero, 1, 100, 1, "white", skills(1, 1, 1, 1)), 1, 0, 0,
         Code::AT_CAP},
        {"the points before the gold", heroRecord(kHero, 5, 100, 1, "white", skills(1, 1, 1, 1)), 1, 0, 0,
         Code::NO_POINT},
        {"gold one short of the cost", heroRecord(kHero, 5, 100, 1, "white", skills(1, 1, 1, 1)), 1, 3, 124,
         Code::NO_GOLD},
        {"gold equal to the cost passes", heroRecord(kHero, 5, 100, 1, "white", skills(1, 1, 1, 1)), 1, 3, 125,
         Code::OK},
        {"purple level 45, slot 4 at 5: the cap is 45 - 40",
         heroRecord(kHero, 45, 100, 1, "purple", skills(1, 1, 1, 5)), 4, 5, 99999, Code::AT_CAP},
        {"purple level 45, slot 4 at 4", heroRecord(kHero, 45, 100, 1, "purple", skills(1, 1, 1, 4)), 4, 5, 99999,
         Code::OK},
        {"blue level 25, slot 3 at 4", heroRecord(kHero, 25, 100, 1, "blue", skills(1, 1, 4, 1)), 3, 5, 99999,
         Code::OK},
        {"blue level 25, slot 3 at 5: the cap is 25 - 20", heroRecord(kHero, 25, 100, 1, "blue", skills(1, 1, 5, 1)),
         3, 5, 99999, Code::AT_CAP},
        {"blue level 25, slot 2 at 24", heroRecord(kHero, 25, 100, 1, "blue", skills(1, 24, 1, 1)), 2, 5, 99999,
         Code::OK},
        {"blue level 25, slot 1 at 25", heroRecord(kHero, 25, 100, 1, "blue", skills(25, 1, 1, 1)), 1, 5, 99999,
         Code::AT_CAP},
        {"blue level 25, slot 4 still closed", heroRecord(kHero, 25, 100, 1, "blue", skills(1, 1, 1, 1)), 4, 5, 99999,
         Code::CLOSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.record};
        load(s);
        // Points and gold are set after load, so nothing load puts into the wallet can replace the
        // row's figures.
        UserData::getInstance().setUserSkillPoint(c.points);
        UserData::getInstance().setUserGold(c.gold);
        const BaseGenerals& h = *hero();
        // The cost is worked out from the same hero and slot and handed in, so the two gold rows
        // rest on slot 1 costing 125 at level 1: 124 is refused and 125 passes.
        EXPECT_EQ(SkillUpgrade::isSkillLevelUp(h, c.slot, SkillUpgrade::costOf(h, c.slot)), c.want);
    }
}

// The level looked up is the one the skill has now, not the one it is going to. Slot 1 costs 125
// at level 1 and 150 at level 2. Level 70 still has a row, while level 75 has none and gives 0
// instead of an error.
TEST_F(EquipTest, TheCostIsTheSlotsRowAtTheSkillsLevelAndNothingWithoutARow) {
    struct Case {
        int slot, level;
        long long cost;
    };
    const std::vector<Case> cases = {{1, 1, 125}, {1, 2, 150}, {2, 1, 150}, {3, 1, 187}, {4, 2, 300}, {1, 70, 1850},
                                     {1, 75, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " at " + std::to_string(c.level));
        Json skills = Json::object();
        // The record carries just the slot under test, so a cost read from another slot's level
        // would not match.
        skills["skill_" + std::to_string(c.slot)] = c.level;
        PlayerState s;
        s.heroes = {heroRecord(kHero, 0, 100, 1, "purple", skills)};
        load(s);
        EXPECT_EQ(SkillUpgrade::costOf(*hero(), c.slot), c.cost);
    }
}

// The text depends on the seconds alone, so this needs no fixture. Minutes are not padded and
// seconds are padded to two digits: 360 gives "6:00" and 5 gives "0:05".
TEST(SkillCountdown, MinutesAndTwoDigitSeconds) {
    const std::vector<std::pair<long long, std::string>> cases = {{360, "6:00"}, {59, "0:59"}, {5, "0:05"}, {0, "0:00"}};
    for (const auto& [seconds, want] : cases)
        EXPECT_EQ(SkillUpgrade::countdownText(seconds), want) << seconds;
}

TEST_F(EquipTest, TheFullPointsNoticeShowsAtTenInPlaceOfTheCountdown) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100)};
    load(s);
    // Ten and nine are the two sides of the limit. The popup is opened anew for each, so it fills
    // itself from the wallet just set.
    for (long long points : {10LL, 9LL}) {
        SCOPED_TRACE(points);
        wallet(20000, points);
        openSkill(1);
        EXPECT_EQ(shown("points_full_wordSK"), points == 10);
        EXPECT_EQ(shown("time_skill"), points != 10);
        EXPECT_EQ(text("points_num_Sk"), std::to_string(points));
        // The countdown label keeps a text even at ten points, where it is hidden. Four characters
        // is the shortest form, as in "0:00".
        EXPECT_EQ(text("time_skill").size() >= 4, true) << text("time_skill");
        press("no_button_sk");
        game->runFor(0.3);
    }
}

// The same slot is shown twice for different reasons: once because it was chosen, which toasts,
// and once because the clock brought a new point, which must not. A toast on the clock's re-show
// would come back without the player having touched anything.
TEST_F(EquipTest, AClosedSlotToastsWhenChosenButNotOnTheClocksReShow) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100)};
    load(s);
    wallet(20000, 5);
    openSkill(3);
    EXPECT_THAT(toasts(), ::testing::Contains(std::string("进阶到蓝色解锁。")));
    EXPECT_EQ(text("next_level_explainsk"), "进阶到蓝色解锁。");
    // The button is dimmed but still takes a press; the later press relies on that to get its
    // explanation.
    EXPECT_FALSE(find("skill_up_Button")->isBright());
    EXPECT_TRUE(shown("skill_red_rightsk03"));
    EXPECT_FALSE(shown("skill_red_rightsk01"));
    // Opening has already toasted, so what follows is measured against this count and not against
    // zero.
    const std::size_t afterOpening = toasts().size();
    // The next point comes due: the clock shows the slot again, quietly.
    game->advanceClock(400);
    // Moving the clock does nothing by itself; the popup needs frames to notice that the point is
    // due.
    game->frames(3);
    EXPECT_EQ(toasts().size(), afterOpening);
    // The player's own press says why.
    press("skill_up_Button");
    // The opening's toast had the same words, so the last toast alone would prove nothing. The
    // count has to grow first.
    ASSERT_GT(toasts().size(), afterOpening);
    EXPECT_EQ(toasts().back(), "进阶到蓝色解锁。");
    EXPECT_EQ(countOfWord("upHeroSkill"), 0);
    // An icon tap is a choice too (once the toast, which holds every touch, has gone).
    game->runFor(3);
    press("icon_skill1_sk");
    EXPECT_TRUE(shown("skill_red_rightsk01"));
    EXPECT_EQ(text("LV_num_skill"), "1");
}

// One upgrade is checked in three places that could drift apart: the game's own data, the popup's
// labels and the server's record. From 5000 gold, 10 points and level 3, the 210 cost leaves 4790
// gold, 9 points and level 4 in all of them.
TEST_F(EquipTest, AnAcceptedUpgradeAgreesWithTheServerOnGoldPointsAndLevelAndCountsOneTask) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 12, 100, 1, "green", {{"skill_2", 3}})};
    load(s);
    wallet(5000, 10);
    openSkill(2);
    EXPECT_EQ(text("coin"), "210"); // slot 2 from level 3
    EXPECT_TRUE(find("skill_up_Button")->isBright());
    press("skill_up_Button");
    untilAnswered();
    // The reply has arrived by now; the frames let the popup redraw before its labels are read.
    game->frames(2);
    EXPECT_EQ(countOfWord("upHeroSkill"), 1);
    EXPECT_EQ(requestsOf("upHeroSkill").front()["heroid"], kHero);
    EXPECT_EQ(requestsOf("upHeroSkill").front()["skill_no"], 2);
    // Skills are indexed from 1 here, matching the slot number and the "skill_2" key.
    EXPECT_EQ(hero()->getBaseSkillByIndex(2)->getLevel(), 4);
    EXPECT_EQ(UserData::getInstance().getUserGold(), 5000 - 210);
    EXPECT_EQ(UserData::getInstance().getUserSkillPoint(), 9);
    EXPECT_EQ(text("LV_num_skill"), "4");
    EXPECT_EQ(text("points_num_Sk"), "9");
    // Dropping from 10 to 9 leaves the full mark, so the countdown has to appear in the popup that
    // is already open.
    EXPECT_TRUE(shown("time_skill"));
    const Json player = serverPlayer();
    EXPECT_EQ(player["gold"], 5000 - 210);
    EXPECT_EQ(player["skillPoint"], 9);
    EXPECT_EQ(player["heros"][std::to_string(kHero)]["skill_2"], 4);
    // ElementsAre also fails on an extra entry, so a task counted twice for one upgrade would
    // show.
    EXPECT_THAT(tasks->counted, ::testing::ElementsAre(std::pair<int, int>{g_enum_n_task_type::SKILL_UP, 1}));
}

// The replies are written by hand because they leave out or swap parts of a usual one. What a
// reply lacks is either worked out from the request, as the gold is, or left as it was, as the
// points are.
TEST_F(EquipTest, RepliesWithoutTheGoldOrWithAnotherHeroApplyOnlyWhatTheyCarry) {
    struct Case {
        const char* what;
        Json reply;
        long long gold;
        int level;
        long long points;
    };
    Json mine = heroRecord(kHero, 12, 100, 1, "green", {{"skill_1", 3}});
    Json other = heroRecord(102, 12, 100, 1, "green", {{"skill_1", 9}});
    // Each row starts at level 2 with 5000 gold and 4 points. Without new_gold the cost of 150
    // comes off, leaving 4850, but the points stay at 4 because no skillpointRecover came. In the
    // last row the gold becomes 100 while the hero stays at level 2.
    const std::vector<Case> cases = {
        {"no new_gold: the tested cost comes off", Json{{"status", 200}, {"hero", mine}}, 5000 - 150, 3, 4},
        {"the server's gold and points", Json{{"status", 200}, {"hero", mine}, {"new_gold", 77},
                                              {"skillpointRecover", {{"new_point", 2}, {"next_time", 100}}}},
         77, 3, 2},
        {"another hero's record is not applied", Json{{"status", 200}, {"hero", other}, {"new_gold", 100}}, 100, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {heroRecord(kHero, 12, 100, 1, "green", {{"skill_1", 2}})};
        load(s);
        wallet(5000, 4);
        openSkill(1);
        std::vector<HttpPendingRequest> sent;
        setHttpRequestInterceptor([&](HttpPendingRequest r, const Json&) { sent.push_back(std::move(r)); });
        press("skill_up_Button");
        // The interceptor holds a reference to this round's vector, so it is taken away before the
        // vector goes out of scope; later requests also go their normal way again.
        setHttpRequestInterceptor(nullptr);
        ASSERT_EQ(sent.size(), 1u);
        // Both the transport status and the status in the body are 200, so the reply takes the
        // accepted path.
        handleHttpCompletion(sent.front(), engine::HttpResponse{true, 200, c.reply.dump(), ""});
        game->frames(2);
        EXPECT_EQ(UserData::getInstance().getUserGold(), c.gold);
        EXPECT_EQ(hero()->getBaseSkillByIndex(1)->getLevel(), c.level);
        EXPECT_EQ(UserData::getInstance().getUserSkillPoint(), c.points);
        press("no_button_sk");
        game->runFor(0.3);
    }
}

TEST_F(EquipTest, AReplyAfterThePopupClosedStillChangesTheHeroAndTheWallet) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 12, 100, 1, "green", {{"skill_1", 2}})};
    load(s);
    wallet(5000, 4);
    openSkill(1);
    // The hold is set before the press, so the request is already waiting when the popup closes.
    game->server().scriptFault("upHeroSkill", devserver::Fault::hold(), 1);
    press("skill_up_Button");
    press("no_button_sk");
    game->runFor(0.5);
    // The popup has to be gone before the reply is released; otherwise this would repeat the
    // ordinary upgrade with the popup open.
    EXPECT_EQ(countOf("Skill_points_table"), 0);
    game->server().releaseHeld("upHeroSkill");
    untilAnswered();
    // The reply is applied without the popup: level 2 becomes 3, the cost of 150 leaves 4850 gold,
    // and one of the 4 points is spent.
    EXPECT_EQ(hero()->getBaseSkillByIndex(1)->getLevel(), 3);
    EXPECT_EQ(UserData::getInstance().getUserGold(), 5000 - 150);
    EXPECT_EQ(UserData::getInstance().getUserSkillPoint(), 3);
}

TEST_F(EquipTest, ARefusedUpgradeLogsThePlayerOutToTheTitle) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 12, 100, 1, "green")};
    load(s);
    wallet(5000, 4);
    openSkill(1);
    game->server().scriptFault("upHeroSkill", devserver::Fault::refuse(7201), 1);
    press("skill_up_Button");
    untilAnswered();
    // The toast is looked for before time runs on, since the move to the title follows it.
    EXPECT_THAT(toasts(), ::testing::Contains(std::string(SkillUpgrade::kFailed)));
    game->runFor(3);
    EXPECT_EQ(sceneId(), -1) << "the title";
    // Still one request after the logout, so the refusal was not answered with another try.
    EXPECT_EQ(countOfWord("upHeroSkill"), 1);
}

TEST_F(EquipTest, TheLocalRefusalsToastInTheirOrderAndSendNothing) {
    struct Case {
        const char* what;
        Json record;
        int slot;
        long long gold, points;
        const char* toast;
    };
    // Same order as the test codes, now seen through the popup. The first row lacks points and
    // gold too and still tells of the cap; the last has its point and is one gold short of 125.
    const std::vector<Case> cases = {
        {"at the cap", heroRecord(kHero, 3, 100, 1, "green", {{"skill_1", 3}}), 1, 0, 0, SkillUpgrade::kCapped},
        {"no point", heroRecord(kHero, 5, 100, 1, "green"), 1, 0, 0, SkillUpgrade::kNoPoint},
        {"too little gold", heroRecord(kHero, 5, 100, 1, "green"), 1, 124, 1, SkillUpgrade::kNoGold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.record};
        load(s);
        wallet(c.gold, c.points);
        openSkill(c.slot);
        press("skill_up_Button");
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), c.toast);
        // Free again at once: a second press toasts again rather than "升级中".
        press("skill_up_Button");
        EXPECT_EQ(toasts().back(), c.toast);
        EXPECT_EQ(countOfWord("upHeroSkill"), 0);
        press("no_button_sk");
        game->runFor(0.3);
    }
}

} // namespace
} // namespace equip_test

namespace equip_test {
namespace {

// The tutorial as the popups call it: every step with the hero it was given, every arrow taken down.
struct RecordingGuide : ManagerGuide {
    bool doing = true;
    std::vector<std::pair<engine::Node*, std::shared_ptr<BaseGenerals>>> steps;
    std::vector<engine::Node*> arrowsRemoved;
    bool isGuideDoing() const override { return doing; }
    void nextGuideStep(engine::Node* scene, const SceneValue& data) override {
        auto d = data.as<GeneralsDetailsData>();
        // A step that comes without details data is recorded with a null hero, which tells an
        // opening step from a closing one.
        steps.emplace_back(scene, d ? d->hero : nullptr);
    }
    void removeArrow(engine::Node* root) override { arrowsRemoved.push_back(root); }
};

TEST_F(EquipTest, TheSkillPopupStepsTheGuideWithItsHeroAndTakesDownTheArrowOnItsLayer) {
    auto owned = std::make_unique<RecordingGuide>();
    // Ownership moves to the global on the next line, so this plain pointer is how the test reads
    // the records. It stays good as long as that guide remains installed.
    RecordingGuide* guide = owned.get();
    g_managerguide = std::move(owned);
    PlayerState s;
    s.heroes = {heroRecord(kHero, 5, 100, 1, "green")};
    load(s);
    // With no points and no gold the upgrade press is refused on the spot, so no reply can add
    // steps of its own.
    wallet(0, 0);
    for (const char* close : {"no_button_sk", "canvas_skill"}) {
        SCOPED_TRACE(close);
        guide->steps.clear();
        guide->arrowsRemoved.clear();
        openSkill(1);
        // Opening steps the details scene without data.
        ASSERT_FALSE(guide->steps.empty());
        EXPECT_EQ(guide->steps.back().first, root().get());
        EXPECT_EQ(guide->steps.back().second, nullptr);
        // The panel sits in the layout root and that root in the popup layer, hence two parents
        // up.
        engine::Node* popupLayer = find("Skill_points_table")->getParent()->getParent();
        press("icon_skill2_sk");
        press("skill_up_Button"); // refused locally: no point
        // One removal for the icon tap and one for the upgrade press, both on the popup's layer
        // and not on the scene root. A refused press takes the arrow down as well.
        EXPECT_EQ(guide->arrowsRemoved, (std::vector<engine::Node*>{popupLayer, popupLayer}));
        game->runFor(3);
        // Opening has already added a step, so the closing one is recognised by the count growing
        // past this.
        const std::size_t before = guide->steps.size();
        if (std::string(close) == "canvas_skill")
            ASSERT_TRUE(game->run("touch 20 1260")) << game->lastError();
        else
            press(close);
        game->runFor(0.3);
        ASSERT_GT(guide->steps.size(), before);
        EXPECT_EQ(guide->steps.back().first, root().get());
        // Closing hands the hero over, unlike opening, whichever of the two ways was used to
        // close.
        EXPECT_EQ(guide->steps.back().second, hero());
        EXPECT_EQ(countOf("Skill_points_table"), 0);
    }
}

} // namespace
} // namespace equip_test
