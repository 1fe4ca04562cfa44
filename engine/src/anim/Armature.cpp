/*
 * Plays keyframed clips on a tree of bones and draws the result as a scene node. Armature::create
 * builds the bones from a registered description, and play or playWithIndex then installs a Play
 * that the next update begins. In a frame, Armature::update lets the animation advance its cursor
 * and fire callbacks, then pose() writes the sampled poses into the bones that draw and the
 * position getters read. Callbacks may stop or replace the play, pause the node or clean it up, so
 * the update loop checks for that after each one.
 */
#include "engine/anim/Armature.h"

#include <algorithm>
#include <cmath>

#include "anim/Attachments.h"
#include "anim/Placeholder.h"
#include "engine/FileUtils.h"
#include "anim/PlayCursor.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"

namespace engine {

using anim::kTimeEpsilon;

// --- Bone ---

Vec2 Bone::getPosition() const {
    // Starts from the bone's own pose and multiplies ancestors in on the left, so the nearest
    // parent applies first and the root last. The result is where the bone's origin lands in
    // armature space.
    Affine t = anim::poseTransform(pose_);
    for (const Bone* b = parent_; b; b = b->parent_)
        t = anim::poseTransform(b->pose_) * t;
    return t.apply({0, 0});
}

Vec2 Bone::getWorldPosition() const {
    return armature_ ? armature_->convertToWorldSpace(getPosition()) : getPosition();
}

uint8_t Bone::getOpacity() const {
    // Clamps before rounding, so 300 gives 255 and 127.6 gives 128; an unclamped value could wrap
    // in the cast.
    return static_cast<uint8_t>(std::lround(std::clamp(pose_.opacity, 0.0f, 255.0f)));
}

// --- ArmatureAnimation ---

struct ArmatureAnimation::Play {
    // Tells this play from a later one. Comparing pointers would not do, since a new Play may
    // reuse a freed address.
    uint64_t id = 0;
    const anim::Clip* clip = nullptr;
    bool loop = false;
    // Set by the first update, just before START is sent; until then pose() leaves the bones
    // alone.
    bool started = false;
    bool complete = false;
    double pending = 0; // time handed to it and not yet played
    anim::PlayCursor cursor;
};

ArmatureAnimation::ArmatureAnimation(Armature& owner) : owner_(owner) {}
ArmatureAnimation::~ArmatureAnimation() = default;

// A negative loop takes the clip's own setting, 0 plays once and a positive value repeats.
// Installing the new Play destroys the old one without sending COMPLETE for it, and START waits
// for the next update.
bool ArmatureAnimation::start(const anim::Clip* clip, int loop) {
    auto p = std::make_unique<Play>();
    p->id = nextPlayId_++;
    p->clip = clip;
    p->loop = loop < 0 ? clip->loop : loop > 0;
    p->cursor = anim::PlayCursor(clip, p->loop);
    play_ = std::move(p);
    return true;
}

bool ArmatureAnimation::play(const std::string& movementName, int, int loop) {
    const anim::Clip* clip = owner_.data_ ? owner_.data_->findClip(movementName) : nullptr;
    if (!clip) {
        logInfo("Armature %s: no movement '%s'", owner_.armatureName_.c_str(), movementName.c_str());
        return false;
    }
    return start(clip, loop);
}

bool ArmatureAnimation::playWithIndex(int index, int, int loop) {
    if (!owner_.data_ || index < 0 || index >= static_cast<int>(owner_.data_->clips.size())) {
        logInfo("Armature %s: no movement at index %d", owner_.armatureName_.c_str(), index);
        return false;
    }
    // The pointer into the clips stays good because the armature shares ownership of the data.
    return start(&owner_.data_->clips[static_cast<size_t>(index)], loop);
}

void ArmatureAnimation::stop() {
    // Sends no event, and the bones keep the pose they last had.
    play_.reset();
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    // A finished play stays installed, so its name is still returned until stop() or another play.
    return play_ ? play_->clip->name : none;
}

bool ArmatureAnimation::isPlaying() const {
    // Already true between play() and the update that sends START.
    return play_ && !play_->complete && !paused_;
}
bool ArmatureAnimation::isComplete() const {
    return play_ && play_->complete;
}

int ArmatureAnimation::getMovementCount() const {
    return owner_.data_ ? static_cast<int>(owner_.data_->clips.size()) : 0;
}

void ArmatureAnimation::pose() {
    if (!play_ || !play_->started) return;
    const double t = play_->cursor.poseTime();
    for (const auto& track : play_->clip->bones) {
        // Track indices fit bones_ because create() adds the bones in the data's order. A bone
        // without a track keeps the pose it had.
        owner_.bones_[track.bone]->pose_ = anim::sampleBonePose(track, t);
    }
}

// Returns false when a callback left the armature unable to dispatch, and true otherwise,
// including when there is nothing to play.
bool ArmatureAnimation::update(double dt) {
    if (!play_ || paused_) return true;
    // A completed play gathers no more time. With a dt of 0.1 and a speed scale of 2, 0.2 seconds
    // are added.
    if (!play_->complete) play_->pending += dt * speedScale_;
    Armature* self = &owner_;
    Play* p = play_.get();
    const uint64_t id = p->id;
    auto stillPlaying = [&] { return play_ && play_->id == id; };

    if (!p->started) {
        p->started = true;
        // Calls a copy of the callback, so the handler can replace or clear movementCallback_
        // while it runs.
        if (auto cb = movementCallback_) cb(self, MovementEventType::START, p->clip->name);
        // The pending time has not been used yet, so a pause made in the START handler loses none
        // of it.
        if (!owner_.canDispatch()) return false;
        // From here p may dangle if the handler stopped or replaced the play, so it must not be
        // touched before this test.
        if (!stillPlaying()) return true;
    }
    p->cursor.advance(p->pending);
    // Cleared before the callbacks below, so an early return cannot make the same time count
    // twice.
    p->pending = 0;
    const double fps = owner_.data_->fps;
    // A clip of 1.5 seconds at 24 fps ends on frame 36.
    const int lastFrame = static_cast<int>(std::lround(p->clip->duration * fps));
    for (auto due = p->cursor.next(); due.kind != anim::PlayCursor::Due::Kind::None; due = p->cursor.next()) {
        if (due.kind == anim::PlayCursor::Due::Kind::Event) {
            const anim::ClipEvent& ev = *due.event;
            const int reached = static_cast<int>(std::floor(p->cursor.rawTime() * fps + kTimeEpsilon));
            // Keeps the reported frame between the event's own and the clip's last. With an event
            // at 10 and a last frame of 36, reaching 40 reports 36 and reaching 9 reports 10. The
            // max keeps the upper bound from falling below the lower, which std::clamp does not
            // allow.
            const int currentFrame = std::clamp(reached, ev.frame, std::max(ev.frame, lastFrame));
            // A negative bone index marks an event tied to no bone, and its handler receives null.
            Bone* bone = ev.bone >= 0 ? owner_.bones_[static_cast<size_t>(ev.bone)].get() : nullptr;
            if (auto cb = frameCallback_) cb(bone, ev.name, ev.frame, currentFrame);
        } else {
            // Set before the callback, so isComplete() already holds inside a COMPLETE handler.
            if (!p->loop) p->complete = true;
            if (auto cb = movementCallback_)
                cb(self, p->loop ? MovementEventType::LOOP_COMPLETE : MovementEventType::COMPLETE, p->clip->name);
        }
        if (!owner_.canDispatch()) return false;
        if (!stillPlaying()) return true;
    }
    return true;
}

// --- Armature ---

ArmaturePtr Armature::create(const std::string& name) {
    // The result is never null: an unknown name gives an armature without data or bones, which
    // update() skips and draw() shows as a placeholder.
    auto a = std::make_shared<Armature>();
    a->armatureName_ = name;
    auto data = ArmatureDataManager::getInstance().getAnimationData(name);
    if (!data) {
        logInfo("Armature: no armature named '%s' is registered; the armature is empty", name.c_str());
        return a;
    }
    a->data_ = data;
    for (const auto& bd : data->bones) {
        auto b = std::make_unique<Bone>();
        b->name_ = bd.name;
        b->armature_ = a.get();
        b->pose_ = bd.setupPose();
        // Parents must come before their children in the data, as the parent is looked up among
        // bones already added. The raw pointer survives growth of the vector because each Bone is
        // allocated separately.
        b->parent_ = bd.parent >= 0 ? a->bones_[static_cast<size_t>(bd.parent)].get() : nullptr;
        a->bones_.push_back(std::move(b));
    }
    a->displayPaths_ = anim::resolveAttachmentImages(*data, FileUtils::getInstance().fullPathForFilename(data->file));
    a->setContentSize(data->boundingBox.size);
    return a;
}

Armature::Armature() : animation_(new ArmatureAnimation(*this)) {}
Armature::~Armature() = default;

Bone* Armature::getBone(const std::string& name) const {
    // With duplicate names the first bone wins. The armature keeps ownership of the returned
    // pointer.
    for (const auto& b : bones_)
        if (b->name_ == name) return b.get();
    return nullptr;
}

Vec2 Armature::getBonePosition(const std::string& name, bool* found) const {
    const Bone* b = getBone(name);
    // Lets the caller tell a missing bone from one whose position equals the default Vec2.
    if (found) *found = b != nullptr;
    return b ? b->getPosition() : Vec2{};
}

Rect Armature::getBoundingBox() const {
    const Rect box = data_ ? data_->boundingBox : Rect{};
    const Affine t = nodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme. A 10 by 20
    // box turned by 90 degrees comes out 20 by 10.
    const Vec2 pts[4] = {t.apply({box.minX(), box.minY()}), t.apply({box.maxX(), box.minY()}),
                         t.apply({box.minX(), box.maxY()}), t.apply({box.maxX(), box.maxY()})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Armature::hitTest(Vec2 worldPoint) const {
    // Tests in node space against the untransformed box, so a rotated figure is hit more tightly
    // than getBoundingBox() suggests.
    return data_ && data_->boundingBox.containsPoint(convertToNodeSpace(worldPoint));
}

void Armature::onEnter() {
    Node::onEnter();
    cleanedUp_ = false;
    // Entering again without a cleanup in between must not schedule twice; cleanup() clears the
    // flag so that a later entry schedules anew.
    if (!updateScheduled_) {
        scheduleUpdate();
        updateScheduled_ = true;
    }
}

void Armature::cleanup() {
    cleanedUp_ = true;
    updateScheduled_ = false;
    Node::cleanup();
}

bool Armature::canDispatch() const {
    // Asked after each callback, since the handler may have cleaned up the node, paused the
    // animation or paused the node's scheduler target.
    return !cleanedUp_ && !animation_->paused_ && !Director::getInstance().getScheduler().isTargetPaused(this);
}

void Armature::update(float dt) {
    // A callback may drop the last reference to this node; it lives until we are done.
    const auto self = weak_from_this().lock();
    if (!data_) return;
    animation_->update(dt);
    // If a callback installed a new play, it has not started yet, so the bones hold their old pose
    // for this frame.
    if (!cleanedUp_) animation_->pose();
}

void Armature::draw(Renderer& r, const Affine& transform, uint8_t opacity, bool grey) {
    if (data_ && !data_->attachments.empty()) {
        // Collected in bone order, because drawAttachments looks poses up by bone index.
        std::vector<anim::BonePose> poses;
        poses.reserve(bones_.size());
        for (const auto& b : bones_)
            poses.push_back(b->pose_);
        anim::drawAttachments(r, transform, *data_, poses, displayPaths_, getColor(), opacity, grey);
        return;
    }
    std::string label = armatureName_;
    // The label reads like "hero: walk", or just the armature's name when nothing is installed.
    if (!animation_->getCurrentMovementID().empty()) label += ": " + animation_->getCurrentMovementID();
    anim::drawPlaceholder(r, transform, data_ ? data_->boundingBox : Rect{}, label, getColor(), opacity, grey);
}

} // namespace engine
