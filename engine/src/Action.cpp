/*
 * Changes a node over time (movement, scale, rotation, fades, tints, callbacks, removal) and
 * combines such changes into larger ones. step(dt) turns seconds into a progress t from 0 to 1 and
 * hands it to update(t), where the intervals compute a value from what startWithTarget() recorded.
 * Sequence, Spawn, Repeat and the easings drive their children through update(t) directly, while
 * RepeatForever relies on its child's step() and elapsed time. The order is start, progress, stop;
 * stop() clears target_, and the containers take that null as the sign that a child's effect has
 * ended the whole action.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Node.h"

namespace engine {

// The target is a plain pointer that the action does not own; null means not running.
void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

// Clearing elapsed_ and done_ is what lets the same object run again, as RepeatForever does each
// cycle.
void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // A zero duration gives t = 1 at once, which also avoids the division by zero.
    float t = duration_ <= 0 ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    // Frame deltas are floats: 60 of 1/60 fall a hair short of a second; that counts as done.
    if (duration_ > 0 && elapsed_ + 1e-6 >= duration_) t = 1.0f;
    update(t);
    // Set after the update, so the final value at t = 1 is applied once and later steps do
    // nothing.
    if (t >= 1.0f) done_ = true;
}

// --- instants ---

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
// Rearming here makes a callback inside a Repeat fire once per cycle.
void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}
void CallFunc::update(float) {
    if (called_) return;
    // Marked before the call, so an update arriving while fn_ runs cannot call it a second time.
    called_ = true;
    if (fn_) fn_();
}
ActionPtr CallFunc::clone() const { return create(fn_); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
void RemoveSelf::update(float) {
    if (removed_ || !target_) return;
    // Marked before the removal, because removeFromParent() may stop this action before it
    // returns.
    removed_ = true;
    target_->removeFromParent(cleanup_);
}

// --- intervals ---

void MoveTo::startWithTarget(Node* target) {
    // The start point is read when the action starts, not when it is built, so inside a Sequence
    // it is wherever the previous child left the node.
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveBy::update(float t) {
    // The position is set outright from the start point, not added to the current one. When two
    // position actions share a Spawn, the later one in the list therefore overwrites the earlier.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void ScaleBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // The factor applies to the scale at the start: from 2 with a factor of 1.5 the end is 3, and
    // halfway is 2.5.
    if (target_) target_->setScale(fromX_ + (fromX_ * byX_ - fromX_) * t, fromY_ + (fromY_ * byY_ - fromY_) * t);
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + by_ * t);
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateTo::update(float t) {
    // Plain interpolation with no search for the shorter way round: from 350 to 10 it turns back
    // through 180.
    if (target_) target_->setRotation(from_ + (to_ - from_) * t);
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounded rather than truncated: from 255 to 0, halfway is 127.5, which becomes 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (float(to_) - float(from_)) * t)));
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// --- Sequence ---

namespace {
// Null entries count as zero, since the constructor sums the list before compact() drops them.
float sumDurations(const std::vector<FiniteTimeActionPtr>& v) {
    float d = 0;
    for (auto& a : v) d += a ? a->getDuration() : 0;
    return d;
}
float maxDuration(const std::vector<FiniteTimeActionPtr>& v) {
    float d = 0;
    for (auto& a : v) d = std::max(d, a ? a->getDuration() : 0);
    return d;
}
std::vector<FiniteTimeActionPtr> compact(std::vector<FiniteTimeActionPtr> v) {
    std::erase(v, nullptr);
    return v;
}
std::vector<FiniteTimeActionPtr> cloneAll(const std::vector<FiniteTimeActionPtr>& v) {
    std::vector<FiniteTimeActionPtr> out;
    for (auto& a : v) out.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    return out;
}
} // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// The base is initialised first, so the durations are read before the list is moved away. starts_
// then holds each child's offset in seconds: durations 1, 0 and 2 give starts 0, 1 and 1.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : FiniteTimeAction(sumDurations(actions)), actions_(compact(std::move(actions))) {
    float s = 0;
    for (auto& a : actions_) {
        starts_.push_back(s);
        s += a->getDuration();
    }
}

// No child is started here; each starts when its turn comes and so records the node's state at
// that moment.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Finished children were already stopped by update(), and later ones have not started, so just
    // the current one may need it.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    FiniteTimeAction::stop();
}

// One call may finish several children, so a long frame skips none. With durations 1, 0 and 2, t =
// 0.5 is 1.5 seconds: the first two get update(1), the third starts and gets (1.5 - 1) / 2 = 0.25.
// current_ moves forward only, so a smaller t later does not rewind finished children.
void Sequence::update(float t) {
    const float now = t * duration_;
    // Finish every child whose span has passed, then advance the one now running.
    while (current_ < actions_.size()) {
        Node* target = target_;
        if (!target) return;
        auto& a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        const float start = starts_[current_];
        const float d = a->getDuration();
        // At t = 1 everything left is finished whatever the rounding of now; before that, the
        // small tolerance absorbs float error.
        const bool finished = t >= 1.0f || now + 1e-6f >= start + d;
        if (!finished) {
            a->update(d > 0 ? std::clamp((now - start) / d, 0.0f, 1.0f) : 1.0f);
            return;
        }
        a->update(1.0f);
        a->stop();
        ++current_;
        currentStarted_ = false;
        if (!target_) return; // a child (RemoveSelf, a callback) may have ended us
    }
}

ActionPtr Sequence::clone() const { return create(cloneAll(actions_)); }

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : FiniteTimeAction(maxDuration(actions)), actions_(compact(std::move(actions))) {}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // stop() looks up finished_ for each child, so start must come before it.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    FiniteTimeAction::stop();
}

// Children share one clock but end on their own: with durations 1 and 2, t = 0.5 completes and
// stops the first while the second gets 0.5. The loop ends early if a child's effect clears
// target_.
void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        auto& a = actions_[i];
        const float d = a->getDuration();
        float lt = d > 0 ? std::clamp(now / d, 0.0f, 1.0f) : 1.0f;
        if (t >= 1.0f || now + 1e-6f >= d) lt = 1.0f;
        a->update(lt);
        if (lt >= 1.0f) {
            finished_[i] = true;
            a->stop();
        }
    }
}

ActionPtr Spawn::clone() const { return create(cloneAll(actions_)); }

// --- Repeat ---

Repeat::Repeat(FiniteTimeActionPtr inner, unsigned times)
    : FiniteTimeAction(inner ? inner->getDuration() * float(times) : 0), inner_(std::move(inner)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last cycle the child has already been stopped and not restarted.
    if (inner_ && completed_ < times_) inner_->stop();
    FiniteTimeAction::stop();
}

// With a child of 0.5 seconds run 3 times, t = 0.5 is 0.75 seconds: cycle one is finished, the
// child restarts and gets (0.75 - 0.5) / 0.5 = 0.5. A child of zero length runs all its times in a
// single update.
void Repeat::update(float t) {
    if (!inner_ || times_ == 0) return;
    const float d = inner_->getDuration();
    const float now = t * duration_;
    while (completed_ < times_ && target_) {
        const float cycleEnd = d * float(completed_ + 1);
        if (t >= 1.0f || now + 1e-6f >= cycleEnd) {
            inner_->update(1.0f);
            inner_->stop();
            ++completed_;
            // Restarting makes the child record its start values afresh, so repeated MoveBy steps
            // add up.
            if (completed_ < times_ && target_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(d > 0 ? std::clamp((now - d * float(completed_)) / d, 0.0f, 1.0f) : 1.0f);
        return;
    }
}

ActionPtr Repeat::clone() const { return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), times_); }

// --- RepeatForever ---

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    cycleTime_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    const float d = inner_->getDuration();
    if (d <= 0) { // a zero-length body runs once a step, never in a loop
        // Starting again clears done_, without which step() would return at once; with no
        // duration, step(0) goes straight to t = 1.
        inner_->startWithTarget(target_);
        inner_->step(0);
        return;
    }
    float left = dt;
    // Carry the time past the end of one cycle into the next.
    while (target_) {
        // With a 1 second child at 0.9 and dt = 0.25, room is 0.1: the child finishes, restarts,
        // and the next pass steps it by the remaining 0.15.
        const float room = static_cast<float>(d - inner_->getElapsed());
        if (left + 1e-6f < room) {
            inner_->step(left);
            return;
        }
        inner_->step(room);
        left -= room;
        if (!target_) return;
        inner_->startWithTarget(target_);
        if (left <= 1e-6f) return;
    }
}

ActionPtr RepeatForever::clone() const { return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone())); }

// --- easing ---

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Four parabolas that meet at 1. Each shift of t centres it on its arc, whose lowest points are
// 0.75, 0.9375 and 0.984375 after the first fall.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

// The ends are pinned because some curves miss them: ExponentialOut at 1 would give about 0.999.
// In between, the Back and Elastic kinds leave the range 0 to 1; BackOut at 0.5 is about 1.088, so
// a move overshoots and returns.
float applyEase(Ease kind, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float kBack = 1.70158f;
    constexpr float kPeriod = 0.3f;
    switch (kind) {
    case Ease::Linear: return t;
    case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::SineOut: return std::sin(t * kPi / 2);
    case Ease::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::BackIn: return t * t * ((kBack + 1) * t - kBack);
    case Ease::BackOut: {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::BackInOut: {
        const float s = kBack * 1.525f;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::ElasticIn: {
        float u = t - 1;
        return -std::pow(2.0f, 10 * u) * std::sin((u - kPeriod / 4) * kPi * 2 / kPeriod);
    }
    case Ease::ElasticOut: return std::pow(2.0f, -10 * t) * std::sin((t - kPeriod / 4) * kPi * 2 / kPeriod) + 1;
    case Ease::ElasticInOut: {
        const float p = kPeriod * 1.5f;
        float u = t * 2 - 1;
        if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * kPi * 2 / p);
        return std::pow(2.0f, -10 * u) * std::sin((u - p / 4) * kPi * 2 / p) * 0.5f + 1;
    }
    case Ease::ExponentialIn: return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
    case Ease::ExponentialOut: return -std::pow(2.0f, -10 * t) + 1;
    case Ease::ExponentialInOut: {
        float u = t * 2;
        if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
        return 0.5f * (-std::pow(2.0f, -10 * (u - 1)) + 2);
    }
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return -t * (t - 2);
    case Ease::QuadInOut: {
        float u = t * 2;
        if (u < 1) return 0.5f * u * u;
        --u;
        return -0.5f * (u * (u - 2) - 1);
    }
    case Ease::BounceOut: return bounceOut(t);
    }
    // A kind without a case above runs as linear.
    return t;
}

EaseAction::EaseAction(FiniteTimeActionPtr inner, Ease kind)
    : FiniteTimeAction(inner ? inner->getDuration() : 0), inner_(std::move(inner)), kind_(kind) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}
void EaseAction::stop() {
    if (inner_) inner_->stop();
    FiniteTimeAction::stop();
}
// The eased value may reach 1 before the end, and a Sequence or Repeat inside then finishes at
// that point.
void EaseAction::update(float t) {
    if (inner_) inner_->update(applyEase(kind_, t));
}
ActionPtr EaseAction::clone() const { return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), kind_); }

// A rate of zero or less becomes 1, which is linear and keeps 1 / rate_ defined.
EaseRateAction::EaseRateAction(FiniteTimeActionPtr inner, float rate, bool easeIn)
    : FiniteTimeAction(inner ? inner->getDuration() : 0), inner_(std::move(inner)), rate_(rate > 0 ? rate : 1),
      in_(easeIn) {}

void EaseRateAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}
void EaseRateAction::stop() {
    if (inner_) inner_->stop();
    FiniteTimeAction::stop();
}
void EaseRateAction::update(float t) {
    if (!inner_) return;
    // Clamped because pow() of a negative base with a fractional exponent is not a number.
    const float c = std::clamp(t, 0.0f, 1.0f);
    // With rate 2, t = 0.5 gives 0.25 easing in and about 0.71 easing out.
    inner_->update(in_ ? std::pow(c, rate_) : std::pow(c, 1.0f / rate_));
}
ActionPtr EaseRateAction::clone() const {
    return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), rate_, in_);
}

} // namespace engine
