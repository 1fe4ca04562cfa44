#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/anim/AnimationData.h"

namespace engine {

class Armature;
class ArmatureAnimation;
using ArmaturePtr = std::shared_ptr<Armature>;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// A named point of an armature, posed by the movement that plays.
class Bone {
public:
    const std::string& getName() const { return name_; }
    Bone* getParentBone() const { return parent_; }
    Armature* getArmature() const { return armature_; }
    // In the armature's node space (the parent chain added up).
    Vec2 getPosition() const;
    Vec2 getWorldPosition() const;
    // The bone's own opacity as the movement keys it (255 unless keyed).
    uint8_t getOpacity() const;
    // The bone's pose relative to its parent, as the last update left it.
    const anim::BonePose& getPose() const { return pose_; }

private:
    friend class Armature;
    friend class ArmatureAnimation;
    std::string name_;
    Bone* parent_ = nullptr;
    Armature* armature_ = nullptr;
    anim::BonePose pose_;
};

// The movements of one armature. Like the skeleton's tracks, everything it
// reports comes from the armature's update(): START on the first update after
// play(), frame events as the movement's time reaches their frames, COMPLETE
// when a once movement ends (it then holds its last frame), LOOP_COMPLETE at
// the end of each loop of a looped one. A movement replaced by play() or
// stopped reports nothing more.
class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementId)>;
    // bone: the bone the frame event belongs to, or nullptr. currentFrameIndex
    // is the frame reached when it is reported; on a long frame it lies past the origin.
    using FrameEventCallback =
        std::function<void(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex)>;

    ~ArmatureAnimation();
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // durationTo (a blend time in frames) is accepted and not modelled. loop: -1
    // the movement's own flag, 0 once, 1 looped. false, logged, and nothing
    // changed for an unknown movement.
    bool play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // The movement at that place in the descriptor's order.
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }
    // The movement last played (kept after it completes); empty before any play and after stop().
    const std::string& getCurrentMovementID() const;
    // A movement is set, has not completed, and the animation is not paused.
    bool isPlaying() const;
    // A once movement ran to its end.
    bool isComplete() const;
    int getMovementCount() const;

    void setMovementEventCallFunc(MovementEventCallback cb) { movementCallback_ = std::move(cb); }
    void setFrameEventCallFunc(FrameEventCallback cb) { frameCallback_ = std::move(cb); }

private:
    friend class Armature;
    struct Play;
    explicit ArmatureAnimation(Armature& owner);
    bool start(const anim::Clip* clip, int loop);
    // Plays what fell due; false when dispatching has to stop for this update.
    bool update(double dt);
    void pose();

    Armature& owner_;
    std::unique_ptr<Play> play_;
    uint64_t nextPlayId_ = 1;
    float speedScale_ = 1;
    bool paused_ = false;
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

// An armature of a name registered with ArmatureDataManager (its export file).
// Draws the descriptor's displays on the posed bones; without any, a
// placeholder box (named only in the developer mode). A callback may play another movement, pause,
// remove or drop the node; as with the skeleton, what remains due then waits
// (paused) or is dropped (cleaned up).
class Armature : public Node {
public:
    // An unknown name is logged and gives an empty armature that plays nothing.
    static ArmaturePtr create(const std::string& name);
    Armature();
    ~Armature() override;

    bool isEmpty() const { return data_ == nullptr; }
    const std::string& getArmatureName() const { return armatureName_; }
    ArmatureAnimation& getAnimation() { return *animation_; }
    // nullptr for a bone the armature lacks.
    Bone* getBone(const std::string& name) const;
    // In this node's space; {0,0} and *found = false for a bone the armature lacks.
    Vec2 getBonePosition(const std::string& name, bool* found = nullptr) const;
    // The descriptor's bounding box in the parent's space (the content size is its
    // size). It hides Node::getBoundingBox, which (through a Node pointer) puts
    // that size at the node's origin instead.
    Rect getBoundingBox() const;
    bool hitTest(Vec2 worldPoint) const override;

    void update(float dt) override;
    void onEnter() override;
    void cleanup() override;
    void draw(Renderer& r, const Affine& transform, uint8_t opacity, bool grey) override;
    std::string describe() const override { return "Armature(" + armatureName_ + ")"; }

private:
    friend class ArmatureAnimation;
    bool canDispatch() const;

    std::shared_ptr<const anim::AnimationSet> data_;
    std::string armatureName_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::string> displayPaths_; // per display: its image's full path ("" when missing)
    std::unique_ptr<ArmatureAnimation> animation_;
    bool updateScheduled_ = false;
    bool cleanedUp_ = false;
};

} // namespace engine
