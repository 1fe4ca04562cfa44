// The battle background over a small table: the tiles each leg appends per
// layer, the effect-only layer, the foreground's height, the runs' callbacks to
// the frame, the mask applied once per layer, and the scene names the table lacks.
#include <array>
#include <cmath>
#include <vector>

#include "GroundFixture.h"
#include "layer/BattleGround.h"

namespace ground_test {
namespace {

using engine::Json;

// Every tile 720 wide; the foreground's base must not matter.
Json backgroundTable() {
    return Json::parse(R"({
      "test_ground": {
        "music": "zhandou_1",
        "far": {"base": 420, "file": "battle_bg_1_far.jpg", "type": "jpg"},
        "middle": {"base": 260, "file": "battle_bg_1_middle.jpg", "type": "jpg"},
        "near": {"base": 0, "file": "battle_bg_1_near.jpg", "type": "jpg"},
        "fg": {"base": 300, "file": "battle_bg_1_near.jpg", "type": "jpg"}
      },
      "effect_only": {
        "far": {"base": 400, "effectInfo": {"eftBoneName": "scene_cloud", "anniName": "play"}},
        "middle": {"base": 200, "file": "battle_bg_1_middle.jpg", "type": "jpg",
                   "effectInfo": {"eftBoneName": "scene_leaf", "anniName": "play"}},
        "near": {"base": 0, "file": "", "type": "jpg"},
        "fg": {"file": "", "type": "jpg"}
      }
    })");
}

class BattleGroundTest : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        allScene = backgroundTable();
    }
    std::shared_ptr<BattleGround> make(const std::string& name) {
        auto ground = BattleGround::create(name);
        scene->addChild(ground->getBgLayer(), 0);
        scene->addChild(ground->getFgLayer(), 10);
        return ground;
    }
    static std::array<size_t, 4> tiles(const BattleGround& g) {
        std::array<size_t, 4> n{};
        for (int i = 0; i < 4; ++i) n[size_t(i)] = g.getLayer(i).spriteArray.size();
        return n;
    }
    // Runs frames until the flag is up (at most limit frames); the frames it took.
    int until(const bool& done, int limit) {
        const int start = frame;
        while (!done && frame - start < limit) frames(1);
        return frame - start;
    }
};

TEST_F(BattleGroundTest, EachLegAppendsTheTilesItNeedsPerLayer) {
    auto g = make("test_ground");
    EXPECT_EQ(tiles(*g), (std::array<size_t, 4>{1, 1, 1, 1}));
    struct Leg {
        float duration, distance;
        std::array<size_t, 4> after; // far, middle, near, fg
    };
    // 1600 px at the default ratios 0.05, 0.5, 1, 1.2; then 560, for which the near layer's
    // need is exactly 0 (one tile); then the boss run's backward and standing legs, which add none.
    const std::vector<Leg> legs = {
        {2, 1600, {2, 3, 4, 4}},
        {1, 560, {4, 4, 5, 5}},
        {1, -200, {4, 4, 5, 5}},
        {1.5f, 0, {4, 4, 5, 5}},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.distance);
        bool done = false;
        g->run(leg.duration, leg.distance, std::nullopt, [&] { done = true; });
        EXPECT_EQ(tiles(*g), leg.after);
        until(done, 400);
        ASSERT_TRUE(done);
    }
    // Tiles sit side by side from x 0.
    const auto& near = g->getLayer(2).spriteArray;
    for (size_t i = 0; i < near.size(); ++i) EXPECT_FLOAT_EQ(near[i]->getPositionX(), 720.0f * float(i));
}

TEST_F(BattleGroundTest, ARunToTheNextMonsterMovesEachLayerByItsRatio) {
    auto g = make("test_ground");
    bool done = false;
    g->runToEnemy({[&] { done = true; }});
    EXPECT_EQ(until(done, 400), 120); // 2 s
    g->getParallaxNode()->updateChildPositions();
    const std::array<float, 4> expected = {-80, -800, -1600, -1920};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(g->getLayer(i).key);
        EXPECT_NEAR(g->getLayer(i).layer->getWorldPosition().x, expected[size_t(i)], 0.01);
    }
    // The back layers keep their heights over the ground line; the foreground sits on it.
    EXPECT_NEAR(g->getLayer(0).layer->getWorldPosition().y, 505 + 420, 0.01);
    EXPECT_NEAR(g->getLayer(1).layer->getWorldPosition().y, 505 + 260, 0.01);
    EXPECT_FLOAT_EQ(g->getFgLayer()->getPositionY(), 505);
    EXPECT_FLOAT_EQ(g->getLayer(3).spriteArray.front()->getPositionY(), 0);
    EXPECT_EQ(g->getGroundYBase(), 505);
    EXPECT_EQ(g->getSceneMusic(), std::optional<std::string>("zhandou_1"));
}

TEST_F(BattleGroundTest, TheBossRunCallsItsSixCallbacksAtTheEndsOfItsLegs) {
    struct Case {
        const char* name;
        int pausedFrames; // frames at time scale 0 right after the start
    };
    for (const Case c : {Case{"running", 0}, Case{"paused a second", 60}}) {
        SCOPED_TRACE(c.name);
        auto g = make("test_ground");
        std::vector<int> at;
        std::vector<BattleGround::Callback> callbacks;
        for (int k = 0; k < 6; ++k) callbacks.push_back([&] { at.push_back(frame); });
        const int start = frame;
        g->runToBoss(callbacks);
        director().getScheduler().setTimeScale(0);
        frames(c.pausedFrames);
        director().getScheduler().setTimeScale(1);
        frames(700);
        ASSERT_EQ(at.size(), 6u);
        // 2, 5, 7.5, 8.3, 9.8 and 10.8 s after the start.
        const std::array<double, 6> seconds = {2, 5, 7.5, 8.3, 9.8, 10.8};
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(at[k] - start - c.pausedFrames, int(std::lround(seconds[k] * 60))) << "callback " << k + 1;
        // 800 px/s for 5 s, 1800 px/s for 2.5 s, 720 px slowing down, then 200 px back.
        EXPECT_NEAR(g->getParallaxNode()->getPositionX(), -(4000 + 4500 + 720 - 200), 0.5);
        EXPECT_NEAR(g->getFgLayer()->getPositionX(), -(4000 + 4500 + 720 - 200) * 1.2, 0.5);
        g->getBgLayer()->removeFromParent();
        g->getFgLayer()->removeFromParent();
    }
}

TEST_F(BattleGroundTest, ARunToTheDragonStandsForHalfASecond) {
    auto g = make("test_ground");
    bool done = false;
    g->runToBaiLong({[&] { done = true; }});
    EXPECT_EQ(until(done, 100), 30);
    EXPECT_FLOAT_EQ(g->getParallaxNode()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(g->getFgLayer()->getPositionX(), 0);
    EXPECT_EQ(tiles(*g), (std::array<size_t, 4>{1, 1, 1, 1}));
}

TEST_F(BattleGroundTest, TheMaskIsAppliedOncePerLayerAndTheTableKeepsNoMark) {
    auto g = make("test_ground");
    for (int i = 0; i < 3; ++i) {
        bool done = false;
        g->runToEnemy({[&] { done = true; }});
        until(done, 400);
    }
    EXPECT_EQ(g->getMaskApplications(), 4); // one per layer, the foreground too (its own copy of the entry)
    EXPECT_EQ(g_nativeutil->getJpgMask("res/battleground/battle_bg_1_far.jpg"),
              "res/battleground/battle_bg_1_far_Black.jpg");
    EXPECT_FALSE(allScene["test_ground"]["far"].contains("init"));
    // A second battle applies the masks again.
    EXPECT_EQ(BattleGround::create("test_ground")->getMaskApplications(), 4);
}

TEST_F(BattleGroundTest, AnEffectOnlyLayerShowsOneEffectThatScrollsAway) {
    auto g = make("effect_only");
    bool done = false;
    g->runToEnemy({[&] { done = true; }});
    until(done, 400);
    const auto& far = g->getLayer(0);
    EXPECT_TRUE(far.spriteArray.empty());
    ASSERT_EQ(far.eftSpriteArray.size(), 1u);
    EXPECT_FLOAT_EQ(far.eftSpriteArray[0]->getPositionX(), -70);
    g->getParallaxNode()->updateChildPositions();
    EXPECT_NEAR(far.eftSpriteArray[0]->getWorldPosition().x, -70 - 80, 0.01);
    // A tiled layer with an effect carries one copy per tile, at the tile.
    const auto& middle = g->getLayer(1);
    ASSERT_EQ(middle.eftSpriteArray.size(), middle.spriteArray.size());
    EXPECT_FLOAT_EQ(middle.eftSpriteArray.back()->getPositionX(), middle.spriteArray.back()->getPositionX());
    EXPECT_FALSE(g->getSceneMusic());
}

TEST_F(BattleGroundTest, AnUnknownSceneGivesAPlainBackgroundThatStillRuns) {
    auto g = make("no_such_scene");
    EXPECT_FALSE(g->hasSceneEntry());
    EXPECT_FALSE(g->getSceneMusic());
    bool done = false;
    g->runToEnemy({[&] { done = true; }});
    EXPECT_EQ(until(done, 400), 120);
    EXPECT_EQ(tiles(*g), (std::array<size_t, 4>{0, 0, 0, 0}));
}

TEST_F(BattleGroundTest, ALayerWhoseFirstTileHasNoWidthGetsNoMoreTiles) {
    auto g = make("test_ground");
    g->getLayer(2).spriteArray.front()->setContentSize({0, 270});
    bool done = false;
    g->runToEnemy({[&] { done = true; }});
    until(done, 400);
    EXPECT_EQ(g->getLayer(2).spriteArray.size(), 1u);
    EXPECT_EQ(g->getLayer(1).spriteArray.size(), 3u);
}

} // namespace
} // namespace ground_test
