/*
 * Runs per-frame updates in priority order, then timers in the order they were added. Both kinds
 * share one entry type. While a frame runs, new entries wait in pending_ and removed ones are only
 * marked dead, so the lists keep their shape under the loops; flushPending() then frees the dead
 * and sorts in the new. Pauses are remembered per target as well as per entry, so something
 * scheduled later for a paused target starts paused.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// One scheduled callback of either kind. Updates are ordered by priority; timers use the key,
// interval, elapsed, repeat and delay fields.
struct Scheduler::Entry {
    bool isUpdate = false;
    const void* target = nullptr;
    std::string key;
    Callback cb;
    std::weak_ptr<void> guard;
    // Tells an expired guard, whose target is gone, from a guard that was never given.
    bool guarded = false;
    int priority = 0;
    float interval = 0;
    double elapsed = 0;
    int repeat = kRepeatForever; // extra firings left after the first
    float delay = 0;
    bool useDelay = false;
    bool fired = false;
    bool paused = false;
    bool ignorePause = false;
    bool unscaled = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

namespace {
bool guardOf(const std::weak_ptr<void>& g) {
    // A weak_ptr that never pointed anywhere is "unguarded"; one that did and expired is gone.
    std::weak_ptr<void> empty;
    // owner_before() compares ownership and not lifetime, so an expired pointer still differs from
    // an empty one; expired() is true for both.
    return g.owner_before(empty) || empty.owner_before(g);
}
} // namespace

void Scheduler::scheduleUpdate(const void* target, int priority, Callback cb, std::weak_ptr<void> guard, bool paused) {
    // A target has at most one update, so scheduling again replaces the old one.
    unscheduleUpdate(target);
    auto e = std::make_unique<Entry>();
    e->isUpdate = true;
    e->target = target;
    e->cb = std::move(cb);
    // The guard has to be examined before the next line moves it away.
    e->guarded = guardOf(guard);
    e->guard = std::move(guard);
    e->priority = priority;
    e->paused = paused || isTargetPaused(target);
    if (updating_) {
        pending_.push_back(std::move(e));
        return;
    }
    // upper_bound places the entry behind those of equal priority, so equals run in the order they
    // were scheduled and lower numbers run first.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Entry>& x) { return p < x->priority; });
    updates_.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto kill = [&](std::vector<std::unique_ptr<Entry>>& v) {
        for (auto& e : v)
            if (!e->dead && e->isUpdate && e->target == target) {
                e->dead = true;
                needsCompaction_ = true;
            }
    };
    kill(updates_);
    kill(pending_);
    if (!updating_) flushPending();
}

void Scheduler::schedule(Callback cb, const void* target, float interval, int repeat, float delay, bool paused,
                         const std::string& key, std::weak_ptr<void> guard, bool ignorePause, bool unscaled) {
    // A key names one timer per target. An earlier timer with the same key is replaced, and its
    // elapsed time is lost.
    unschedule(key, target);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->cb = std::move(cb);
    e->guarded = guardOf(guard);
    e->guard = std::move(guard);
    e->interval = std::max(0.0f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.0f, delay);
    // A positive delay replaces the first interval only: interval 2 with delay 0.5 fires at about
    // 0.5, 2.5 and 4.5 seconds. Without a delay the first call comes after one full interval.
    e->useDelay = delay > 0;
    e->paused = paused || (target && isTargetPaused(target));
    e->ignorePause = ignorePause;
    e->unscaled = unscaled;
    if (updating_)
        pending_.push_back(std::move(e));
    else
        timers_.push_back(std::move(e));
}

Scheduler::Entry* Scheduler::find(const std::string& key, const void* target) const {
    // pending_ is searched too, so a timer added during the current frame can be found and removed
    // before it has ever run.
    for (auto* v : {&timers_, &pending_})
        for (auto& e : *v)
            if (!e->dead && !e->isUpdate && e->target == target && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Entry* e = find(key, target)) {
        e->dead = true;
        needsCompaction_ = true;
    }
    if (!updating_) flushPending();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* v : {&updates_, &timers_, &pending_})
        for (auto& e : *v)
            if (!e->dead && e->target == target) {
                e->dead = true;
                needsCompaction_ = true;
            }
    // The pause is forgotten as well, because a new object may get the same address and must not
    // start out paused.
    pausedTargets_.erase(target);
    if (!updating_) flushPending();
}

void Scheduler::unscheduleAll() {
    for (auto* v : {&updates_, &timers_, &pending_})
        for (auto& e : *v)
            e->dead = true;
    needsCompaction_ = true;
    pausedTargets_.clear();
    if (!updating_) flushPending();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    if (!target) return; // the global target is never paused
    pausedTargets_.insert(target);
    for (auto* v : {&updates_, &timers_, &pending_})
        for (auto& e : *v)
            if (e->target == target) e->paused = true;
}

// Pauses do not nest: one resume undoes any number of them and also releases entries that were
// scheduled as paused.
void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
    for (auto* v : {&updates_, &timers_, &pending_})
        for (auto& e : *v)
            if (e->target == target) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* v : {&timers_, &pending_})
        for (auto& e : *v)
            n += (!e->dead && !e->isUpdate);
    return n;
}

size_t Scheduler::updateCount() const {
    size_t n = 0;
    for (auto* v : {&updates_, &pending_})
        for (auto& e : *v)
            n += (!e->dead && e->isUpdate);
    return n;
}

// Must only run while updating_ is false, since it frees and moves entries that the loops in
// update() would still be using.
void Scheduler::flushPending() {
    if (needsCompaction_) {
        auto dead = [](const std::unique_ptr<Entry>& e) { return e->dead; };
        // The dead go first, so an entry unscheduled while still pending never reaches the live
        // lists.
        std::erase_if(updates_, dead);
        std::erase_if(timers_, dead);
        std::erase_if(pending_, dead);
        needsCompaction_ = false;
    }
    if (pending_.empty()) return;
    auto pend = std::move(pending_);
    pending_.clear();
    for (auto& e : pend) {
        if (e->isUpdate) {
            int p = e->priority;
            auto pos = std::upper_bound(updates_.begin(), updates_.end(), p,
                                        [](int pr, const std::unique_ptr<Entry>& x) { return pr < x->priority; });
            updates_.insert(pos, std::move(e));
        } else {
            timers_.push_back(std::move(e));
        }
    }
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    updating_ = true;

    auto alive = [](Entry& e) -> std::shared_ptr<void> {
        if (!e.guarded) return nullptr;
        return e.guard.lock();
    };

    // Indices, not iterators: callbacks may schedule (into pending_) or unschedule (mark dead).
    for (size_t i = 0; i < updates_.size(); ++i) {
        Entry& e = *updates_[i];
        // Checked at each entry's turn, so one that an earlier callback has paused or unscheduled
        // is skipped in this same frame.
        if (e.dead || e.paused) continue;
        // The locked pointer keeps the target alive until its callback returns, even if the
        // callback drops the last other reference.
        std::shared_ptr<void> hold = alive(e);
        if (e.guarded && !hold) {
            e.dead = true;
            needsCompaction_ = true;
            continue;
        }
        e.cb(dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Entry& e = *timers_[i];
        if (e.dead || (e.paused && !e.ignorePause)) continue;
        const float step = e.unscaled ? rawDt : dt;
        if (step <= 0) continue; // time scale 0 stops every scaled timer
        std::shared_ptr<void> hold = alive(e);
        if (e.guarded && !hold) {
            e.dead = true;
            needsCompaction_ = true;
            continue;
        }
        e.elapsed += step;
        const double due = e.useDelay ? e.delay : e.interval;
        // The small tolerance lets steps that add up to just under the due time, through rounding,
        // still count.
        if (e.elapsed + 1e-6 < due) continue;
        const float sinceLast = static_cast<float>(e.elapsed);
        // Keep the phase for long intervals but never fire twice in a frame.
        e.elapsed -= due;
        // With interval 1 and 3.25 seconds gathered, 2.25 is left after the subtraction and 0.25
        // after fmod: one call covers the missed periods and the next is due 0.75 later. Interval
        // 0 fires on each step and starts again from zero.
        if (e.elapsed >= e.interval) e.elapsed = e.interval > 0 ? std::fmod(e.elapsed, double(e.interval)) : 0.0;
        e.useDelay = false;
        bool last = false;
        // repeat counts the firings after the first: 2 drops to 1, then to 0, and the third call
        // is the last.
        if (e.repeat != kRepeatForever) {
            if (e.repeat <= 0)
                last = true;
            else
                --e.repeat;
        }
        if (last) {
            e.dead = true; // before the call, so the callback may reschedule the same key
            needsCompaction_ = true;
        }
        // Safe to call in place: entries are only freed after the loop.
        e.cb(sinceLast);
    }

    updating_ = false;
    // Entries added during the frame join the lists only now, so they get their first turn in the
    // next one.
    flushPending();
}

} // namespace engine
