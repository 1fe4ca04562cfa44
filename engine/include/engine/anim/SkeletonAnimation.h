#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/anim/AnimationData.h"

namespace engine {

class SkeletonAnimation;
using SkeletonAnimationPtr = std::shared_ptr<SkeletonAnimation>;

// A skeleton animation read from a skeleton descriptor (res/anim/README.md).
// Animations play on numbered tracks; timing and events are exact in the
// accumulated frame delta. The descriptor's attachments are drawn on the posed
// bones; a descriptor without any draws a placeholder box (named only in the
// developer mode).
//
// Every listener is called from update(), never from inside a call the game
// makes (setAnimation, clearTrack...): what such a call causes is reported on
// the next update. A listener may replace animations, pause the node, remove
// it or drop the last reference to it; once the node is paused or cleaned up,
// the rest of what fell due waits (paused) or is dropped (cleaned up).
//
// Per play of an animation, in order: start (on the first update after it
// became current), its events as the track time reaches them, complete at the
// end of each loop (once for a once animation), and end when it leaves the
// track: finished (once), replaced by setAnimation, or cleared. A replaced or
// cleared animation never reports complete. An animation replaced before its
// start was reported reports nothing at all.
//
// The node's pause() and resume() (Node's) stop and restart it with its timing.
class SkeletonAnimation : public Node {
public:
    struct Event {
        std::string name;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
        float time = 0; // seconds into the animation
    };
    using StartListener = std::function<void(int track, const std::string& animation)>;
    using EndListener = std::function<void(int track, const std::string& animation)>;
    // loopCount: 1 for a once animation; 1, 2, 3... for each finished loop of a looped one.
    using CompleteListener = std::function<void(int track, const std::string& animation, int loopCount)>;
    using EventListener = std::function<void(int track, const std::string& animation, const Event& event)>;

    static constexpr int kMaxTracks = 16;

    // A missing or unusable descriptor is logged with its file name and gives an
    // empty node (no animations). The atlas is not read; a missing one is logged.
    // scale multiplies bone positions and the bounding box.
    static SkeletonAnimationPtr createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                               float scale = 1);
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    bool isEmpty() const { return data_ == nullptr; }
    // The descriptor's name (its file's stem when it has none); for an empty node the file asked for.
    const std::string& getSkeletonName() const { return skeletonName_; }
    bool hasAnimation(const std::string& name) const;

    // Replaces what plays on the track (the queue behind it too). false, logged,
    // and nothing changed for an unknown animation or a track outside 0 .. kMaxTracks - 1.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues the animation to start delay seconds (negative counts as 0) after the
    // last one on the track ends; on an empty track, delay seconds from now.
    // A looped animation ends at the end of the loop in which its successor is due.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track = 0);
    void clearTracks();
    // The animation current on the track (set or queued up to it, even before its
    // start is reported); empty when none.
    std::string getCurrent(int track = 0) const;

    // Multiplies the delta this node's animations advance by (on top of the scheduler's).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    // false, logged, and the skin unchanged for a skin the descriptor does not list.
    bool setSkin(const std::string& skinName);
    const std::string& getSkin() const { return skin_; }
    // Puts every bone at its setup position now; the tracks go on, and the next
    // update poses the bones their animations move.
    void setToSetupPose();
    // Blending between animations is not modelled; kept so callers can state it.
    void setMix(const std::string& from, const std::string& to, float duration);

    void setStartListener(StartListener l) { startListener_ = std::move(l); }
    void setEndListener(EndListener l) { endListener_ = std::move(l); }
    void setCompleteListener(CompleteListener l) { completeListener_ = std::move(l); }
    void setEventListener(EventListener l) { eventListener_ = std::move(l); }

    // Where the bone is in this node's space, as posed by the last update: the
    // animation's keys interpolated linearly, through its parents' turns and
    // scales, scaled. {0,0} and *found = false for a bone the skeleton lacks.
    Vec2 getBonePosition(const std::string& boneName, bool* found = nullptr) const;
    // The bone's pose relative to its parent, as the last update left it (unscaled).
    anim::BonePose getBonePose(const std::string& boneName) const;
    // The descriptor's bounding box, scaled, in the parent's space (the node's
    // content size is the box's size). It hides Node::getBoundingBox, which
    // (through a Node pointer) puts that size at the node's origin instead.
    Rect getBoundingBox() const;
    bool hitTest(Vec2 worldPoint) const override;

    void update(float dt) override;
    void onEnter() override;
    void cleanup() override;
    void draw(Renderer& r, const Affine& transform, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "SkeletonAnimation(" + skeletonName_ + ")"; }

private:
    struct Entry;
    struct Track;
    struct Note;

    Entry* current(int track) const;
    bool isCurrent(int track, uint64_t id) const;
    std::unique_ptr<Entry> makeEntry(const anim::Clip* clip, bool loop, double wait);
    void dropTrack(int track, bool reportEnd);
    bool advanceTrack(int track);
    void pose(const Entry& e);
    bool canDispatch() const;
    bool deliver(const Note& note);
    bool drainPending();
    Rect scaledBox() const;

    std::shared_ptr<const anim::AnimationSet> data_;
    std::string skeletonName_;
    float scale_ = 1;
    float timeScale_ = 1;
    std::string skin_;
    std::vector<Track> tracks_;
    std::vector<Note> pending_; // reports made outside update(), delivered first thing in it
    std::vector<anim::BonePose> pose_; // per bone, relative to its parent, unscaled
    std::vector<std::string> attachmentPaths_; // per attachment: its image's full path ("" when missing)
    uint64_t nextEntryId_ = 1;
    uint64_t updateSerial_ = 0;
    bool inUpdate_ = false;
    bool updateScheduled_ = false;
    bool cleanedUp_ = false;
    StartListener startListener_;
    EndListener endListener_;
    CompleteListener completeListener_;
    EventListener eventListener_;
};

} // namespace engine
