/*
 * Plays clips from a skeleton descriptor on several tracks and turns them into bone poses and
 * listener calls. setAnimation and addAnimation only place entries on a track; update() hands each
 * track the frame's time, sends the notes left waiting, then runs advanceTrack track by track.
 * Listener calls go through deliver(), which then drains pending_, so an end caused inside a
 * listener follows at once. Since a listener may replace, clear, pause or clean up, progress is
 * kept in the entries and checked again after each call. Last, update() poses the playing entries
 * in track order, so a higher track wins on a shared bone.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <unordered_map>

#include "anim/Attachments.h"
#include "anim/Placeholder.h"
#include "anim/PlayCursor.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

using anim::kTimeEpsilon;

// One play of a clip, current or queued. It moves from waiting to started to leaving, and never
// back.
struct SkeletonAnimation::Entry {
    uint64_t id = 0;
    const anim::Clip* clip = nullptr;
    bool loop = false;
    double wait = 0;     // seconds before it starts (a queued delay)
    // Keeps growing while dispatching is stopped, so a track that could not run catches up later.
    double pending = 0;  // time handed to it and not yet played
    uint64_t bornIn = 0; // the update whose listener made it (0: made outside any update)
    bool started = false;
    bool leaving = false; // finished; its end is still to be reported
    // A once clip of 1 s that reached 1.02 s carries 0.02 s, so a chain of clips loses no time at
    // the seams.
    double carry = 0;     // while leaving: time that belongs to its successor
    anim::PlayCursor cursor;
};

// The queue holds something only while current is set: addAnimation fills current first, and
// dropTrack empties both.
struct SkeletonAnimation::Track {
    std::unique_ptr<Entry> current;
    std::vector<std::unique_ptr<Entry>> queue; // first in line at the front
};

// A listener call kept as data. The clip name is copied, so a note can wait in pending_ after its
// entry is gone.
struct SkeletonAnimation::Note {
    enum class Kind { Start, End, Complete, Event } kind = Kind::Start;
    int track = 0;
    std::string animation;
    int loopCount = 0;
    Event event;
};

namespace {
// Descriptors are read once per file; every node made from one shares it.
std::unordered_map<std::string, std::shared_ptr<const anim::AnimationSet>>& skeletonCache() {
    // Keyed by resolved path. A file that failed is not stored, so the next create tries it again.
    static std::unordered_map<std::string, std::shared_ptr<const anim::AnimationSet>> cache;
    return cache;
}
} // namespace

// Returns a node in every case. When the descriptor cannot be read or used, data_ stays null, and
// the methods that need it test for that.
SkeletonAnimationPtr SkeletonAnimation::createWithFile(const std::string& skeletonDataFile,
                                                       const std::string& atlasFile, float scale) {
    auto node = std::make_shared<SkeletonAnimation>();
    node->scale_ = scale;
    node->skeletonName_ = skeletonDataFile;
    FileUtils& files = FileUtils::getInstance();

    const std::string fullPath = files.fullPathForFilename(skeletonDataFile);
    std::shared_ptr<const anim::AnimationSet> data;
    // An empty path means the name was not resolved; it must not match a cache entry.
    if (auto it = skeletonCache().find(fullPath); !fullPath.empty() && it != skeletonCache().end()) {
        data = it->second;
    } else {
        auto text = fullPath.empty() ? std::nullopt : files.getStringFromFile(fullPath);
        if (!text) {
            logInfo("SkeletonAnimation: cannot read skeleton data file '%s'; the animation is empty",
                    skeletonDataFile.c_str());
            return node;
        }
        anim::ParseResult parsed = anim::parseSkeletonDescriptor(*text, skeletonDataFile);
        for (const auto& e : parsed.errors)
            logInfo("SkeletonAnimation: %s", e.c_str());
        if (!parsed.data) {
            logInfo("SkeletonAnimation: skeleton data file '%s' is unusable; the animation is empty",
                    skeletonDataFile.c_str());
            return node;
        }
        data = parsed.data;
        skeletonCache()[fullPath] = data;
    }
    // The pictures are the descriptor's attachments; the atlas is only looked for where there are none.
    if (data->attachments.empty() && !files.isFileExist(atlasFile))
        logInfo("SkeletonAnimation: atlas '%s' of '%s' not found; drawn as a placeholder", atlasFile.c_str(),
                skeletonDataFile.c_str());
    node->data_ = data;
    node->attachmentPaths_ = anim::resolveAttachmentImages(*data, fullPath);
    node->skeletonName_ = data->name;
    // The first listed skin is the default one.
    node->skin_ = data->skins.empty() ? std::string() : data->skins.front();
    // Needs data_ and scale_ in place: the pose and the content size are both derived from them.
    node->setToSetupPose();
    node->setContentSize(node->scaledBox().size);
    return node;
}

SkeletonAnimation::SkeletonAnimation() {
    tracks_.resize(kMaxTracks);
}

// Must stay in this file: destroying tracks_ needs Track and Entry complete, and they are defined
// above.
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return data_ && data_->findClip(name) != nullptr;
}

// Does not check the range; callers pass an index below kMaxTracks.
SkeletonAnimation::Entry* SkeletonAnimation::current(int track) const {
    return tracks_[track].current.get();
}

// Compares ids and not pointers, because a new entry may be allocated at the address of a freed
// one.
bool SkeletonAnimation::isCurrent(int track, uint64_t id) const {
    const Entry* e = current(track);
    return e && e->id == id;
}

std::unique_ptr<SkeletonAnimation::Entry> SkeletonAnimation::makeEntry(const anim::Clip* clip, bool loop, double wait) {
    auto e = std::make_unique<Entry>();
    e->id = nextEntryId_++;
    e->clip = clip;
    e->loop = loop;
    e->wait = std::max(0.0, wait);
    // Lets advanceTrack tell an entry made by a listener in the running update from an older one.
    e->bornIn = inUpdate_ ? updateSerial_ : 0;
    e->cursor = anim::PlayCursor(clip, loop);
    return e;
}

// The end is queued, not called, so the caller finishes changing the track before a listener runs.
// An entry that never started had no start reported and gets no end; queued entries vanish
// silently.
void SkeletonAnimation::dropTrack(int track, bool reportEnd) {
    Track& t = tracks_[track];
    if (reportEnd && t.current && t.current->started)
        pending_.push_back({Note::Kind::End, track, t.current->clip->name, 0, {}});
    t.current.reset();
    t.queue.clear();
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        logInfo("SkeletonAnimation %s: track %d is out of range", skeletonName_.c_str(), track);
        return false;
    }
    const anim::Clip* clip = data_ ? data_->findClip(name) : nullptr;
    if (!clip) {
        logInfo("SkeletonAnimation %s: no animation '%s'", skeletonName_.c_str(), name.c_str());
        return false;
    }
    // Done only after the clip was found, so a wrong name leaves the track playing. Setting the
    // clip that already plays restarts it.
    dropTrack(track, true);
    tracks_[track].current = makeEntry(clip, loop, 0);
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track >= kMaxTracks) {
        logInfo("SkeletonAnimation %s: track %d is out of range", skeletonName_.c_str(), track);
        return false;
    }
    const anim::Clip* clip = data_ ? data_->findClip(name) : nullptr;
    if (!clip) {
        logInfo("SkeletonAnimation %s: no animation '%s'", skeletonName_.c_str(), name.c_str());
        return false;
    }
    // The delay counts from the moment the entry becomes current, which is at once on an empty
    // track. Queueing behind a looped clip makes that clip end at its next loop end.
    Track& t = tracks_[track];
    if (t.current)
        t.queue.push_back(makeEntry(clip, loop, delay));
    else
        t.current = makeEntry(clip, loop, delay);
    return true;
}

void SkeletonAnimation::clearTrack(int track) {
    if (track >= 0 && track < kMaxTracks) dropTrack(track, true);
}

void SkeletonAnimation::clearTracks() {
    for (int i = 0; i < kMaxTracks; ++i)
        dropTrack(i, true);
}

// An entry still waiting out its delay counts as current too.
std::string SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks || !current(track)) return {};
    return current(track)->clip->name;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (data_ && std::find(data_->skins.begin(), data_->skins.end(), skinName) != data_->skins.end()) {
        skin_ = skinName;
        return true;
    }
    logInfo("SkeletonAnimation %s: no skin '%s'", skeletonName_.c_str(), skinName.c_str());
    return false;
}

// Gives one pose per bone in the descriptor's order, so a bone index also indexes pose_.
void SkeletonAnimation::setToSetupPose() {
    pose_.clear();
    if (!data_) return;
    for (const auto& b : data_->bones)
        pose_.push_back(b.setupPose());
}

void SkeletonAnimation::setMix(const std::string&, const std::string&, float) {}

// The bone's origin in node space, with scale_ applied last. An unknown bone gives the zero point,
// and only found tells that apart from a bone at the origin.
Vec2 SkeletonAnimation::getBonePosition(const std::string& boneName, bool* found) const {
    const int bone = data_ ? data_->findBone(boneName) : -1;
    if (found) *found = bone >= 0;
    if (bone < 0) return {};
    return anim::boneToNode(*data_, pose_, static_cast<size_t>(bone)).apply({0, 0}) * scale_;
}

anim::BonePose SkeletonAnimation::getBonePose(const std::string& boneName) const {
    const int bone = data_ ? data_->findBone(boneName) : -1;
    return bone < 0 ? anim::BonePose{} : pose_[static_cast<size_t>(bone)];
}

// The origin scales with the size: a box at (-50, 0) of 100x200 becomes (-25, 0) of 50x100 at
// scale 0.5.
Rect SkeletonAnimation::scaledBox() const {
    if (!data_) return {};
    const Rect& b = data_->boundingBox;
    return {b.origin.x * scale_, b.origin.y * scale_, b.size.width * scale_, b.size.height * scale_};
}

Rect SkeletonAnimation::getBoundingBox() const {
    const Rect box = scaledBox();
    const Affine t = nodeToParentTransform();
    // All four corners are needed, since a rotation can make any of them the outermost: 100x200
    // turned by 90 degrees spans 200x100.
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

// Tests in node space, so a rotated node is hit on its own box and not on the larger one of
// getBoundingBox.
bool SkeletonAnimation::hitTest(Vec2 worldPoint) const {
    return scaledBox().containsPoint(convertToNodeSpace(worldPoint));
}

// --- the frame ---

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    cleanedUp_ = false;
    // Entering again without a cleanup between must not schedule a second time.
    if (!updateScheduled_) {
        scheduleUpdate();
        updateScheduled_ = true;
    }
}

void SkeletonAnimation::cleanup() {
    // Makes canDispatch() false, which stops an advanceTrack still running further up the stack.
    // Notes not yet sent are dropped, the tracks are kept.
    cleanedUp_ = true;
    updateScheduled_ = false;
    pending_.clear();
    Node::cleanup();
}

bool SkeletonAnimation::canDispatch() const {
    return !cleanedUp_ && !Director::getInstance().getScheduler().isTargetPaused(this);
}

// Calls the listener, then sends what it queued. False means that dispatching must stop now, not
// that this note was lost.
bool SkeletonAnimation::deliver(const Note& note) {
    // Copies: a listener may replace itself while it runs.
    switch (note.kind) {
    case Note::Kind::Start:
        if (auto l = startListener_) l(note.track, note.animation);
        break;
    case Note::Kind::End:
        if (auto l = endListener_) l(note.track, note.animation);
        break;
    case Note::Kind::Complete:
        if (auto l = completeListener_) l(note.track, note.animation, note.loopCount);
        break;
    case Note::Kind::Event:
        if (auto l = eventListener_) l(note.track, note.animation, note.event);
        break;
    }
    return drainPending();
}

bool SkeletonAnimation::drainPending() {
    while (!pending_.empty()) {
        if (!canDispatch()) return false;
        // Taken out before the call: deliver() drains the same queue again, and a listener may add
        // to it. When the node is paused the remaining notes wait for a later update.
        Note note = std::move(pending_.front());
        pending_.erase(pending_.begin());
        deliver(note);
    }
    return canDispatch();
}

// Writes only the bones the clip animates; the others keep the pose they had.
void SkeletonAnimation::pose(const Entry& e) {
    const double t = e.cursor.poseTime();
    for (const auto& track : e.clip->bones)
        pose_[track.bone] = anim::sampleBonePose(track, t);
}

// Plays what has fallen due on one track. Everything that must survive a
// listener's call is kept in the entries, and after each call the entry is
// looked up again by id: a listener may have replaced or cleared it. false
// when dispatching has to stop for this update.
bool SkeletonAnimation::advanceTrack(int track) {
    // Each pass takes the entry through what it has due, and a successor gets its turn in the same
    // update. With a step of 0.25 s, a 0.1 s once clip completes and ends, and the queued one
    // starts with 0.15 s.
    while (true) {
        Entry* e = current(track);
        if (!e) return true;
        const uint64_t id = e->id;

        if (e->leaving) {
            // The successor moves in before the end is reported, so the listener sees the new
            // state and what it adds queues behind. The old entry lives on here for its name.
            std::unique_ptr<Entry> old = std::move(tracks_[track].current);
            auto& queue = tracks_[track].queue;
            uint64_t nextId = 0;
            if (!queue.empty()) {
                tracks_[track].current = std::move(queue.front());
                queue.erase(queue.begin());
                tracks_[track].current->pending += old->carry;
                nextId = tracks_[track].current->id;
            }
            if (!deliver({Note::Kind::End, track, old->clip->name, 0, {}})) return false;
            // With no successor the track is idle, and whatever the listener has set waits for the
            // next update.
            if (nextId == 0 || !isCurrent(track, nextId)) return true;
            continue;
        }

        if (!e->started) {
            // What a listener sets during an update starts with the next one, whichever track it is on.
            if (e->bornIn != 0 && e->bornIn == updateSerial_) return true;
            // With a wait of 0.5 s and 0.2 s pending, 0.3 s remain. With 0.6 s pending the clip
            // starts with 0.1 s to play.
            if (e->wait > e->pending + kTimeEpsilon) {
                e->wait -= e->pending;
                e->pending = 0;
                return true;
            }
            e->pending = std::max(0.0, e->pending - e->wait);
            e->wait = 0;
            // Set before the call, so a listener that pauses the node does not get the start
            // twice.
            e->started = true;
            if (!deliver({Note::Kind::Start, track, e->clip->name, 0, {}})) return false;
            if (!isCurrent(track, id)) return true;
        }

        // The time moves into the cursor before anything is delivered. If dispatching stops
        // halfway, the next update goes on from there without counting it again.
        e->cursor.advance(e->pending);
        e->pending = 0;
        for (auto due = e->cursor.next(); due.kind != anim::PlayCursor::Due::Kind::None; due = e->cursor.next()) {
            if (due.kind == anim::PlayCursor::Due::Kind::Event) {
                const anim::ClipEvent& ce = *due.event;
                Note n{Note::Kind::Event,
                       track,
                       e->clip->name,
                       0,
                       {ce.name, ce.intValue, ce.floatValue, ce.stringValue, static_cast<float>(ce.time)}};
                if (!deliver(n)) return false;
                // From here e may dangle; it must not be touched, nor its cursor, before this test
                // has passed.
                if (!isCurrent(track, id)) return true;
                continue;
            }
            // A once play ends here; a looped one ends at this loop's end when something waits behind it.
            if (!e->loop || !tracks_[track].queue.empty()) {
                // Marked before completion is reported, so the end still follows if that listener
                // pauses the node; update() then adds time to carry.
                e->leaving = true;
                // The cursor has already wrapped a looped clip: 1.03 s in a 1 s loop leaves a raw
                // time of 0.03 s. It can be a hair below 0, hence the max.
                e->carry = e->loop ? std::max(0.0, e->cursor.rawTime()) : e->cursor.overshoot();
                // update() does not pose leaving entries, so the exact last frame is written here
                // and stays if nothing follows.
                for (const auto& bt : e->clip->bones)
                    pose_[bt.bone] = anim::sampleBonePose(bt, e->clip->duration);
            }
            if (!deliver({Note::Kind::Complete, track, e->clip->name, due.loopCount, {}})) return false;
            if (!isCurrent(track, id)) return true;
            if (e->leaving) break;
        }
        if (!e->leaving) return true;
    }
}

void SkeletonAnimation::update(float dt) {
    // Listeners may drop the last reference to this node; it lives until we are done.
    const auto self = weak_from_this().lock();
    if (!data_) return;
    const double step = static_cast<double>(dt) * timeScale_;
    // Raised before any listener can run, so entries made during this update carry its number.
    ++updateSerial_;
    inUpdate_ = true;
    // Time first, for every track: a track whose dispatch waits still gets its share.
    for (auto& t : tracks_) {
        if (!t.current) continue;
        if (t.current->leaving)
            t.current->carry += step;
        else
            t.current->pending += step;
    }
    // Ends queued by calls made outside an update go out first, before the start of what replaced
    // them.
    bool go = drainPending();
    for (int i = 0; go && i < kMaxTracks; ++i)
        go = advanceTrack(i);
    inUpdate_ = false;
    // A listener has cleaned the node up, so the pose is left alone.
    if (cleanedUp_) return;
    for (const auto& t : tracks_)
        if (t.current && t.current->started && !t.current->leaving) pose(*t.current);
}

void SkeletonAnimation::draw(Renderer& r, const Affine& transform, uint8_t opacity, bool grey) {
    if (data_ && !data_->attachments.empty()) {
        // Attachments are in unscaled skeleton units, so scale_ is applied first, inside the
        // node's transform. scaledBox() below has it included already.
        const Affine scaled = transform * Affine{scale_, 0, 0, scale_, 0, 0};
        anim::drawAttachments(r, scaled, *data_, pose_, attachmentPaths_, getColor(), opacity, grey);
        return;
    }
    std::string label = skeletonName_;
    for (const auto& t : tracks_)
        if (t.current) {
            // Names the clip of the lowest occupied track, as in "hero: walk".
            label += ": " + t.current->clip->name;
            break;
        }
    anim::drawPlaceholder(r, transform, scaledBox(), label, getColor(), opacity, grey);
}

} // namespace engine
