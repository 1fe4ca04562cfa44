// Levelling with experience items: the cap test, a use across several levels,
// the bar's frames, and the popup: the grid closing its gap, the hold timing,
// the one request of an opening, a refusal that puts everything back.
#include "DetailsFixture.h"
#include "engine/ui/ScrollView.h"
#include "ui/hero/UpgradeLayer.h"

namespace details_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Room = UpgradeLayer::Room;

// Needs of a small table: 100 a level, level 4 the last; level 3 needs nothing (a hole in the table).
long long smallNeed(int level) {
    switch (level) {
    case 1:
    case 2:
    case 4:
        return 100;
    default:
        return 0;
    }
}

TEST(LevellingRules, TheCapTestIsFreeBelowBothCapsHasRoomAtOneUntilTheBarIsFullAndBlocksAbove) {
    struct Case {
        long long exp;
        int level;
        UpgradeLayer::Caps caps;
        Room want;
    };
    const std::vector<Case> cases = {
        {0, 1, {10, 70}, Room::FREE},      {99, 9, {10, 70}, Room::FREE},
        {99, 10, {10, 70}, Room::ROOM},    {100, 10, {10, 70}, Room::BLOCKED}, // the player's cap
        {99, 70, {75, 70}, Room::ROOM},    {100, 70, {75, 70}, Room::BLOCKED}, // the table's last level
        {0, 11, {10, 70}, Room::BLOCKED},  {0, 71, {75, 70}, Room::BLOCKED},   // above either cap
    };
    auto need = [](int) { return 100LL; };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeLayer::capTest(c.exp, c.level, c.caps, need), c.want)
            << "exp " << c.exp << " at level " << c.level;
    EXPECT_EQ(UpgradeLayer::capTest(0, 3, {4, 4}, smallNeed), Room::BLOCKED) << "a level needing nothing holds";
}

TEST(LevellingRules, AnItemPassesEveryLevelItFillsAndStopsFullAtACap) {
    struct Case {
        const char* what;
        UpgradeLayer::Progress from;
        double value;
        UpgradeLayer::Caps caps;
        UpgradeLayer::Progress want;
    };
    auto need = [](int level) { return 100LL * level; }; // 100, 200, 300, ...
    const std::vector<Case> cases = {
        {"within the level", {1, 10}, 50, {10, 70}, {1, 60}},
        {"exactly to the next", {1, 0}, 100, {10, 70}, {2, 0}},
        {"three levels in one use", {1, 50}, 650, {10, 70}, {4, 100}},
        {"the rest dropped at the player's cap", {2, 0}, 5000, {3, 70}, {3, 300}},
        {"the rest dropped at the table's last level", {69, 0}, 1e6, {80, 70}, {70, 7000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpgradeLayer::Progress got = UpgradeLayer::addExperience(c.from, c.value, c.caps, need);
        EXPECT_EQ(got.level, c.want.level);
        EXPECT_EQ(got.exp, c.want.exp);
    }
    // A hole in the table ends the walk there.
    const UpgradeLayer::Progress hole = UpgradeLayer::addExperience({1, 0}, 1000, {4, 4}, smallNeed);
    EXPECT_EQ(hole.level, 3);
    EXPECT_EQ(hole.exp, 0);
}

TEST(LevellingRules, TheBarPassesALevelIn21FramesThenClimbsAPointAFrame) {
    struct Case {
        UpgradeLayer::Bar from;
        int target;
        double percent;
        int frames;
        UpgradeLayer::Bar want;
        int levelsPassed;
    };
    const std::vector<Case> cases = {
        {{1, 0}, 2, 0, 20, {1, 100}, 0}, // full but not past
        {{1, 0}, 2, 0, 21, {2, 0}, 1},   // past: the next level, from empty
        {{1, 0}, 3, 0, 42, {3, 0}, 2},   // two levels
        {{3, 10}, 3, 15, 3, {3, 13}, 0}, // at the target: one point a frame
        {{3, 10}, 3, 12, 9, {3, 12}, 0}, // and no further
        {{1, 0}, 2, 30, 51, {2, 30}, 1}, // through a level, then up to the target
    };
    for (const Case& c : cases) {
        UpgradeLayer::Bar bar = c.from;
        int passed = 0;
        for (int i = 0; i < c.frames; ++i)
            passed += UpgradeLayer::barFrame(bar, c.target, c.percent) ? 1 : 0;
        EXPECT_EQ(bar.level, c.want.level) << c.frames << " frames";
        EXPECT_DOUBLE_EQ(bar.percent, c.want.percent) << c.frames << " frames";
        EXPECT_EQ(passed, c.levelsPassed);
    }
}

class LevellingTest : public DetailsTest {
protected:
    void openWith(std::vector<std::pair<int, int>> goods, int level = 5, long long exp = 0) {
        PlayerState s;
        s.heroes = {heroRecord(kHero, level, 100, 1, "white", {{"exp", exp}})};
        s.goods = std::move(goods);
        load(s);
        openDetails(kHero);
        ASSERT_TRUE(game->tap("grade_progress_bgwp")) << game->lastError();
        game->runFor(0.3); // popped in
        ASSERT_TRUE(shown("lv_up_eatbook"));
    }
    // The grid's cells in index order (tag 1..n).
    std::vector<engine::ui::WidgetPtr> cells() {
        std::vector<engine::ui::WidgetPtr> out;
        auto grid = find<engine::ui::ScrollView>("scrollView");
        if (!grid) return out;
        for (const auto& child : grid->getInnerContainer()->getChildren())
            if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(child)) out.push_back(w);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->getTag() < b->getTag(); });
        return out;
    }
    void tapCell(int k) { tapNth("canvas_icon", k); }
    void useOnce() {
        ASSERT_TRUE(game->press("Button_eat_eatbook"));
        ASSERT_TRUE(game->release());
        game->frames(1);
    }
};

TEST_F(LevellingTest, UsingTheLastOfAnItemHidesItsCellAndTheLaterCellsCloseTheGapAcrossTheRowEnd) {
    // Six experience items, one of the fourth: using it up moves the fifth from the second row to the first row's end.
    openWith({{60001, 3}, {60002, 3}, {60003, 3}, {60004, 1}, {60007, 2}, {60008, 2}});
    auto before = cells();
    ASSERT_EQ(before.size(), 6u);
    const engine::Vec2 fourth = before[3]->getPosition(), fifth = before[4]->getPosition();
    EXPECT_GT(fourth.x, fifth.x) << "the fourth ends the first row";
    tapCell(4);
    useOnce();
    auto after = cells();
    EXPECT_FALSE(after[3]->isVisible());
    EXPECT_EQ(after[4]->getPosition(), fourth);
    EXPECT_EQ(after[5]->getPosition(), fifth);
    EXPECT_EQ(held(60004), 0);
    // Nothing is selected now: the next press tells so and uses nothing.
    useOnce();
    EXPECT_THAT(toasts(), ElementsAre("没有物品可供武将升级"));
}

TEST_F(LevellingTest, HoldingTheButtonUsesOneAtOnceNoneForASecondThenOneEveryFifthOfASecond) {
    openWith({{60001, 20}});
    ASSERT_TRUE(game->press("Button_eat_eatbook"));
    EXPECT_EQ(held(60001), 19);
    game->runFor(0.95);
    EXPECT_EQ(held(60001), 19) << "none during the rest of the first second";
    game->runFor(0.3); // 1.25 s: the first repeat at 1.2 s
    EXPECT_EQ(held(60001), 18);
    game->runFor(0.4); // 1.65 s: 1.4 and 1.6
    EXPECT_EQ(held(60001), 16);
    ASSERT_TRUE(game->release());
    game->runFor(1);
    EXPECT_EQ(held(60001), 16) << "released: no more";
}

TEST_F(LevellingTest, ClosingSendsOneRequestWithAnEntryPerItemAndNoneWithoutUses) {
    openWith({{60001, 5}, {60002, 5}});
    useOnce();
    useOnce();
    tapCell(2);
    useOnce();
    ASSERT_TRUE(game->tap("no_button_eatbook"));
    game->frames(1);
    // The backdrop acting as well while the popup shrinks sends nothing more.
    settle();
    game->frames(10);
    auto sent = requestsOf("upHeroLevel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["heroId"], kHero);
    std::map<std::string, int> counts;
    for (const auto& e : sent[0]["supplys"])
        counts[e["propid"].get<std::string>()] = e["num"].get<int>();
    EXPECT_EQ(counts, (std::map<std::string, int>{{"60001", 2}, {"60002", 1}}));

    ASSERT_TRUE(game->tap("grade_progress_bgwp"));
    game->runFor(0.3); // popped in
    ASSERT_TRUE(game->tap("Button_return_eatbook"));
    settle();
    EXPECT_EQ(requestsOf("upHeroLevel").size(), 1u) << "an opening without uses sends nothing";
}

TEST_F(LevellingTest, ARefusedLevellingPutsTheItemsAndTheHeroBack) {
    openWith({{60001, 1}, {60002, 4}}, 5, 40);
    const long long expMax = hero()->getExperiencelMax();
    useOnce(); // the only 60001: its record leaves the inventory
    tapCell(2);
    useOnce();
    useOnce();
    ASSERT_NE(hero()->getLevelCurrent(), 5);
    game->server().scriptFault("upHeroLevel", devserver::Fault::refuse(8001), 1);
    ASSERT_TRUE(game->tap("no_button_eatbook"));
    settle();
    game->frames(2);
    EXPECT_THAT(toasts(), ElementsAre("经验书不足"));
    EXPECT_EQ(held(60001), 1) << "an emptied item is held again";
    EXPECT_EQ(held(60002), 4);
    EXPECT_EQ(hero()->getLevelCurrent(), 5);
    EXPECT_EQ(hero()->getExperienceCurrent(), 40);
    EXPECT_EQ(hero()->getExperiencelMax(), expMax);
    EXPECT_EQ(text("hero_levelwp"), "5");
}

TEST_F(LevellingTest, AHeroAtThePlayersCapWithAFullBarIsRefusedAndUsesNothing) {
    setPlayerLevel(1); // the hero cap of player level 1 is 6
    UserData::getInstance().setHeroMaxLevel(6);
    openWith({{60003, 3}}, 5, 0);
    useOnce(); // 2000 experience: level 5 (730) fills, level 6 (960) is the cap and stops full
    EXPECT_EQ(hero()->getLevelCurrent(), 6);
    EXPECT_EQ(hero()->getExperienceCurrent(), 960);
    useOnce();
    EXPECT_THAT(toasts(), ElementsAre("达到等级限制，无法升级。"));
    EXPECT_EQ(held(60003), 2);
}

} // namespace
} // namespace details_test
