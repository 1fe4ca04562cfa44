#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Per-frame updates and interval timers. Every timer adds the scaled frame
// delta, so the time scale slows or stops all of them. A timer whose interval
// is shorter than the frame fires at most once a frame: there are no catch-up
// bursts after a long frame.
//
// A target is any address that names a group of entries (a node, a manager);
// nullptr is the global target that no pause reaches. An entry may carry a
// guard: when the guarded object has gone, the entry is dropped unfired.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr int kRepeatForever = -1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances everything by dt * timeScale.
    void update(float dt);

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Per-frame update: lower priority first; equal priorities in the order scheduled.
    void scheduleUpdate(const void* target, int priority, Callback cb, std::weak_ptr<void> guard = {},
                        bool paused = false);
    void unscheduleUpdate(const void* target);

    // repeat: extra firings after the first (kRepeatForever for no end); delay before the first.
    // ignorePause: keeps running while its target is paused (it still stops at time scale 0).
    // unscaled: counts real frame time, whatever the time scale (a way out of a frozen screen).
    // Scheduling an existing (target, key) again replaces it.
    void schedule(Callback cb, const void* target, float interval, int repeat, float delay, bool paused,
                  const std::string& key, std::weak_ptr<void> guard = {}, bool ignorePause = false,
                  bool unscaled = false);
    void schedule(Callback cb, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(cb), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    size_t timerCount() const;
    size_t updateCount() const;

private:
    struct Entry;
    void flushPending();
    Entry* find(const std::string& key, const void* target) const;

    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    std::vector<std::unique_ptr<Entry>> pending_;
    // A set: every node that leaves the tree pauses, and is dropped again when cleaned up.
    std::unordered_set<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

} // namespace engine
