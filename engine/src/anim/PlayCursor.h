#pragma once
#include <algorithm>

#include "engine/anim/AnimationData.h"

namespace engine::anim {

// Frame deltas are floats summed over many frames; a moment counts as reached
// when the accumulated time is within this of it, so 60 frames of 1/60 s reach
// 1 s on the 60th frame and not the 61st.
inline constexpr double kTimeEpsilon = 1e-6;

// Where one play of a clip stands. The owner adds time with advance() and then
// takes what has fallen due one occurrence at a time with next(), delivering
// each before asking for the next. All progress is kept here, so a listener
// that pauses the node in the middle leaves the rest due for a later update:
// nothing is skipped and nothing is delivered twice.
class PlayCursor {
public:
    struct Due {
        enum class Kind { None, Event, Complete } kind = Kind::None;
        const ClipEvent* event = nullptr;
        int loopCount = 0; // Complete: the completions so far, this one included
    };

    PlayCursor() = default;
    PlayCursor(const Clip* clip, bool loop) : clip_(clip), loop_(loop) {}

    void advance(double dt) {
        time_ += std::max(0.0, dt);
        holdUntilAdvance_ = false;
    }

    Due next() {
        if (!clip_ || finished_ || holdUntilAdvance_) return {};
        const auto& events = clip_->events;
        if (nextEvent_ < events.size() && events[nextEvent_].time <= time_ + kTimeEpsilon)
            return {Due::Kind::Event, &events[nextEvent_++], 0};
        const double d = clip_->duration;
        if (time_ + kTimeEpsilon < d) return {};
        ++loops_;
        if (loop_) {
            nextEvent_ = 0;
            if (d > kTimeEpsilon) {
                time_ -= d;
            } else {
                // A clip of no length would loop without end: once per advance.
                time_ = 0;
                holdUntilAdvance_ = true;
            }
        } else {
            overshoot_ = std::max(0.0, time_ - d);
            time_ = d;
            finished_ = true;
        }
        return {Due::Kind::Complete, nullptr, loops_};
    }

    const Clip* clip() const { return clip_; }
    bool loop() const { return loop_; }
    bool finished() const { return finished_; }
    int loops() const { return loops_; }
    // Time into the current loop, for posing: within [0, duration].
    double poseTime() const { return clip_ ? std::clamp(time_, 0.0, clip_->duration) : 0.0; }
    // Time into the current loop as accumulated (a loop that just wrapped may sit a hair below 0).
    double rawTime() const { return time_; }
    // For a finished once play: how far the last advance went past the end.
    double overshoot() const { return overshoot_; }

private:
    const Clip* clip_ = nullptr;
    bool loop_ = false;
    double time_ = 0;
    size_t nextEvent_ = 0;
    int loops_ = 0;
    bool finished_ = false;
    bool holdUntilAdvance_ = false;
    double overshoot_ = 0;
};

} // namespace engine::anim
