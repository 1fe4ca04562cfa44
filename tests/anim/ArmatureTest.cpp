/*
 * Checks how an Armature plays its movements: when events fire, what looping, pausing, speed and
 * stopping change, how bones are posed, and how descriptors are registered and removed. The
 * fixture registers one descriptor file, make() puts an armature into the running scene, and
 * record() turns its callbacks into reports. Calling play() reports nothing by itself; events come
 * while frames() runs the main loop. Frame numbers in the expectations count from the start of the
 * test, not from the latest play().
 */
#include <gmock/gmock.h>

#include "AnimTestSupport.h"
#include "engine/Json.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"

namespace {

using animtest::Report;
using engine::Armature;
using engine::ArmatureDataManager;
using engine::ArmaturePtr;
using engine::Bone;
using engine::Json;
using engine::MovementEventType;

// The switch has no default case, so that a compiler warning for unhandled enum values can point
// here when an event type is added.
const char* typeName(MovementEventType t) {
    switch (t) {
    case MovementEventType::START:
        return "START";
    case MovementEventType::COMPLETE:
        return "COMPLETE";
    case MovementEventType::LOOP_COMPLETE:
        return "LOOP_COMPLETE";
    }
    return "?";
}

class ArmatureTest : public animtest::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its descriptor.
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(animtest::fixture("cover.ExportJson")));
    }

    // The scene shares ownership of the armature, so it lives on and is stepped by the main loop
    // even if the caller drops the returned pointer.
    ArmaturePtr make(const std::string& name = "fengmiandonghua") {
        auto a = Armature::create(name);
        scene_->addChild(a);
        return a;
    }

    // Movement events as "START Animation1"; frame events as "flash 3/6" (origin/current frame).
    void record(Armature& a) {
        a.getAnimation().setMovementEventCallFunc([this](Armature*, MovementEventType t, const std::string& id) {
            reports_.push_back({frame_, std::string(typeName(t)) + " " + id});
        });
        a.getAnimation().setFrameEventCallFunc([this](Bone*, const std::string& name, int origin, int current) {
            reports_.push_back({frame_, name + " " + std::to_string(origin) + "/" + std::to_string(current)});
        });
    }
};

// Animation1 of the fixture: 15 frames at 30 fps (0.5 s), frame events at frames 0, 3, 9 and 15.
struct MovementCase {
    const char* label;
    float dt;
    std::vector<Report> expected;
};

void PrintTo(const MovementCase& c, std::ostream* os) {
    *os << c.label;
}

class ArmatureTimingTable : public ArmatureTest, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(ArmatureTimingTable, MovementAndFrameEventsFallOnTheFrameTheirTimeIsReached) {
    auto a = make();
    record(*a);
    ASSERT_TRUE(a->getAnimation().play("Animation1"));
    // 0.5 s is the whole movement, so this is about 30, 15 or 2 frames for the three cases; the
    // five extra ones would show an event sent after COMPLETE.
    frames(static_cast<int>(0.5f / GetParam().dt) + 5, GetParam().dt);
    // Comparing the whole list also checks the order within one frame and that nothing is reported
    // twice.
    EXPECT_EQ(reports_, GetParam().expected);
}

// An event at movement frame k is due k / 30 s into the play: frame 9 is due at 0.3 s, which is
// step 18 at 1/60 s and step 9 at 1/30 s. The second number of a report is the movement frame
// reached, rounded down: 0.25 s is frame 7.5 and reads 7.
INSTANTIATE_TEST_SUITE_P(Frames, ArmatureTimingTable,
                         ::testing::Values(MovementCase{"dt60",
                                                        1.0f / 60,
                                                        {{1, "START Animation1"},
                                                         {1, "title_in 0/0"},
                                                         {6, "flash 3/3"},
                                                         {18, "logo 9/9"},
                                                         {30, "settle 15/15"},
                                                         {30, "COMPLETE Animation1"}}},
                                           MovementCase{"dt30",
                                                        1.0f / 30,
                                                        {{1, "START Animation1"},
                                                         {1, "title_in 0/1"},
                                                         {3, "flash 3/3"},
                                                         {9, "logo 9/9"},
                                                         {15, "settle 15/15"},
                                                         {15, "COMPLETE Animation1"}}},
                                           // A long frame reports each event once, with the frame actually reached.
                                           MovementCase{"dtQuarter",
                                                        0.25f,
                                                        {{1, "START Animation1"},
                                                         {1, "title_in 0/7"},
                                                         {1, "flash 3/7"},
                                                         {2, "logo 9/15"},
                                                         {2, "settle 15/15"},
                                                         {2, "COMPLETE Animation1"}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ArmatureTest, LoopedMovementReportsEachLoopAndThePlayFlagCanOverrideTheMovements) {
    auto a = make();
    record(*a);
    a->getAnimation().play("Animation2"); // looped by its descriptor: 15 frames, "sparkle" at frame 6
    // One step of 1.25 s covers two and a half loops of 0.5 s. Each full loop reports its own
    // sparkle and LOOP_COMPLETE, and the remaining 0.25 s reaches frame 7.5, past the third
    // sparkle.
    frames(1, 1.25f);
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "START Animation2"},
                                             {1, "sparkle 6/15"},
                                             {1, "LOOP_COMPLETE Animation2"},
                                             {1, "sparkle 6/15"},
                                             {1, "LOOP_COMPLETE Animation2"},
                                             {1, "sparkle 6/7"}}));
    EXPECT_TRUE(a->getAnimation().isPlaying());

    reports_.clear();
    // The last argument, 0, switches looping off for this play although the descriptor asks for
    // it. One frame has passed already, so the 30 frames of the movement end on frame 31.
    a->getAnimation().play("Animation2", -1, 0);
    frames(40);
    EXPECT_THAT(reports_, ::testing::Contains(Report{31, "COMPLETE Animation2"}));
    EXPECT_FALSE(a->getAnimation().isPlaying());
    EXPECT_TRUE(a->getAnimation().isComplete());
    // A movement that ran to its end stays the current one, whereas stop() clears the name.
    EXPECT_EQ(a->getAnimation().getCurrentMovementID(), "Animation2");

    reports_.clear();
    // Here 1 forces a loop on a movement that otherwise completes. The counter stands at 41, so
    // the loops end on frames 71 and 101.
    a->getAnimation().play("Animation1", -1, 1);
    frames(60);
    EXPECT_THAT(reports_, ::testing::Contains(Report{71, "LOOP_COMPLETE Animation1"}));
    EXPECT_THAT(reports_, ::testing::Contains(Report{101, "LOOP_COMPLETE Animation1"}));
    EXPECT_THAT(reports_, ::testing::Not(::testing::Contains(Report{71, "COMPLETE Animation1"})));
}

TEST_F(ArmatureTest, PlayingAnotherMovementDropsTheOldOneAndStopEndsEverything) {
    auto a = make();
    record(*a);
    a->getAnimation().play("Animation1");
    // Five frames are 0.083 s, just short of the flash at 0.1 s, so a flash in the reports would
    // mean that the old movement was still running.
    frames(5);
    a->getAnimation().play("Animation2");
    // Twenty frames are 0.33 s: enough for the sparkle at 0.2 s, the twelfth of them and so frame
    // 17, but too few to finish the loop before stop().
    frames(20);
    a->getAnimation().stop();
    EXPECT_EQ(a->getAnimation().getCurrentMovementID(), "");
    EXPECT_FALSE(a->getAnimation().isPlaying());
    frames(30);
    const std::vector<Report> expected = {
        {1, "START Animation1"}, {1, "title_in 0/0"}, {6, "START Animation2"}, {17, "sparkle 6/6"}};
    EXPECT_EQ(reports_, expected);
    EXPECT_TRUE(a->getAnimation().playWithIndex(1));
    EXPECT_EQ(a->getAnimation().getCurrentMovementID(), "Animation2");
    // Indices start at 0 and the descriptor has two movements, so 2 is the first one out of range.
    EXPECT_FALSE(a->getAnimation().playWithIndex(2));
    EXPECT_FALSE(a->getAnimation().play("Animation9"));
    EXPECT_TRUE(logged("Animation9"));
    // Neither failed request disturbed the movement that was started by index.
    EXPECT_EQ(a->getAnimation().getCurrentMovementID(), "Animation2");
}

TEST_F(ArmatureTest, SpeedScaleAndPauseOfTheAnimation) {
    auto a = make();
    record(*a);
    auto& anim = a->getAnimation();
    anim.setSpeedScale(0.5f);
    anim.play("Animation1");
    frames(10);
    anim.pause();
    // A paused animation counts as not playing, yet it keeps its place for resume().
    EXPECT_FALSE(anim.isPlaying());
    frames(30);
    anim.resume();
    frames(60);
    // At half speed 0.1 s needs 12 played frames and 0.5 s needs 60: 10 before the pause, the rest after it.
    EXPECT_THAT(reports_, ::testing::Contains(Report{42, "flash 3/3"}));
    EXPECT_THAT(reports_, ::testing::Contains(Report{90, "COMPLETE Animation1"}));
}

TEST_F(ArmatureTest, CallbackPausingOrRemovingTheArmatureStopsTheDispatch) {
    auto a = make();
    std::weak_ptr<Armature> weak = a;
    // The callback gets a raw pointer because a shared one, kept inside the armature's own
    // animation, would hold the armature alive and the weak pointer would never expire.
    Armature* raw = a.get();
    a->getAnimation().setFrameEventCallFunc([this, raw](Bone*, const std::string& name, int, int) {
        reports_.push_back({frame_, name});
        if (name == "title_in") raw->getAnimation().pause();
        if (name == "logo") raw->removeFromParent();
    });
    a->getAnimation().play("Animation1");
    // From here the scene is the only owner, so removeFromParent() in the callback destroys the
    // armature in the middle of its own dispatch.
    a.reset();
    // 0.4 s reaches movement frame 12, so title_in, flash and logo all fall due in this single
    // step.
    frames(1, 0.4f); // title_in pauses; flash and logo wait
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "title_in"}}));
    raw->getAnimation().resume();
    frames(1, 0.4f); // flash, then logo removes the armature; settle and COMPLETE never come
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "title_in"}, {2, "flash"}, {2, "logo"}}));
    // The raw pointer is dangling by now; these steps only show that the main loop runs on without
    // the armature.
    frames(5);
    EXPECT_EQ(reports_.size(), 3u);
}

TEST_F(ArmatureTest, BonesArePosedByTheMovementAndEventsNameTheirBone) {
    auto a = make();
    a->setPosition(10, 20);
    Bone* fx = a->getBone("monstereffect");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getParentBone(), a->getBone("root"));
    EXPECT_EQ(fx->getPosition(), engine::Vec2(360, 740)); // the setup pose before any movement
    EXPECT_EQ(fx->getOpacity(), 255);

    std::vector<Bone*> eventBones;
    a->getAnimation().setFrameEventCallFunc([&](Bone* b, const std::string&, int, int) { eventBones.push_back(b); });
    a->getAnimation().play("Animation1");
    frames(15); // half way: frame 7.5 of 15
    // The bone's own position leaves out the armature's place in the scene; the world position
    // below adds it: 360 + 10 = 370 and 770 + 20 = 790.
    EXPECT_NEAR(fx->getPosition().y, 640 + 130, 1e-3);
    EXPECT_NEAR(fx->getOpacity(), 128, 1);
    EXPECT_NEAR(fx->getWorldPosition().x, 370, 1e-3);
    EXPECT_NEAR(fx->getWorldPosition().y, 790, 1e-3);
    frames(30); // ended: holds its last frame
    // getBonePosition() gives 800 and not 820, so it too is measured within the armature.
    EXPECT_NEAR(a->getBonePosition("monstereffect").y, 800, 1e-3);
    EXPECT_EQ(fx->getOpacity(), 255);
    ASSERT_EQ(eventBones.size(), 4u);
    // An event that belongs to no bone arrives with a null pointer, so a listener must check it
    // before use.
    EXPECT_EQ(eventBones[0], nullptr);
    EXPECT_EQ(eventBones[1], fx);

    // Starts as true so that the false below can only come from the call. The flag is needed
    // because (0, 0) is also a possible position of a real bone.
    bool found = true;
    EXPECT_EQ(a->getBonePosition("tail", &found), engine::Vec2(0, 0));
    EXPECT_FALSE(found);
    EXPECT_EQ(a->getBone("tail"), nullptr);
    EXPECT_EQ(a->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(a->getBoundingBox(), engine::Rect(10, 20, 720, 1280));
}

TEST_F(ArmatureTest, UnknownArmatureIsEmptyAndLogged) {
    auto a = make("no_such_armature");
    // An unknown name still gives a real object rather than null: it can join a scene and be
    // stepped, but it has no movements and refuses to play.
    EXPECT_TRUE(a->isEmpty());
    EXPECT_TRUE(logged("no_such_armature"));
    EXPECT_FALSE(a->getAnimation().play("Animation1"));
    EXPECT_FALSE(a->getAnimation().playWithIndex(0));
    EXPECT_FALSE(a->getAnimation().isPlaying());
    EXPECT_EQ(a->getAnimation().getMovementCount(), 0);
    frames(3);
}

TEST_F(ArmatureTest, RegistrationNamesRemovalAndMissingSheets) {
    auto& mgr = ArmatureDataManager::getInstance();
    // The descriptor has no name of its own, which is why the file's stem is used when it is
    // registered.
    Json d = {{"boundingBox", {{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}}, {"movements", {{"m", {{"frames", 2}}}}}};
    const std::string file = writeFile("point_attack.ExportJson", d.dump());
    // Cleared so that the checks below concern this registration alone.
    logs_.clear();
    // The image exists, though empty, and the plist does not. A missing sheet is logged but does
    // not make the registration fail.
    EXPECT_TRUE(mgr.addArmatureFileInfo(writeFile("point_attack0.png", ""), dir_ / "point_attack0.plist", file));
    EXPECT_TRUE(logged("point_attack0.plist"));
    EXPECT_FALSE(logged("point_attack0.png"));
    auto a = make("point_attack"); // named by the file's stem
    EXPECT_FALSE(a->isEmpty());
    // Removal goes by the descriptor's path, not by the armature's name.
    mgr.removeArmatureFileInfo(file);
    EXPECT_TRUE(make("point_attack")->isEmpty());
    EXPECT_TRUE(a->getAnimation().play("m")); // made before the removal: keeps its data

    EXPECT_FALSE(mgr.addArmatureFileInfo(dir_ / "absent.ExportJson"));
    EXPECT_TRUE(logged("absent.ExportJson"));
    // A descriptor with a fault is refused as a whole: the log names the file and the place in it,
    // and nothing is registered under its stem.
    EXPECT_FALSE(mgr.addArmatureFileInfo(writeFile("bad.ExportJson", "{\"movements\": 3}")));
    EXPECT_TRUE(logged("bad.ExportJson: /movements"));
    EXPECT_TRUE(make("bad")->isEmpty());
}

} // namespace
