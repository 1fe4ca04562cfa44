// The battle loading screen frame by frame: when its steps run and when it
// finishes, the pause flag from init to the finish (and after its layer leaves
// the scene unfinished), the tips, close before init, the door after the finish.
#include <algorithm>

#include "GroundFixture.h"
#include "LoadingFight.h"
#include "engine/anim/Armature.h"

namespace ground_test {
namespace {

class LoadingFightTest : public GroundTest {
protected:
    FightLoadSteps recording(size_t n) {
        FightLoadSteps steps;
        for (size_t i = 0; i < n; ++i)
            steps.push_back({"step" + std::to_string(i + 1), [this] { ranInFrame.push_back(frame); }});
        return steps;
    }
    std::shared_ptr<LoadingFight> start(size_t n) {
        auto loading = LoadingFight::create();
        loading->init(scene.get());
        loading->load(recording(n));
        return loading;
    }
    std::vector<int> ranInFrame;
};

TEST_F(LoadingFightTest, NStepsRunOneAFrameFromFrameTwoAndFinishOnFrameNPlusTwo) {
    for (size_t n : {size_t(1), size_t(19)}) {
        SCOPED_TRACE(n);
        ranInFrame.clear();
        frame = 0;
        auto loading = start(n);
        EXPECT_TRUE(g_load_update_pause);
        int finishedOn = 0;
        while (frame < int(n) + 5) {
            frames(1);
            if (!finishedOn && loading->isFinished()) finishedOn = frame;
            // The flag stands exactly until the finish.
            EXPECT_EQ(g_load_update_pause, !loading->isFinished()) << "frame " << frame;
        }
        std::vector<int> expected(n);
        for (size_t i = 0; i < n; ++i) expected[i] = int(i) + 2;
        EXPECT_EQ(ranInFrame, expected);
        EXPECT_EQ(finishedOn, int(n) + 2);
        // The loading animation goes at once, the rest of the layer on the next frame.
        EXPECT_EQ(scene->getChildByName(LoadingFight::kLayerName), nullptr);
    }
}

TEST_F(LoadingFightTest, ItCoversTheSceneWithTheDoorTheLoadingAnimationTheHeadingAndATip) {
    auto loading = start(3);
    auto layer = scene->getChildByName(LoadingFight::kLayerName);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), LoadingFight::kLayerZOrder);
    EXPECT_TRUE(engine::nodeCast<engine::Armature>(layer->getChildByTag(LoadingFight::kDoorTag)));
    EXPECT_TRUE(engine::nodeCast<engine::Armature>(layer->getChildByTag(LoadingFight::kLoadingTag)));
    auto tip = engine::nodeCast<engine::ui::Text>(layer->getChildByName(LoadingFight::kTipName));
    ASSERT_TRUE(tip);
    const auto& tips = LoadingFight::loadingTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), tip->getString()), tips.end());
    EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(LoadingFightTest, TheTipStaysWithinASecondAndChangesAtMostOnceASecond) {
    ASSERT_EQ(LoadingFight::loadingTips().size(), 8u);
    auto loading = start(400);
    // Within one second of the clock the seed, and so the tip, is the same.
    engine::ui::Text label;
    LoadingFight::setTip(&label);
    const std::string first = label.getString();
    for (int i = 0; i < 5; ++i) {
        LoadingFight::setTip(&label);
        EXPECT_EQ(label.getString(), first);
    }
    // Frame by frame the label changes only where the clock's second does.
    std::string last = loading->getTip();
    int64_t lastSecond = clock->wallSeconds();
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        const int64_t second = clock->wallSeconds();
        if (second == lastSecond) {
            EXPECT_EQ(loading->getTip(), last) << "frame " << frame;
        }
        if (loading->getTip() != last) ++changes;
        last = loading->getTip();
        lastSecond = second;
    }
    EXPECT_LE(changes, 5);
    EXPECT_GE(changes, 1); // five seconds of new seeds give some other tip
}

TEST_F(LoadingFightTest, CloseBeforeInitChangesNothing) {
    for (bool flag : {false, true}) {
        g_load_update_pause = flag;
        auto loading = LoadingFight::create();
        loading->close();
        frames(2);
        EXPECT_EQ(g_load_update_pause, flag);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(LoadingFightTest, TheLoadingAnimationStartsWhenTheDoorHasOpened) {
    auto loading = start(200);
    auto layer = loading->getLayer();
    auto door = engine::nodeCast<engine::Armature>(layer->getChildByTag(LoadingFight::kDoorTag));
    auto spinner = engine::nodeCast<engine::Armature>(layer->getChildByTag(LoadingFight::kLoadingTag));
    ASSERT_FALSE(door->isEmpty());
    ASSERT_FALSE(spinner->isEmpty());
    EXPECT_EQ(door->getAnimation().getCurrentMovementID(), "Animation1");
    EXPECT_EQ(spinner->getAnimation().getCurrentMovementID(), "");
    frames(90); // the door takes a second
    EXPECT_EQ(spinner->getAnimation().getCurrentMovementID(), "loading1");
    EXPECT_TRUE(spinner->getAnimation().isPlaying());
}

TEST_F(LoadingFightTest, TheDoorOpeningAfterTheFinishPlaysNothing) {
    auto loading = start(1);
    auto layer = scene->getChildByName(LoadingFight::kLayerName);
    auto door = engine::nodeCast<engine::Armature>(layer->getChildByTag(LoadingFight::kDoorTag));
    frames(3);
    ASSERT_TRUE(loading->isFinished());
    // The door's completion handler finds no loading armature and does nothing.
    EXPECT_EQ(layer->getChildByTag(LoadingFight::kLoadingTag), nullptr);
    frames(120);
    EXPECT_FALSE(g_load_update_pause);
}

TEST_F(LoadingFightTest, TheFlagFallsWhenTheLayerLeavesItsSceneUnfinished) {
    auto loading = start(19);
    frames(5);
    ASSERT_TRUE(g_load_update_pause);
    // The battle scene replaced during its set-up.
    auto next = engine::Scene::create();
    director().replaceScene(next);
    frames(2);
    EXPECT_FALSE(g_load_update_pause);
    scene = next;

    // An older screen's layer leaving late does not free a newer battle's set-up.
    auto older = start(19);
    auto olderLayer = older->getLayer();
    auto newer = LoadingFight::create();
    newer->init(scene.get());
    olderLayer->removeFromParent();
    EXPECT_TRUE(g_load_update_pause);
    newer->close();
    frames(2);
    EXPECT_FALSE(g_load_update_pause);
}

TEST_F(LoadingFightTest, AStepThatCannotRunEndsTheSetUp) {
    auto loading = LoadingFight::create();
    loading->init(scene.get());
    FightLoadSteps steps = recording(3);
    steps[1].operation = [&] {
        ranInFrame.push_back(-frame);
        loading->finishNow();
    };
    loading->load(std::move(steps));
    frames(10);
    EXPECT_EQ(ranInFrame, (std::vector<int>{2, -3}));
    EXPECT_FALSE(g_load_update_pause);
    EXPECT_TRUE(loading->isFinished());
}

} // namespace
} // namespace ground_test
