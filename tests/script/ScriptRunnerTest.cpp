// The script runner against the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ScriptRunner.h"

using namespace engine;

namespace {

// Fixed time step handed to the runner. It decides how many frames a wait takes: at 1/60 s, "wait
// 0.25" is 15 frames.
constexpr float kDt = 1.0f / 60;

// One entry per touch callback: the node that got it, the phase and the touch location. Creation
// markers from touchable() share the same list.
struct Hit {
    std::string node;
    TouchPhase phase;
    Vec2 at;
};

// Builds one scene with a node for each situation a command can meet: covered, hidden,
// untouchable, textless and same-named. Some tests call SetUp() again in mid-test to get a clean
// scene, so it has to clear everything it fills.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is a singleton. Without the reset, the frame total and scene of an earlier
        // test would carry over, and the exact counts checked through frames() would be off.
        Director::getInstance().reset();
        // Must be emptied before the first touchable() call, because that method derives its ids
        // from the size of this list.
        hits_.clear();
        keys_.clear();
        out_.clear();
        scene_ = Scene::create();
        touchable("button", {100, 100});
        touchable("under", {300, 300});
        touchable("cover", {300, 300}); // added later: drawn over "under"
        touchable("dragger", {400, 800}, {200, 200});
        // Fifth and sixth touchable() calls, so these two get ids 4 and 5 and report as "twin4"
        // and "twin5". Adding a touchable above them shifts both ids.
        touchable("twin", {100, 600});
        touchable("twin", {100, 600});
        label("title", "你好", {360, 1000});
        label("spaced", "two words  here", {360, 1100});
        // These labels share their name with the two touch nodes but are not touch-enabled here.
        // "tap twin" has to pass over them to reach a node that takes touches, while "expect-text
        // twin" has to read the last label added.
        label("twin", "lower", {500, 600});
        label("twin", "upper", {500, 600});
        // Visible, but with neither touch nor text, so that tap and expect-text can each report
        // what they found instead of finding nothing.
        auto plain = Node::create();
        plain->setName("plain");
        plain->setContentSize({50, 50});
        scene_->addChild(plain);
        auto shelf = Node::create(); // hidden parent: everything under it is hidden
        shelf->setVisible(false);
        scene_->addChild(shelf);
        touchable("hiddenButton", {600, 100}, {100, 100}, shelf);
        auto hl = Label::create("看不见");
        hl->setName("hiddenLabel");
        shelf->addChild(hl);
        scene_->setKeyReleasedHandler([this](KeyCode k) { keys_.push_back(k); });
        Director::getInstance().runWithScene(scene_);
        runner_ = std::make_unique<ScriptRunner>(Director::getInstance(), kDt);
        // The line arrives as a view, so a string copy is stored for comparison after the run.
        runner_->setOutput([this](std::string_view l) { out_.emplace_back(l); });
    }
    // The key and touch handlers in the scene capture this fixture, so the singleton is reset
    // before the fixture is destroyed.
    void TearDown() override { Director::getInstance().reset(); }

    // Adds a touch-enabled node that logs what reaches it. A null parent means the scene itself.
    // The position is a corner of the node and not its centre: 100 x 100 at (300, 300) has its
    // centre at (350, 350).
    NodePtr touchable(const std::string& name, Vec2 pos, Size size = {100, 100}, NodePtr parent = nullptr) {
        auto n = Node::create();
        n->setName(name);
        n->setPosition(pos);
        n->setContentSize(size);
        n->setTouchEnabled(true);
        int id = int(hits_.size()); // tells twins apart
        n->setTouchHandler([this, name, id](Node*, TouchPhase ph, const Touch& t) {
            hits_.push_back({name + (name == "twin" ? std::to_string(id) : ""), ph, t.location});
            return true;
        });
        // This marker makes the list grow by one per node, which is what gives the next node a
        // different id. The leading parenthesis lets touches() leave it out, so real node names
        // must not start with one.
        hits_.push_back({"(created " + name + ")", TouchPhase::Cancelled, {}});
        (parent ? parent : NodePtr(scene_))->addChild(n);
        return n;
    }

    void label(const std::string& name, const std::string& text, Vec2 pos) {
        auto l = Label::create(text);
        l->setName(name);
        l->setPosition(pos);
        scene_->addChild(l);
    }

    // The touches that reached nodes since the scene was built.
    std::vector<std::pair<std::string, TouchPhase>> touches() const {
        // Reads the first character of each name, so names passed to touchable() must not be
        // empty.
        std::vector<std::pair<std::string, TouchPhase>> v;
        for (auto& h : hits_)
            if (h.node[0] != '(') v.emplace_back(h.node, h.phase);
        return v;
    }

    // The script is named "t", which is why expected failures start with "t:" and a line number.
    bool run(const std::string& text) { return runner_->runText(text, "t"); }
    // Total since the last Director reset, summed over all runs in between and not per script.
    uint64_t frames() const { return Director::getInstance().getTotalFrames(); }

    ScenePtr scene_;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<std::string> out_;
    std::vector<Hit> hits_;
    std::vector<KeyCode> keys_;
};

using P = TouchPhase;

} // namespace

TEST_F(ScriptTest, EachCommandPassesOrFailsWithItsLineAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* failure; // nullptr: passes
    } cases[] = {
        {"frames 3", nullptr},
        {"frames x", "t:1: frames: expected a whole number of frames, found 'x'"},
        {"frames -1", "t:1: frames: expected a whole number of frames, found '-1'"},
        {"wait 0.25", nullptr},
        {"wait soon", "t:1: wait: expected seconds (a number >= 0), found 'soon'"},
        {"tap button", nullptr},
        {"tap", "t:1: tap: expected a node name, found nothing"},
        {"tap nobody", "t:1: tap: expected a visible touch-enabled node named 'nobody', found none"},
        {"tap hiddenButton",
         "t:1: tap: expected a visible touch-enabled node named 'hiddenButton', found only hidden ones"},
        {"tap plain",
         "t:1: tap: expected a visible touch-enabled node named 'plain', found only nodes that take no touches"},
        {"press button\nrelease", nullptr},
        {"release", "t:1: release: expected a held press, found none"},
        {"press button\n\npress button", "t:3: press: expected no press held, found one (release it first)"},
        {"press nobody", "t:1: press: expected a visible touch-enabled node named 'nobody', found none"},
        {"drag dragger 10 20.5", nullptr},
        {"drag dragger 10", "t:1: drag: expected NAME X Y, found 'dragger 10'"},
        {"drag nobody 1 2", "t:1: drag: expected a visible touch-enabled node named 'nobody', found none"},
        {"touch 5 5", nullptr},
        {"touch left top", "t:1: touch: expected X Y, found 'left top'"},
        {"type button hello", "t:1: type: expected a text field named 'button', found no text fields in this build"},
        {"clear button", "t:1: clear: expected a text field named 'button', found no text fields in this build"},
        {"clear", "t:1: clear: expected a node name, found nothing"},
        {"key back", nullptr},
        {"key menu", "t:1: key: expected 'back', found 'menu'"},
        {"expect-visible title", nullptr},
        {"expect-visible ghost", "t:1: expect-visible: expected a visible node named 'ghost', found none"},
        {"expect-visible hiddenLabel",
         "t:1: expect-visible: expected a visible node named 'hiddenLabel', found only hidden ones"},
        {"expect-text title 你好", nullptr},
        {"expect-text spaced two words  here", nullptr},
        {"expect-text title 再见", "t:1: expect-text: expected 'title' to show \"再见\", found \"你好\""},
        {"expect-text plain x", "t:1: expect-text: expected 'plain' to show text, found Node(plain) with none"},
        {"expect-text hiddenLabel 看不见",
         "t:1: expect-text: expected a visible node named 'hiddenLabel', found only hidden ones"},
        {"expect-toast 成功", "t:1: expect-toast: no toast service in this build"},
        {"expect-scene 3", "t:1: expect-scene: no scene switcher in this build"},
        {"screenshot shot.png", "t:1: screenshot: expected shot.png written, found: screenshot needs the window back "
                                "end; this run is headless"},
        {"fly away", "t:1: unknown command 'fly'"},
        {"# a comment\n\n   \n\tframes 1\r\n  # indented comment\nfly", "t:6: unknown command 'fly'"},
        {"quit\nfly", nullptr},
    };
    for (auto& c : cases) {
        // The test framework calls SetUp() once per test, not once per case. Without this call a
        // press left held by one case would still be there in the next.
        SetUp(); // a fresh scene and runner each case
        bool ok = run(c.script);
        if (!c.failure) {
            EXPECT_TRUE(ok) << c.script << "\n -> " << runner_->lastError();
            EXPECT_EQ(runner_->exitStatus(), 0) << c.script;
            // A passing script prints nothing at all.
            EXPECT_TRUE(out_.empty()) << c.script;
        } else {
            EXPECT_FALSE(ok) << c.script;
            EXPECT_EQ(runner_->exitStatus(), 1) << c.script;
            EXPECT_EQ(runner_->lastError(), c.failure) << c.script;
            // A failure prints exactly one line, the same text that lastError() returns.
            EXPECT_EQ(out_, std::vector<std::string>{c.failure}) << c.script;
        }
    }
}

TEST_F(ScriptTest, FailureStopsTheRunAndQuitEndsItWithZero) {
    EXPECT_FALSE(run("frames 1\nexpect-visible ghost\nframes 5"));
    EXPECT_EQ(frames(), 1u) << "nothing runs after the failed line";

    // Neither line after quit is run: the five frames would show in the total, and the missing
    // ghost would fail the run.
    EXPECT_TRUE(run("frames 2\nquit\nframes 5\nexpect-visible ghost"));
    // The failed run before it had left status 1, so each run has to set its own status.
    EXPECT_EQ(runner_->exitStatus(), 0);
    EXPECT_TRUE(runner_->quitRequested());
    // One frame from the failed script plus two from this one.
    EXPECT_EQ(frames(), 3u);
}

TEST_F(ScriptTest, TapIsHitTestedLikeARealTouch) {
    // "under" is covered by "cover": the tap lands on the cover, as a finger would.
    ASSERT_TRUE(run("tap under"));
    EXPECT_EQ(touches(), (std::vector<std::pair<std::string, P>>{{"cover", P::Began}, {"cover", P::Ended}}));
    EXPECT_EQ(frames(), 2u) << "a frame after the press and one after the release";
    // The centre of the node, in design coordinates.
    EXPECT_EQ(hits_.back().at, Vec2(350, 350));
}

TEST_F(ScriptTest, TheTopmostOfSameNamedNodesIsUsed) {
    ASSERT_TRUE(run("tap twin\nexpect-text twin upper"));
    auto t = touches();
    ASSERT_EQ(t.size(), 2u);
    // Ids count from 0 and five touchable nodes were made before this one, hence 5.
    EXPECT_EQ(t[0].first, "twin" + std::to_string(5)) << "the one added last is drawn on top";
    // The lower label exists and shows this very text, but the command compares only the topmost
    // match and does not search on.
    EXPECT_FALSE(run("expect-text twin lower"));
}

TEST_F(ScriptTest, PressHoldsUntilReleaseAndDragMovesThenLifts) {
    ASSERT_TRUE(run("press button\nframes 3"));
    EXPECT_EQ(touches(), (std::vector<std::pair<std::string, P>>{{"button", P::Began}}));
    // One frame for the press itself plus the three asked for.
    EXPECT_EQ(frames(), 4u);
    // The press outlives the run that made it: a later run can release it.
    ASSERT_TRUE(run("release")) << runner_->lastError();
    EXPECT_EQ(touches(), (std::vector<std::pair<std::string, P>>{{"button", P::Began}, {"button", P::Ended}}));

    // Starts again with an empty touch list and a frame total of zero.
    SetUp();
    // The node covers x from 400 to 600 and y from 800 to 1000, so (450, 850) is still inside it.
    ASSERT_TRUE(run("drag dragger 450 850")); // stays on the node: ended
    auto t = touches();
    // A drag is one Began, four Moved and one closing event, whichever way it closes.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t.front().second, P::Began);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(t[i].second, P::Moved);
    EXPECT_EQ(t.back().second, P::Ended);
    EXPECT_EQ(hits_.back().at, Vec2(450, 850));

    SetUp();
    // Both 100 and 1200 lie outside the node's ranges. The node still gets all six events, but the
    // last one is Cancelled.
    ASSERT_TRUE(run("drag dragger 100 1200")); // slides off the node: cancelled
    t = touches();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t.back().second, P::Cancelled);
}

TEST_F(ScriptTest, WaitRunsFramesUntilTheGameTimeHasPassed) {
    struct Case {
        float dt, seconds;
        uint64_t frames;
    } cases[] = {{1.0f / 60, 1, 60}, {1.0f / 30, 2.5f, 75}, {0.1f, 0.5f, 5}, {0.1f, 0.05f, 1}, {1.0f / 60, 0, 0}};
    for (auto& c : cases) {
        // Each case counts frames from zero and brings its own runner, since the time step is
        // fixed when a runner is made. The rows pin the rounding: 0.05 s at a step of 0.1 takes
        // one whole frame, zero seconds takes none, and one second at 1/60 takes exactly 60, so
        // float error in the step must not add a frame.
        Director::getInstance().reset();
        Director::getInstance().runWithScene(Scene::create());
        ScriptRunner r(Director::getInstance(), c.dt);
        ASSERT_TRUE(r.runText("wait " + std::to_string(c.seconds)));
        EXPECT_EQ(frames(), c.frames) << "wait " << c.seconds << " at dt " << c.dt;
    }
}

TEST_F(ScriptTest, KeyBackReachesTheScene) {
    ASSERT_TRUE(run("key back\nkey back"));
    EXPECT_EQ(keys_, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back}));
}

TEST_F(ScriptTest, WidgetsPlugInTheirTextAndTheGameItsCommands) {
    auto field = Node::create();
    field->setName("account");
    field->setContentSize({200, 40});
    field->setTouchEnabled(true);
    scene_->addChild(field);
    std::string typed;
    // Asked for a node's text. An empty optional means "not mine" and leaves the node to the
    // runner's own label reading, which the title check below depends on.
    runner_->setTextAccessor([&](Node* n) -> std::optional<std::string> {
        if (n == field.get()) return typed;
        return std::nullopt; // labels are still read by the runner itself
    });
    // Returning false tells the runner that the node is no text field, which gives the "found
    // Node(button)" failure below. The lambdas refer to locals of this test, so no script may run
    // on this runner once the body has ended.
    runner_->setTextInput([&](Node* n, const std::string& text) {
        if (n != field.get()) return false;
        typed = text;
        return true;
    });
    std::vector<std::string> toasts{"登录成功"};
    // Takes the place of the built-in command of that name, which otherwise fails with "no toast
    // service in this build". The handler fills in the failure text, and the runner puts the
    // script name and line in front of it.
    runner_->registerCommand("expect-toast", [&](ScriptRunner&, const std::string& args, std::string& failure) {
        if (std::find(toasts.begin(), toasts.end(), args) != toasts.end()) return true;
        failure = "expect-toast: expected a toast \"" + args + "\", found \"" + toasts.front() + "\"";
        return false;
    });

    // Arguments after the name are taken to the end of the line, so "player one" arrives with its
    // space.
    EXPECT_TRUE(run("type account player one\nexpect-text account player one\nexpect-text title 你好\n"
                    "expect-toast 登录成功"))
        << runner_->lastError();
    EXPECT_EQ(typed, "player one");
    EXPECT_FALSE(run("type button abc"));
    EXPECT_EQ(runner_->lastError(), "t:1: type: expected a text field named 'button', found Node(button)");
    EXPECT_FALSE(run("frames 1\nexpect-toast 失败"));
    EXPECT_EQ(runner_->lastError(), "t:2: expect-toast: expected a toast \"失败\", found \"登录成功\"");
}

TEST_F(ScriptTest, AStoppedRunEndsCleanlyWherever) {
    // The window closes: a Quit event from the back end ends the run, not a failure.
    auto& backend = static_cast<HeadlessBackend&>(Director::getInstance().getBackend());
    backend.injectQuit();
    // The quit is noticed in the first frame, so nine frames and the check for the missing ghost
    // are dropped and the run still counts as passed.
    EXPECT_TRUE(run("frames 10\nexpect-visible ghost"));
    EXPECT_EQ(runner_->exitStatus(), 0);
    EXPECT_EQ(frames(), 1u);

    // A frame limit from the host.
    SetUp();
    int left = 3;
    // Replaces the way the runner advances a frame, so it has to drive the main loop itself.
    // Returning false ends the run: left goes 3, 2, 1, 0, which allows three of the 60 frames that
    // "wait 1" asks for.
    runner_->setFrameStepper([&](float dt) {
        Director::getInstance().mainLoop(dt);
        return --left > 0;
    });
    EXPECT_TRUE(run("wait 1\nexpect-visible ghost"));
    EXPECT_EQ(frames(), 3u);
}

TEST_F(ScriptTest, RunFileNamesTheFileInFailures) {
    std::string path = (std::filesystem::path(testing::TempDir()) / "velmora-script.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner opens it.
    std::ofstream(path) << "frames 1\nexpect-text title 再见\n";
    EXPECT_FALSE(runner_->runFile(path));
    EXPECT_EQ(runner_->lastError(), path + ":2: expect-text: expected 'title' to show \"再见\", found \"你好\"");
    EXPECT_FALSE(runner_->runFile(path + ".missing"));
    EXPECT_EQ(runner_->exitStatus(), 1);
    // No line number here, because no line was ever read.
    EXPECT_EQ(runner_->lastError(), path + ".missing: cannot read the script");
}
