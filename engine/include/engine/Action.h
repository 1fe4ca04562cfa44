/*
 * Declares changes to a node that play out over time, and the wrappers that combine them. An
 * action is bound to a node by startWithTarget, then stepped until isDone. Finite actions turn
 * elapsed time into a progress value handed to update, so simple ones differ mainly in what update
 * does with it. Sequence, Spawn, Repeat and the easing wrappers hold finite actions and are finite
 * themselves, so they nest freely; RepeatForever is not finite and stays outermost. Running state
 * lives in the action object, so a second simultaneous run needs a clone.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

// An action changes its target over time. The action manager steps it once a
// frame with the scaled delta; durations are exact in accumulated delta. An
// action started during a frame (a touch handler, a callback) first steps at
// the node's next action step, so even a zero-duration action runs after the
// code that started it has returned.
class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target);
    // The types that hold inner actions override both this and startWithTarget, because each inner
    // action has a target of its own; the simple types keep the base stop.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the progress (0..1) directly.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // The inline clones below rebuild the action from its constructor arguments. The copy
    // therefore has no target, no elapsed time and the default tag, even when the source is
    // halfway through.
    virtual ActionPtr clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    // A plain pointer: the action does not own its node or keep it alive.
    Node* target_ = nullptr;
    // Untagged actions all share -1, so that value does not single one out.
    int tag_ = -1;
};

// Base of every action with a known length, and the only kind the composites accept. step is
// overridden here once; the types derived from it below supply update instead and leave the
// timekeeping to this class.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void step(float dt) override;
    // A flag rather than a comparison of times: with a duration of 0, elapsed >= duration would
    // already hold before the first step.
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    double getElapsed() const { return elapsed_; }

protected:
    // A negative length is held at 0, so -0.5 behaves as an instant action.
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
    double elapsed_ = 0; // double: float sums of frame deltas drift past a frame's worth in a minute
    bool done_ = false;
};

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

// --- instants ---
class CallFunc : public FiniteTimeAction {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    // The callable is taken by value and moved in, so passing a temporary costs no copy of what it
    // captured.
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}

private:
    std::function<void()> fn_;
    // State of this object's run, beside done_ in the base. CallFunc overrides startWithTarget,
    // while Show and Hide keep the inherited one.
    bool called_ = false;
};

// Has no fields of its own, yet clone still makes a new object: target, tag and elapsed time sit
// in the base, so one instance cannot serve two nodes at once.
class Show : public FiniteTimeAction {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    Show() : FiniteTimeAction(0) {}
    void update(float t) override;
    ActionPtr clone() const override { return create(); }
};

class Hide : public FiniteTimeAction {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    Hide() : FiniteTimeAction(0) {}
    void update(float t) override;
    ActionPtr clone() const override { return create(); }
};

class RemoveSelf : public FiniteTimeAction {
public:
    // The default for cleanup exists only here; the constructor asks for it, and clone passes the
    // stored choice on.
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    explicit RemoveSelf(bool cleanup) : FiniteTimeAction(0), cleanup_(cleanup) {}
    void update(float t) override;
    ActionPtr clone() const override { return create(cleanup_); }

private:
    bool cleanup_;
    // Not handed to a clone, which starts with false whatever this object has done.
    bool removed_ = false;
};

// --- intervals ---
class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
    // Nothing to change on the node: the wait comes entirely from the duration counted in the
    // base.
    void update(float) override {}
    ActionPtr clone() const override { return create(duration_); }
};

// The destination is fixed at construction, but the starting point is not known until there is a
// node. That is why clone passes on to_ and leaves from_ behind.
class MoveTo : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveTo> create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
    MoveTo(float d, Vec2 to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    Vec2 to_, from_;
};

// Stores an offset where MoveTo stores a destination, so the end point depends on where the node
// is when the action starts.
class MoveBy : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta) { return std::make_shared<MoveBy>(d, delta); }
    MoveBy(float d, Vec2 delta) : FiniteTimeAction(d), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, delta_); }

private:
    Vec2 delta_, from_;
};

class ScaleTo : public FiniteTimeAction {
public:
    // One factor is used for both axes. clone goes through the three-argument form so that unequal
    // factors survive.
    static std::shared_ptr<ScaleTo> create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, toX_, toY_); }

private:
    // The 1s are only initial values; a constructor argument never sets the starting scale.
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

// Holds factors relative to the starting scale, not a final scale, so it cannot be swapped for
// ScaleTo with the same numbers unless the node starts at 1.
class ScaleBy : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleBy> create(float d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
    ScaleBy(float d, float sx, float sy) : FiniteTimeAction(d), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, byX_, byY_); }

private:
    float byX_, byY_, fromX_ = 1, fromY_ = 1;
};

// by_ is a turn relative to the starting angle, while to_ in RotateTo is the angle to end at.
class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
    RotateBy(float d, float deg) : FiniteTimeAction(d), by_(deg) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, by_); }

private:
    float by_, from_ = 0;
};

class RotateTo : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateTo> create(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
    RotateTo(float d, float deg) : FiniteTimeAction(d), to_(deg) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    float to_, from_ = 0;
};

// Opacity is one byte, 0 to 255. A larger integer wraps on conversion before it gets here: 300
// arrives as 44.
class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(float d, uint8_t opacity) { return std::make_shared<FadeTo>(d, opacity); }
    FadeTo(float d, uint8_t opacity) : FiniteTimeAction(d), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

protected:
    uint8_t to_, from_ = 255;
};

// Only fixes the end at 255; starting and updating are inherited from FadeTo. Nothing in this
// class sets the opacity to 0 first, so a node that is already opaque has nothing to fade.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float d) { return std::make_shared<FadeIn>(d); }
    explicit FadeIn(float d) : FadeTo(d, 255) {}
    // Without this override the inherited clone would return a plain FadeTo instead of a FadeIn.
    ActionPtr clone() const override { return create(duration_); }
};

// The counterpart with its end at 0. It works on opacity, not on the visibility that Show and Hide
// deal with.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float d) { return std::make_shared<FadeOut>(d); }
    explicit FadeOut(float d) : FadeTo(d, 0) {}
    ActionPtr clone() const override { return create(duration_); }
};

class TintTo : public FiniteTimeAction {
public:
    static std::shared_ptr<TintTo> create(float d, Color3B to) { return std::make_shared<TintTo>(d, to); }
    TintTo(float d, Color3B to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }

private:
    Color3B to_, from_;
};

// Runs its actions one after another; time left over by one goes to the next.
class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    // Each argument must convert to FiniteTimeActionPtr, so passing a RepeatForever does not
    // compile. The inner call picks the vector overload because a non-template wins an equal
    // match; without that overload this template would call itself.
    template <class... A> static std::shared_ptr<Sequence> create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{actions...});
    }
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    // Holds shared pointers, not copies. Putting the same object in twice, or running it elsewhere
    // meanwhile, would make both places share one elapsed time and target; use clone.
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<float> starts_;
    size_t current_ = 0;
    // Needed beside current_, since index 0 alone cannot tell a first action that is waiting from
    // one that has been started.
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A> static std::shared_ptr<Spawn> create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{actions...});
    }
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    // One flag per action, since shorter ones end early: with lengths 1 and 3 the first is over at
    // t = 1/3, while progress runs on to 1.
    std::vector<bool> finished_;
};

// Keeps one inner action and a count instead of a list of copies. Being finite, it can itself be a
// step of a Sequence.
class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr inner, unsigned times) {
        return std::make_shared<Repeat>(std::move(inner), times);
    }
    Repeat(FiniteTimeActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    FiniteTimeActionPtr inner_;
    // Unsigned, so a negative count does not mean none: -1 converts to the largest unsigned value.
    unsigned times_;
    unsigned completed_ = 0;
};

// Derives from Action directly because it has no length. The composites and easings therefore
// cannot hold it, and it has to be run on a node by itself.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr inner) {
        return std::make_shared<RepeatForever>(std::move(inner));
    }
    explicit RepeatForever(FiniteTimeActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Progress from 0 to 1 means nothing without an end, so this is empty and the work is done in
    // step.
    void update(float) override {}
    // It does not finish by itself; it has to be removed, for example by its tag or with its
    // target.
    bool isDone() const override { return false; }
    ActionPtr clone() const override;

private:
    FiniteTimeActionPtr inner_;
    float cycleTime_ = 0;
};

// --- easing ---
enum class Ease {
    // In kinds shape the start of the motion, Out kinds the end, InOut kinds both.
    Linear,
    SineIn, SineOut, SineInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    QuadIn, QuadOut, QuadInOut,
    BounceOut,
};
// Maps plain progress to eased progress. The usual Back and Elastic curves leave the 0 to 1 range
// on the way, so an inner update must not count on t staying inside it.
float applyEase(Ease kind, float t);

// Overrides update but not step: time is counted in the wrapper as for any finite action, and only
// the progress passed on is bent. Run the wrapper, not the inner action as well.
class EaseAction : public FiniteTimeAction {
public:
    static std::shared_ptr<EaseAction> create(FiniteTimeActionPtr inner, Ease kind) {
        return std::make_shared<EaseAction>(std::move(inner), kind);
    }
    EaseAction(FiniteTimeActionPtr inner, Ease kind);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    FiniteTimeActionPtr inner_;
    Ease kind_;
};

// Easing by a power: in runs t^rate (slow start), out runs t^(1/rate) (slow end).
class EaseRateAction : public FiniteTimeAction {
public:
    static std::shared_ptr<EaseRateAction> create(FiniteTimeActionPtr inner, float rate, bool easeIn) {
        return std::make_shared<EaseRateAction>(std::move(inner), rate, easeIn);
    }
    EaseRateAction(FiniteTimeActionPtr inner, float rate, bool easeIn);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    FiniteTimeActionPtr inner_;
    // At rate 2, halfway through, in gives 0.5^2 = 0.25 and out gives 0.5^(1/2), about 0.71. Rate
    // 1 leaves progress unchanged, and rate 0 has no reciprocal for the out form.
    float rate_;
    bool in_;
};
// The result converts to FiniteTimeActionPtr, so it can go straight into Sequence::create or
// inside another easing.
inline std::shared_ptr<EaseRateAction> easeIn(FiniteTimeActionPtr a, float rate) {
    return EaseRateAction::create(std::move(a), rate, true);
}
inline std::shared_ptr<EaseRateAction> easeOut(FiniteTimeActionPtr a, float rate) {
    return EaseRateAction::create(std::move(a), rate, false);
}

// Convenience constructors the game reads well with.
inline std::shared_ptr<EaseAction> easeSineOut(FiniteTimeActionPtr a) { return EaseAction::create(std::move(a), Ease::SineOut); }
// The usual back-out curve runs a little past the end value and then settles on it.
inline std::shared_ptr<EaseAction> easeBackOut(FiniteTimeActionPtr a) { return EaseAction::create(std::move(a), Ease::BackOut); }
inline std::shared_ptr<EaseAction> easeElasticOut(FiniteTimeActionPtr a) { return EaseAction::create(std::move(a), Ease::ElasticOut); }
inline std::shared_ptr<EaseAction> easeExponentialOut(FiniteTimeActionPtr a) { return EaseAction::create(std::move(a), Ease::ExponentialOut); }

} // namespace engine
