// The login loading screen's pacing, frame by frame, over a list of steps that
// record the frame they run in; its hand-over; its tips.
#include <set>

#include "LoginFixture.h"
#include "base/BaseGuide.h"
#include "engine/ui/LoadingBar.h"
#include "load/LoadingLogin.h"
#include "manager/ManagerGuide.h"

namespace login_test {
namespace {

using ::testing::ElementsAreArray;

// A tutorial whose state a test sets.
struct GuideStandIn : ManagerGuide {
    bool doing = false;
    int guideId = 0;
    int nextSteps = 0;
    bool withScene = false;
    BaseGuide step{0, 1};
    bool isGuideDoing() const override { return doing; }
    const BaseGuide* getGuideStepCurent() const override { return doing ? &step : nullptr; }
    void nextGuideStep(engine::Node* scene, const SceneValue&) override {
        ++nextSteps;
        withScene = scene != nullptr;
    }
};

class LoadingScreenTest : public LoginTest {
protected:
    velmora::test::TestGameOptions options() override {
        velmora::test::TestGameOptions o;
        o.startServer = false;
        return o;
    }
    void TearDown() override {
        ManagerGuide::b_guide_close = false;
        g_managerguide.reset();
        LoginTest::TearDown();
    }

    // n steps, each writing down the frame it ran in.
    LoadStepList recordingSteps(std::size_t n) {
        LoadStepList steps;
        for (std::size_t i = 0; i < n; ++i)
            steps.push_back(
                {"step" + std::to_string(i + 1), [this](const Json&) { ranInFrame.push_back(frame); }, nullptr});
        return steps;
    }
    // Runs one frame, counting.
    void nextFrame() {
        ++frame;
        game->frames(1);
    }
    std::shared_ptr<LoadingLogin> start(std::size_t steps) {
        auto loading = LoadingLogin::create();
        loading->init(g_enum_scene_id::HOME_PAGE_SCENE);
        loading->load(recordingSteps(steps));
        return loading;
    }
    static float barPercent() {
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(find("jindutiao2"));
        return bar ? bar->getPercent() : -1;
    }

    int frame = 0;
    std::vector<int> ranInFrame;
};

TEST_F(LoadingScreenTest, SeventeenStepsRunElevenFramesApartAndHomeOpensInFrame199) {
    auto loading = start(17);
    std::vector<int> expected;
    for (int k = 0; k < 17; ++k)
        expected.push_back(12 + 11 * k);

    int shown = 0;
    while (frame < 198) {
        nextFrame();
        const double target = double(loading->getStepIndex()) * 100.0 / 18.0;
        // The bar never jumps: at most a percent a frame, never more than one past the share of steps begun.
        EXPECT_LE(loading->getShownPercent() - shown, 1) << "frame " << frame;
        EXPECT_GE(loading->getShownPercent(), shown) << "frame " << frame;
        EXPECT_LT(loading->getShownPercent(), target + 1) << "frame " << frame;
        EXPECT_FLOAT_EQ(barPercent(), float(std::min(loading->getShownPercent(), 100))) << "frame " << frame;
        shown = loading->getShownPercent();
    }
    EXPECT_THAT(ranInFrame, ElementsAreArray(expected));
    EXPECT_FALSE(loading->hasHandedOver());
    EXPECT_EQ(sceneId(), -1);

    nextFrame(); // 199
    EXPECT_TRUE(loading->hasHandedOver());
    EXPECT_EQ(loading->getShownPercent(), 101);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE) << "the switch takes effect at the end of frame 199";
    EXPECT_EQ(find("loading_login_layer"), nullptr) << "the layer went with the title";

    for (int i = 0; i < 30; ++i)
        nextFrame();
    EXPECT_EQ(ranInFrame.size(), 17u) << "nothing runs twice";
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
}

TEST_F(LoadingScreenTest, TheBarClimbsAPercentAFrameUntilItCatchesTheShareOfStepsBegun) {
    auto loading = start(3);
    // The share of the first slot is 100 / 4 = 25: reached in frame 25 with no step run yet but one.
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {
        nextFrame();
        shown.push_back(loading->getShownPercent());
    }
    // Frames 1..11: 1..11 (target 25); frame 12 runs step 1 (target 50) and the climb goes on.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(shown[size_t(i)], i + 1) << "frame " << i + 1;
    EXPECT_THAT(ranInFrame, ElementsAreArray({12, 23}));
    // With 3 steps the fourth slot (frame 45) passes 100: the hand-over waits for the bar, frame 101.
    while (!loading->hasHandedOver() && frame < 400)
        nextFrame();
    EXPECT_EQ(frame, 101);
    EXPECT_THAT(ranInFrame, ElementsAreArray({12, 23, 34}));
}

TEST_F(LoadingScreenTest, TheLoadingTextCountsDotsThenCyclesTenFramesEach) {
    start(17);
    const std::string bare = kLoadingText;
    std::vector<std::string> seen;
    for (int i = 0; i < 70; ++i) {
        nextFrame();
        seen.push_back(textOf("Label_1"));
        for (const char* other : {"Label_2", "Label_3", "Label_4", "Label_5"})
            EXPECT_EQ(textOf(other), seen.back()) << other << " in frame " << frame;
    }
    auto dots = [&bare](int n) { return bare + std::string(size_t(n), '.'); };
    const std::vector<std::pair<int, std::string>> runs = {{1, dots(1)},  {11, dots(2)}, {21, dots(3)}, {31, bare},
                                                           {41, dots(1)}, {51, dots(2)}, {61, bare}};
    for (const auto& [firstFrame, text] : runs)
        for (int f = firstFrame; f < firstFrame + 10; ++f)
            EXPECT_EQ(seen[size_t(f - 1)], text) << "frame " << f;
}

TEST_F(LoadingScreenTest, HomeGetsTheNoticeFlagFromTheTutorialsProgressAsText) {
    struct Case {
        const char* progress;
        bool closed;
        bool notice;
    };
    const std::vector<Case> cases = {
        {"111111100", false, true},  {"111111111", false, true}, {"11111111", false, true}, {"111111000", false, false},
        {"011111111", false, false}, {"1111111", false, false},  {"", false, false},        {"000000000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("progress \"") + c.progress + "\"" + (c.closed ? ", tutorial closed" : ""));
        ManagerGuide::b_guide_close = c.closed;
        ManagerGuide::getInstance().s_complete_value = c.progress;
        std::optional<SceneValue> given;
        registerSceneFactory(g_enum_scene_id::HOME_PAGE_SCENE, [&given](const SceneValue& data) {
            given = data;
            return ScreenResult{engine::Scene::create(), nullptr};
        });
        auto loading = start(0);
        for (int f = 0; !given && f < 400; ++f)
            nextFrame();
        registerSceneFactory(g_enum_scene_id::HOME_PAGE_SCENE, nullptr);
        ASSERT_TRUE(given.has_value());
        EXPECT_EQ(*given, c.notice ? SceneValue(true) : SceneValue());
        // Back to a title for the next case.
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::LOGIN);
        nextFrame();
    }
}

TEST_F(LoadingScreenTest, AGuideRunningAtTheHandOverStillOpensTheHomePage) {
    // A guide left running (a logout in the tutorial battle) must not send the loading screen into a battle
    // step without a scene: the home page opens, and only its own switch tells the tutorial, with the scene.
    auto guide = std::make_unique<GuideStandIn>();
    GuideStandIn* standIn = guide.get();
    g_managerguide = std::move(guide);
    standIn->doing = true;
    for (int guideId : {2001, 1001}) {
        SCOPED_TRACE(guideId);
        standIn->step = BaseGuide(guideId, 3);
        standIn->nextSteps = 0;
        standIn->withScene = false;
        auto loading = start(17);
        for (int f = 0; !loading->hasHandedOver() && f < 400; ++f)
            nextFrame();
        nextFrame();
        EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
        EXPECT_EQ(standIn->nextSteps, 1);
        EXPECT_TRUE(standIn->withScene) << "told with the home page's scene";
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::LOGIN);
        nextFrame();
    }
}

TEST_F(LoadingScreenTest, CloseTakesTheLayerAwayAndIsHarmlessBeforeInit) {
    auto early = LoadingLogin::create();
    early->close();
    EXPECT_EQ(find("loading_login_layer"), nullptr);

    auto loading = LoadingLogin::create();
    loading->init(g_enum_scene_id::HOME_PAGE_SCENE);
    ASSERT_NE(find("loading_login_layer"), nullptr);
    EXPECT_FLOAT_EQ(barPercent(), 0);
    loading->close();
    EXPECT_EQ(find("loading_login_layer"), nullptr);
    game->frames(300);
    EXPECT_EQ(sceneId(), -1);
}

TEST_F(LoadingScreenTest, TipsShuffleFromTheClocksSecond) {
    auto label = engine::ui::Text::create();
    const auto& tips = LoadingLogin::loadingTips();
    ASSERT_EQ(tips.size(), 8u);
    LoadingLogin::setTip(label.get());
    const std::string first = label->getString();
    EXPECT_THAT(tips, ::testing::Contains(first));
    game->advanceClock(0.5); // the same second
    LoadingLogin::setTip(label.get());
    EXPECT_EQ(label->getString(), first);

    // Over many seconds every tip comes up.
    std::set<std::string> seen;
    for (int s = 0; s < 200; ++s) {
        game->advanceClock(1);
        LoadingLogin::setTip(label.get());
        seen.insert(label->getString());
    }
    EXPECT_EQ(seen.size(), tips.size());
}

} // namespace
} // namespace login_test
