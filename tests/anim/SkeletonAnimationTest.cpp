/*
 * Checks how a SkeletonAnimation plays: timing, tracks, queueing, pausing, listeners, bone
 * positions and its handling of bad descriptors. A test builds a JSON descriptor, has it written
 * to a file, loads a node from that and puts the node in the running scene. The frames() call then
 * advances time, and the node's listeners append to reports_ lines stamped with the current
 * frame_. Comparing that whole list checks the order of reports, their frame and the absence of
 * extra ones. The frame counter runs on through a test, so expected numbers count from its first
 * frame even after reports_ is cleared.
 */
#include <gmock/gmock.h>

#include "AnimTestSupport.h"
#include "engine/DeveloperMode.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"

namespace {

using animtest::Report;
using engine::Json;
using engine::SkeletonAnimation;
using engine::SkeletonAnimationPtr;

// Builds the descriptor of one animation from a length and event times in seconds. The "events"
// key is left out when there are none, so tests without events also cover descriptors that lack
// the key.
Json animation(double duration, const std::vector<std::pair<std::string, double>>& events = {}) {
    Json a = {{"duration", duration}};
    if (!events.empty()) {
        a["events"] = Json::array();
        for (const auto& [name, time] : events)
            a["events"].push_back({{"name", name}, {"time", time}});
    }
    return a;
}

// Wraps animations, an object keyed by animation name, in a small skeleton with one bone. Tests
// that need more bones or bad values alter the returned Json before writing it.
Json skeleton(const Json& animations) {
    return {{"name", "probe"},
            {"bones", Json::array({{{"name", "root"}}})},
            {"boundingBox", {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 10}}},
            {"animations", animations}};
}

// Fixture that adds node making and report recording to AnimTest, from which it takes the scene,
// the frame counter and the report list.
class SkeletonTest : public animtest::AnimTest {
protected:
    // A skeleton node in the running scene, made from a descriptor written for the test.
    SkeletonAnimationPtr make(const Json& descriptor, float scale = 1) {
        // The counter gives each node its own file, so a second make() in the same test does not
        // overwrite the first descriptor.
        const std::string file = writeFile("probe" + std::to_string(++files_) + ".skel.json", descriptor.dump());
        auto node = SkeletonAnimation::createWithFile(file, animtest::fixture("hero.atlas"), scale);
        // The scene keeps a reference from here on, so the node lives and updates even when the
        // test lets go of its own pointer.
        scene_->addChild(node);
        return node;
    }

    // Hooks all four listeners up to the report list. A test that needs a special reaction sets
    // that one listener again afterwards, and the other three keep recording.
    void record(SkeletonAnimation& s) {
        s.setStartListener([this](int track, const std::string& a) { note(track, "start " + a); });
        s.setEndListener([this](int track, const std::string& a) { note(track, "end " + a); });
        s.setCompleteListener([this](int track, const std::string& a, int loops) {
            note(track, "complete " + a + " " + std::to_string(loops));
        });
        s.setEventListener([this](int track, const std::string& a, const SkeletonAnimation::Event& e) {
            note(track, "event " + a + " " + e.name);
        });
    }

    // Track 0 gets no prefix, which keeps single-track expectations short; track 1 gives lines
    // such as "t1 start fx".
    void note(int track, const std::string& what) {
        std::string line;
        if (track != 0) line.append("t").append(std::to_string(track)).append(" ");
        reports_.push_back({frame_, line.append(what)});
    }

    int files_ = 0;
};

// --- exact timing ---

struct TimingCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* label;
    double duration;
    // Name and time in seconds of the events, passed on to the descriptor in this order.
    std::vector<std::pair<std::string, double>> events;
    // Seconds per frame, the same for the whole run.
    float dt;
    std::vector<Report> expected; // the whole report stream of one once play
};

// GoogleTest finds this overload by argument lookup and prints the label in failure messages in
// place of the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.label;
}

class SkeletonTimingTable : public SkeletonTest, public ::testing::WithParamInterface<TimingCase> {};

// Plays one animation once and compares everything it reported, so a report that is early, late,
// doubled or out of order fails the case.
TEST_P(SkeletonTimingTable, EventsCompleteAndEndFallOnTheFrameTheirTimeIsReached) {
    const TimingCase& c = GetParam();
    auto s = make(skeleton({{"a", animation(c.duration, c.events)}}));
    record(*s);
    ASSERT_TRUE(s->setAnimation(0, "a", false));
    // Runs about ten frames beyond the end, so that anything reported after "end" would show up. A
    // length of 0.5 at 1/60 needs 30 frames and gets about 40.
    frames(static_cast<int>(c.duration / c.dt) + 10, c.dt);
    EXPECT_EQ(reports_, c.expected);
}

const float k60 = 1.0f / 60, k30 = 1.0f / 30;

// An event belongs to the first frame whose summed time reaches it. At 1/30 an event at 0.25 lies
// 7.5 frames in and is due on frame 8; at 1/60 it is due on frame 15. The start is reported on
// frame 1, together with an event at time 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, SkeletonTimingTable,
    ::testing::Values(
        // Events at 0 and at the duration itself; the one at the end comes before complete.
        TimingCase{"edges60",
                   0.5,
                   {{"zero", 0}, {"b", 0.1}, {"c", 0.25}, {"last", 0.5}},
                   k60,
                   {{1, "start a"},
                    {1, "event a zero"},
                    {6, "event a b"},
                    {15, "event a c"},
                    {30, "event a last"},
                    {30, "complete a 1"},
                    {30, "end a"}}},
        TimingCase{"edges30",
                   0.5,
                   {{"zero", 0}, {"b", 0.1}, {"c", 0.25}, {"last", 0.5}},
                   k30,
                   {{1, "start a"},
                    {1, "event a zero"},
                    {3, "event a b"},
                    {8, "event a c"},
                    {15, "event a last"},
                    {15, "complete a 1"},
                    {15, "end a"}}},
        // Times that float sums of the frame delta only just reach.
        TimingCase{"sums60",
                   1.0,
                   {{"hit", 0.35}, {"seven", 0.7}, {"late", 0.999}},
                   k60,
                   {{1, "start a"},
                    {21, "event a hit"},
                    {42, "event a seven"},
                    {60, "event a late"},
                    {60, "complete a 1"},
                    {60, "end a"}}},
        TimingCase{"sums30",
                   1.0,
                   {{"hit", 0.35}, {"seven", 0.7}, {"late", 0.999}},
                   k30,
                   {{1, "start a"},
                    {11, "event a hit"},
                    {21, "event a seven"},
                    {30, "event a late"},
                    {30, "complete a 1"},
                    {30, "end a"}}},
        // 0.02f lies below 1/50: fifty of them sum to a hair under a second and still reach it.
        TimingCase{"sums50",
                   1.0,
                   {{"half", 0.5}},
                   0.02f,
                   {{1, "start a"}, {25, "event a half"}, {50, "complete a 1"}, {50, "end a"}}},
        // Shorter than a few frames; two events in one frame keep their order.
        TimingCase{"short60",
                   0.05,
                   {{"x", 0.02}, {"y", 0.03}},
                   k60,
                   {{1, "start a"}, {2, "event a x"}, {2, "event a y"}, {3, "complete a 1"}, {3, "end a"}}},
        TimingCase{"short30",
                   0.05,
                   {{"x", 0.02}, {"y", 0.03}},
                   k30,
                   {{1, "start a"}, {1, "event a x"}, {1, "event a y"}, {2, "complete a 1"}, {2, "end a"}}}),
    [](const auto& info) { return std::string(info.param.label); });

// The default frame is 1/60 s, so a 0.5 s loop takes 30 frames. The number given to the complete
// listener counts loops since the start, and no end is reported while the loop goes on.
TEST_F(SkeletonTest, LoopedAnimationCompletesOncePerLoopAndFiresItsEventsEachLoop) {
    auto s = make(skeleton({{"idle", animation(0.5, {{"e", 0.2}})}}));
    record(*s);
    s->setAnimation(0, "idle", true);
    // Stops after the third loop's end on frame 90 and before the fourth loop's event, which would
    // be due on frame 102.
    frames(96);
    const std::vector<Report> expected = {{1, "start idle"},      {12, "event idle e"},    {30, "complete idle 1"},
                                          {42, "event idle e"},   {60, "complete idle 2"}, {72, "event idle e"},
                                          {90, "complete idle 3"}};
    EXPECT_EQ(reports_, expected);
    EXPECT_EQ(s->getCurrent(0), "idle");
}

TEST_F(SkeletonTest, LongFrameCrossingSeveralLoopsFiresEveryCrossingInOrder) {
    auto s = make(skeleton({{"idle", animation(0.5, {{"p", 0.1}, {"q", 0.4}})}}));
    record(*s);
    s->setAnimation(0, "idle", true);
    // 1.2 s is two whole loops and 0.2 s of a third, so p at 0.1 fires a third time while q at 0.4
    // does not.
    frames(1, 1.2f);
    const std::vector<Report> expected = {{1, "start idle"},      {1, "event idle p"}, {1, "event idle q"},
                                          {1, "complete idle 1"}, {1, "event idle p"}, {1, "event idle q"},
                                          {1, "complete idle 2"}, {1, "event idle p"}};
    EXPECT_EQ(reports_, expected);
    reports_.clear();
    frames(1, 0.25f); // 0.2 into the third loop -> 0.45: q only
    EXPECT_EQ(reports_, (std::vector<Report>{{2, "event idle q"}}));
}

// --- tracks ---

TEST_F(SkeletonTest, ReplacingAnAnimationReportsItsEndAndNeverItsComplete) {
    // The first animation is replaced after 10 frames, about 0.17 s, before its "hit" at 0.25, so
    // that event must not appear either.
    auto s = make(skeleton({{"attack", animation(0.5, {{"hit", 0.25}})}, {"hurt", animation(0.2)}}));
    record(*s);
    s->setAnimation(0, "attack", false);
    frames(10);
    ASSERT_TRUE(s->setAnimation(0, "hurt", false));
    EXPECT_EQ(s->getCurrent(0), "hurt"); // at once, although its start comes with the next update
    frames(60);
    // The new animation uses the time of the frame it starts in: 0.2 s is 12 frames, and counting
    // from frame 11 the twelfth is frame 22.
    const std::vector<Report> expected = {
        {1, "start attack"}, {11, "end attack"}, {11, "start hurt"}, {22, "complete hurt 1"}, {22, "end hurt"}};
    EXPECT_EQ(reports_, expected);
    // A finished one-time animation with nothing queued behind it leaves the track without a
    // current name.
    EXPECT_EQ(s->getCurrent(0), "");
}

TEST_F(SkeletonTest, ClearingReportsEndAndAnAnimationReplacedBeforeItStartedReportsNothing) {
    auto s = make(skeleton({{"a", animation(0.5)}, {"b", animation(0.5)}, {"c", animation(0.5)}}));
    record(*s);
    s->setAnimation(0, "a", false);
    s->setAnimation(0, "b", false); // a never started
    frames(5);
    // The track is empty at once, but the end report waits for the next update, which is frame 6.
    s->clearTrack(0);
    EXPECT_EQ(s->getCurrent(0), "");
    // Runs past the 30 frames b would have needed, to show that a cleared animation never
    // completes later.
    frames(60);
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "start b"}, {6, "end b"}}));
}

TEST_F(SkeletonTest, QueuedAnimationStartsAfterTheDelayFollowingTheEndOfTheOneBefore) {
    auto s = make(skeleton({{"a", animation(0.5)}, {"b", animation(0.5, {{"b0", 0}})}}));
    record(*s);
    s->setAnimation(0, "a", false);
    // The delay counts from the end of a, not from this call: a ends on frame 30, 0.25 s is 15
    // frames more, so b starts on frame 45 and its event at 0 falls on that same frame.
    ASSERT_TRUE(s->addAnimation(0, "b", false, 0.25f));
    frames(50);
    const std::vector<Report> expected = {
        {1, "start a"}, {30, "complete a 1"}, {30, "end a"}, {45, "start b"}, {45, "event b b0"}};
    EXPECT_EQ(reports_, expected);
}

TEST_F(SkeletonTest, QueuedBehindALoopTheLoopEndsAtTheEndOfItsCurrentLoop) {
    auto s = make(skeleton({{"idle", animation(0.5)}, {"b", animation(0.5, {{"b0", 0}})}}));
    record(*s);
    s->setAnimation(0, "idle", true);
    frames(40);
    // Called ten frames into the second loop. That loop still runs to frame 60 and reports its
    // complete before its end, and b, queued without a delay, starts in the same frame.
    s->addAnimation(0, "b", false);
    frames(25);
    const std::vector<Report> expected = {{1, "start idle"}, {30, "complete idle 1"}, {60, "complete idle 2"},
                                          {60, "end idle"},  {60, "start b"},         {60, "event b b0"}};
    EXPECT_EQ(reports_, expected);
}

TEST_F(SkeletonTest, ALongFrameCarriesTheRestOfItsTimeIntoTheQueuedAnimation) {
    auto s =
        make(skeleton({{"a", animation(0.5, {{"a_end", 0.5}})}, {"b", animation(0.5, {{"b1", 0.1}, {"b3", 0.3}})}}));
    record(*s);
    s->setAnimation(0, "a", false);
    s->addAnimation(0, "b", false);
    // a uses 0.5 s of the frame and the remaining 0.2 s goes to b, which is enough for b1 at 0.1
    // but not for b3 at 0.3.
    frames(1, 0.7f);
    const std::vector<Report> expected = {{1, "start a"}, {1, "event a a_end"}, {1, "complete a 1"},
                                          {1, "end a"},   {1, "start b"},       {1, "event b b1"}};
    EXPECT_EQ(reports_, expected);
}

TEST_F(SkeletonTest, TracksRunSideBySideAndReportTheirOwnNumbers) {
    auto s = make(skeleton({{"walk", animation(0.5)}, {"fx", animation(0.25, {{"spark", 0.1}})}}));
    record(*s);
    s->setAnimation(0, "walk", true);
    s->setAnimation(1, "fx", false);
    frames(30);
    // Within frame 1 track 0 reports before track 1. The end of fx on frame 15 does not disturb
    // the walk loop on the other track.
    const std::vector<Report> expected = {{1, "start walk"},        {1, "t1 start fx"}, {6, "t1 event fx spark"},
                                          {15, "t1 complete fx 1"}, {15, "t1 end fx"},  {30, "complete walk 1"}};
    EXPECT_EQ(reports_, expected);
    // Valid track numbers run from 0 to kMaxTracks - 1; one outside that range is refused with
    // false.
    EXPECT_FALSE(s->setAnimation(SkeletonAnimation::kMaxTracks, "fx", false));
    EXPECT_FALSE(s->setAnimation(-1, "fx", false));
}

// --- time ---

TEST_F(SkeletonTest, TimeScalesMultiplyAndAPausedNodeStandsStill) {
    auto slow = make(skeleton({{"a", animation(0.5, {{"mid", 0.25}})}}));
    slow->setTimeScale(0.5f);
    // Both nodes play an animation called "a", so each reports its own label here instead of using
    // record().
    slow->setCompleteListener([this](int, const std::string&, int) { reports_.push_back({frame_, "slow"}); });
    slow->setAnimation(0, "a", false);

    auto paused = make(skeleton({{"a", animation(0.5)}}));
    paused->setCompleteListener([this](int, const std::string&, int) { reports_.push_back({frame_, "paused"}); });
    paused->setAnimation(0, "a", false);

    // The paused node plays 10 frames, stands still for 30 and needs 20 more, so it completes on
    // frame 60. The slow one needs 1 s of real frames for its 0.5 s, which is frame 60 as well.
    frames(10);
    paused->pause();
    frames(30);
    paused->resume();
    frames(30);
    EXPECT_EQ(reports_, (std::vector<Report>{{60, "slow"}, {60, "paused"}}));

    reports_.clear();
    engine::Director::getInstance().setTimeScale(2.0f);
    slow->setTimeScale(1.0f);
    slow->setAnimation(0, "a", false);
    frames(20);
    EXPECT_EQ(reports_, (std::vector<Report>{{85, "slow"}})); // 0.5 s at twice the speed: 15 frames
}

TEST_F(SkeletonTest, PausingFromAListenerHoldsBackTheRestOfTheFrameUntilResumed) {
    auto s = make(skeleton({{"a", animation(1.0, {{"e1", 0.1}, {"e2", 0.2}, {"e3", 0.3}})}}));
    record(*s);
    // The listener captures a plain pointer because the node owns the listener; a shared pointer
    // in there would keep the node alive through itself.
    SkeletonAnimation* raw = s.get();
    s->setEventListener([this, raw](int, const std::string&, const SkeletonAnimation::Event& e) {
        reports_.push_back({frame_, e.name});
        if (e.name == "e1") raw->pause();
    });
    s->setAnimation(0, "a", false);
    // This single frame reaches past e1, e2 and e3, but the pause made during e1 stops the
    // dispatch before e2.
    frames(1, 0.5f);
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "start a"}, {1, "e1"}}));
    frames(5);
    s->resume();
    // Completing here shows that the held time is kept. The 0.4 s left after e1 and the new 0.6 s
    // bring the animation from 0.1 to 1.1, past its length of 1.0; without the held part it would
    // stand at 0.7.
    frames(1, 0.6f);
    EXPECT_EQ(reports_, (std::vector<Report>{
                            {1, "start a"}, {1, "e1"}, {7, "e2"}, {7, "e3"}, {7, "complete a 1"}, {7, "end a"}}));
}

// --- listeners that change the node ---

TEST_F(SkeletonTest, ListenerReplacingTheAnimationStopsTheOldOnesEventsAtOnce) {
    auto s = make(skeleton({{"a", animation(1.0, {{"e1", 0.1}, {"e2", 0.2}})}, {"b", animation(1.0)}}));
    record(*s);
    SkeletonAnimation* raw = s.get();
    s->setEventListener([this, raw](int, const std::string& a, const SkeletonAnimation::Event& e) {
        reports_.push_back({frame_, a + " " + e.name});
        // The frame would also have reached e2 at 0.2, yet only the end of a follows. The
        // replacement starts with the next update, and having no events it does not call this
        // listener again.
        raw->setAnimation(0, "b", false);
        raw->setAnimation(1, "b", false); // a track not yet visited this update waits as well
    });
    s->setAnimation(0, "a", false);
    frames(1, 0.5f);
    frames(1);
    EXPECT_EQ(reports_,
              (std::vector<Report>{{1, "start a"}, {1, "a e1"}, {1, "end a"}, {2, "start b"}, {2, "t1 start b"}}));
}

TEST_F(SkeletonTest, ListenerRemovingOrDroppingItsNodeEndsTheDispatch) {
    // Weak pointers let the test see whether the nodes are gone without keeping them alive.
    std::weak_ptr<SkeletonAnimation> removed, dropped;
    {
        // The shared pointers live only in this block. Once it closes the scene is the sole owner,
        // so removal from inside a listener takes away the last lasting reference while the node
        // is still dispatching.
        auto a = make(skeleton({{"a", animation(1.0, {{"e1", 0.1}, {"e2", 0.2}})}}));
        auto b = make(skeleton({{"a", animation(0.2)}}));
        removed = a;
        dropped = b;
        SkeletonAnimation* ra = a.get();
        a->setEventListener([this, ra](int, const std::string&, const SkeletonAnimation::Event& e) {
            reports_.push_back({frame_, "a " + e.name});
            ra->removeFromParent(); // with cleanup; the scene held the only reference
        });
        a->setEndListener([this](int, const std::string&) { reports_.push_back({frame_, "a end"}); });
        SkeletonAnimation* rb = b.get();
        b->setCompleteListener([this, rb](int, const std::string&, int) {
            reports_.push_back({frame_, "b complete"});
            rb->removeFromParent(false); // no cleanup, and gone once the frame lets go of it
        });
        b->setEndListener([this](int, const std::string&) { reports_.push_back({frame_, "b end"}); });
        a->setAnimation(0, "a", false);
        b->setAnimation(0, "a", false);
    }
    // Half a second covers both events of the first node and the whole of the second. What would
    // come next, e2 and the two end reports, must not appear after the removal.
    frames(1, 0.5f);
    EXPECT_TRUE(removed.expired());
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(reports_, (std::vector<Report>{{1, "a e1"}, {1, "b complete"}}));
    // Further frames must neither reach the removed nodes nor add a report.
    frames(10);
    EXPECT_EQ(reports_.size(), 2u);
}

// --- bones, skins, box, picture ---

TEST_F(SkeletonTest, BonePositionsInterpolateBetweenKeysAndFollowTheirParents) {
    Json d = skeleton({{"swing", animation(1.0)}, {"still", animation(1.0)}});
    d["bones"] = Json::array({{{"name", "root"}}, {{"name", "hand"}, {"parent", "root"}}, {{"name", "free"}}});
    // Key positions are relative to the parent: hand's fixed (5, 5) is added to wherever root is.
    // Since root's first key is at 0.2 and its last at 0.6, times outside the keys are tested too.
    d["animations"]["swing"]["bones"] = {
        {"root", Json::array({{{"time", 0.2}, {"x", 10}, {"y", 0}}, {{"time", 0.6}, {"x", 30}, {"y", 40}}})},
        {"hand", Json::array({{{"time", 0}, {"x", 5}, {"y", 5}}})}};
    d["animations"]["still"]["bones"] = {{"hand", Json::array({{{"time", 0}, {"x", -5}, {"y", 0}}})}};
    auto s = make(d, 2.0f);
    s->setAnimation(0, "swing", false);

    struct Probe {
        // Frames to advance from the previous probe, not a frame number. The sums are 6, 24 and
        // 48, so the probes look at 0.1 s before the first key, 0.4 s halfway between the keys and
        // 0.8 s after the last.
        int frames;
        engine::Vec2 root, hand; // unscaled
    };
    for (const Probe& p : {Probe{6, {10, 0}, {15, 5}}, Probe{18, {20, 20}, {25, 25}}, Probe{24, {30, 40}, {35, 45}}}) {
        frames(p.frames);
        SCOPED_TRACE("frame " + std::to_string(frame_));
        // The node was made at scale 2 and positions come back scaled, hence the doubling of the
        // probe values.
        EXPECT_NEAR(s->getBonePosition("root").x, p.root.x * 2, 1e-3);
        EXPECT_NEAR(s->getBonePosition("root").y, p.root.y * 2, 1e-3);
        EXPECT_NEAR(s->getBonePosition("hand").x, p.hand.x * 2, 1e-3);
        EXPECT_NEAR(s->getBonePosition("hand").y, p.hand.y * 2, 1e-3);
    }
    // Starts as true so that the unknown bone has to set it to false. The known bone "free", which
    // no animation moves, then has to set it back to true.
    bool found = true;
    EXPECT_EQ(s->getBonePosition("nose", &found), engine::Vec2(0, 0));
    EXPECT_FALSE(found);
    s->getBonePosition("free", &found);
    EXPECT_TRUE(found);

    // A bone the next animation does not move stays put unless the setup pose is restored.
    s->setAnimation(0, "still", false);
    frames(1);
    // Root keeps the (30, 40) that swing left it with, giving 60. Hand now has the offset -5 from
    // still, giving (30 - 5) * 2 = 50.
    EXPECT_NEAR(s->getBonePosition("root").x, 60, 1e-3);
    EXPECT_NEAR(s->getBonePosition("hand").x, 50, 1e-3);
    s->setToSetupPose(); // root's first key in the first animation that moves it
    EXPECT_NEAR(s->getBonePosition("root").x, 20, 1e-3);
    // Hand goes back to swing's first key and not to that of the playing animation: (10 + 5) * 2 =
    // 30. The pose is reset without stopping the track.
    EXPECT_NEAR(s->getBonePosition("hand").x, 30, 1e-3);
    EXPECT_EQ(s->getCurrent(0), "still");
}

TEST_F(SkeletonTest, FixtureSkeletonHasSkinsBoxEventValuesAndAPlaceholderPicture) {
    auto s = SkeletonAnimation::createWithFile(animtest::fixture("hero.skel.json"), animtest::fixture("hero.atlas"), 2);
    ASSERT_FALSE(s->isEmpty());
    scene_->addChild(s);
    EXPECT_EQ(s->getSkeletonName(), "hero_sword");
    EXPECT_EQ(s->getSkin(), "default");
    EXPECT_TRUE(s->setSkin("gold"));
    // An unknown skin is refused and logged by name, and the skin set before stays in use.
    EXPECT_FALSE(s->setSkin("silver"));
    EXPECT_EQ(s->getSkin(), "gold");
    EXPECT_TRUE(logged("silver"));

    s->setPosition(100, 50);
    EXPECT_EQ(s->getContentSize(), engine::Size(240, 440));
    // The box reaches half its width to the left of the position, 100 - 120 = -20, and begins at
    // the position's own height.
    EXPECT_EQ(s->getBoundingBox(), engine::Rect(-20, 50, 240, 440));

    std::vector<SkeletonAnimation::Event> seen;
    s->setEventListener([&](int, const std::string&, const SkeletonAnimation::Event& e) { seen.push_back(e); });
    s->setAnimation(0, "attack_weak1", false);
    // Twenty frames are a third of a second, enough to pass the event at 0.25.
    frames(20);
    // An assertion that stops the test, because the lines below index the second entry.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "attack_weak1");
    EXPECT_EQ(seen[1].intValue, 1);
    EXPECT_FLOAT_EQ(seen[1].floatValue, 0.5f);
    EXPECT_EQ(seen[1].stringValue, "slash");
    EXPECT_FLOAT_EQ(seen[1].time, 0.25f);

    // Keeps just the drawn texts, which is all this test needs to know of the picture.
    struct TextRecorder : engine::NullRenderer {
        void drawText(const engine::Affine&, const std::string& utf8, const engine::TextStyle&, const engine::Rect&,
                      float, bool) override {
            texts.push_back(utf8);
        }
        std::vector<std::string> texts;
    } r;
    // The placeholder's name is for the developer: a player sees the box alone.
    s->visit(r, engine::Affine{}, 255, false);
    EXPECT_THAT(r.texts, ::testing::IsEmpty());
    // Developer mode is global, so it is switched on for this one visit and off again before the
    // check; left on, it would carry over into later tests.
    engine::setDeveloperMode(true);
    s->visit(r, engine::Affine{}, 255, false);
    engine::setDeveloperMode(false);
    EXPECT_THAT(r.texts, ::testing::ElementsAre("hero_sword: attack_weak1"));
}

// --- unusable descriptors ---

TEST_F(SkeletonTest, MissingOrMalformedDescriptorGivesAnEmptyNodeAndALogLine) {
    // Three ways to fail: a file that does not exist, JSON cut off in the middle, and well-formed
    // JSON with a negative duration.
    const std::string broken = writeFile("broken.skel.json", "{ \"bones\": [ ");
    const std::string wrongType = writeFile("wrong.skel.json", skeleton({{"a", animation(-1)}}).dump());
    for (const std::string& file : {std::string("res/anim/nowhere.skel.json"), broken, wrongType}) {
        SCOPED_TRACE(file);
        // Cleared in each round, so a log line found below comes from this round's load.
        logs_.clear();
        auto s = SkeletonAnimation::createWithFile(file, "nowhere.atlas");
        // Loading gives a node even on failure. Callers can add, update, draw and clear it without
        // a special case, and only the calls that play something answer false.
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isEmpty());
        EXPECT_TRUE(logged(file));
        scene_->addChild(s);
        EXPECT_FALSE(s->setAnimation(0, "a", true));
        EXPECT_FALSE(s->addAnimation(0, "a", true));
        EXPECT_EQ(s->getCurrent(0), "");
        s->clearTracks();
        frames(3);
        s->visit(engine::Director::getInstance().getBackend().beginFrame({}, {}), engine::Affine{}, 255, false);
    }
}

TEST_F(SkeletonTest, MissingAtlasIsLoggedAndTheAnimationStillPlays) {
    const std::string file = writeFile("ok.skel.json", skeleton({{"a", animation(0.1)}}).dump());
    auto s = SkeletonAnimation::createWithFile(file, "missing.atlas");
    EXPECT_TRUE(logged("missing.atlas"));
    // Whether a node counts as empty depends on its descriptor; a missing atlas is logged but does
    // not make it so.
    EXPECT_FALSE(s->isEmpty());
    EXPECT_TRUE(s->setAnimation(0, "a", false));
}

TEST_F(SkeletonTest, UnknownKeysAreLoggedButLeaveTheDescriptorUsable) {
    Json d = skeleton({{"a", animation(0.5, {{"e", 0.1}})}});
    // Puts the unknown key deep inside the first event, so the check below also covers the path in
    // the log line: keys and array index down to "colour", after the file name.
    d["animations"]["a"]["events"][0]["colour"] = "red";
    const std::string file = writeFile("extra.skel.json", d.dump());
    auto s = SkeletonAnimation::createWithFile(file, "");
    EXPECT_FALSE(s->isEmpty());
    EXPECT_TRUE(logged(file + ": /animations/a/events/0/colour: unknown key"));
}

} // namespace
