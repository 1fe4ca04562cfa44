// The result scene's counting, apart from its widgets: the count-ups, the
// experience bar through its level-ups, which hero each server record is shown
// for, and the drops merged by good id.
#include <gtest/gtest.h>

#include <map>

#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "scene/BattleSettlement.h"
#include "ui/battle/ResultProgress.h"

namespace {

std::vector<long long> countAll(long long target) {
    CountUp c{target};
    std::vector<long long> shown;
    for (int i = 0; i < 20; ++i)
        if (auto v = c.tick()) shown.push_back(*v);
    return shown;
}

TEST(ResultCountUp, SmallTargetsAreNeverWrittenLargerOnesClimbInTenTicks) {
    EXPECT_TRUE(countAll(0).empty());
    EXPECT_TRUE(countAll(10).empty());
    EXPECT_TRUE(countAll(-5).empty());
    const auto hundred = countAll(100);
    ASSERT_FALSE(hundred.empty());
    EXPECT_EQ(hundred.front(), 20); // from the full number to 10 + t / 10 at the first tick
    EXPECT_EQ(hundred.back(), 100);
    EXPECT_LE(hundred.size(), 10u);
    const auto odd = countAll(37);
    EXPECT_EQ(odd.front(), 13); // truncated
    EXPECT_EQ(odd.back(), 37);
}

// Levels 1-3 need 100 experience, level 4 none (a table without it), level 5 200.
long long tableExp(int level) {
    static const std::map<int, long long> t = {{1, 100}, {2, 100}, {3, 100}, {4, 0}, {5, 200}};
    auto it = t.find(level);
    return it == t.end() ? 0 : it->second;
}

struct BarRun {
    int levelUps = 0;
    int frames = 0;
    ExpBarProgress end;
};

BarRun runBar(ExpBarProgress bar) {
    BarRun r;
    for (; r.frames < 2000 && !bar.settled(); ++r.frames) r.levelUps += bar.step();
    // Once settled it stays: no level-up ever after.
    for (int i = 0; i < 500; ++i) r.levelUps += bar.step();
    r.end = bar;
    return r;
}

TEST(ResultExpBar, LevelsGainedAndTheCasesThatMustNotLoop) {
    const struct {
        const char* what;
        int oldLevel;
        long long oldExp;
        int newLevel;
        long long newExp;
        int startLevel, startPercent, levelUps, endLevel, endPercent;
    } cases[] = {
        {"same level", 1, 20, 1, 50, 1, 20, 0, 1, 50},
        {"one level", 1, 50, 2, 30, 1, 50, 1, 2, 30},
        {"three levels: three level-ups", 1, 0, 4, 0, 1, 0, 3, 4, 100},
        {"a lower new level shows it at once, no level-up", 3, 50, 2, 40, 2, 40, 0, 2, 40},
        {"a level whose table experience is 0 shows a full bar", 4, 0, 4, 0, 4, 100, 0, 4, 100},
        {"a level the table lacks shows a full bar", 9, 3, 9, 5, 9, 100, 0, 9, 100},
        {"experience past the level's need is a full bar", 5, 900, 5, 900, 5, 100, 0, 5, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bar = ExpBarProgress::make(c.oldLevel, c.oldExp, c.newLevel, c.newExp, tableExp);
        EXPECT_EQ(bar.shownLevel, c.startLevel);
        EXPECT_EQ(bar.percent, c.startPercent);
        const BarRun r = runBar(bar);
        EXPECT_EQ(r.levelUps, c.levelUps);
        EXPECT_EQ(r.end.shownLevel, c.endLevel);
        EXPECT_EQ(r.end.percent, c.endPercent);
    }
}

std::shared_ptr<BaseGenerals> hero(int id) {
    auto h = BaseGenerals::create();
    h->setId(id);
    return h;
}

TEST(ResultRows, EachRecordGoesToTheBattlesOwnHeroOfItsId) {
    const std::array<std::shared_ptr<BaseGenerals>, 4> generals = {hero(11), nullptr, hero(13), hero(11)};
    const auto rec = [](int id) { return engine::Json{{"heroid", id}, {"level", 2}}; };
    const struct {
        const char* what;
        std::optional<int> hired;
        std::vector<engine::Json> records;
        std::vector<int> slots; // the slot of each row, in order
    } cases[] = {
        {"in record order", 3, {rec(13), rec(11)}, {2, 0}},
        {"a missing record shows nobody else's gain", 3, {rec(13)}, {2}},
        {"more records than heroes", 3, {rec(11), rec(13), rec(11), rec(99), rec(13)}, {0, 2}},
        {"a record for a hero not in the battle", 3, {rec(12)}, {}},
        // The hired hero in slot 4 is the player's own hero 11 too: one row, for slot 1.
        {"a hired hero who is also an own hero", 3, {rec(11), rec(11)}, {0}},
        {"an own hero in slot 4 when nobody was hired", std::nullopt, {rec(11), rec(11)}, {0, 3}},
        {"records without a hero id", 3, {engine::Json::object(), engine::Json("x")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> slots;
        for (const auto& row : planResultRows(generals, c.hired, c.records)) {
            slots.push_back(row.slot);
            EXPECT_EQ(row.hero, generals[size_t(row.slot)]);
        }
        EXPECT_EQ(slots, c.slots);
    }
}

std::shared_ptr<BaseGood> good(int id) {
    auto g = std::make_shared<BaseGood>();
    g->setId(id);
    return g;
}

TEST(ResultGoods, MergedByIdInFirstSeenOrder) {
    auto a = good(20111), b = good(40211), a2 = good(20111);
    const std::vector<std::vector<ResultGood>> groups = {
        {{a, 1}}, {{b, 1}, {a2, 1}}, {}, {{b, 1}, {b, 1}}, {{nullptr, 1}}};
    const auto merged = mergeRewardGoods(groups);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].good->getId(), 20111);
    EXPECT_EQ(merged[0].count, 2); // two monsters dropping it
    EXPECT_EQ(merged[1].good->getId(), 40211);
    EXPECT_EQ(merged[1].count, 3); // one monster dropping it twice, and another
    // The battle's records are not counted on: the inventory never sees the merge.
    EXPECT_EQ(a->getHoldNumber(), good(1)->getHoldNumber());
}

TEST(ResultGoods, CountsStayWithinAStack) {
    const auto merged = mergeRewardGoods({{{good(1), 999}}, {{good(1), 999}}, {{good(2), -4}}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].count, 999);
    EXPECT_EQ(merged[1].count, 1);
}

} // namespace
