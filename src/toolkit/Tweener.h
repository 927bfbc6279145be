// Tweener: the base of every tween, a component that drives a factor from 0 to 1 over time.
//
// Sections: the easings; the tweener's settings; playing; sampling; the finished callbacks;
// Begin.
//
// A run: after `delay` seconds the factor moves by AmountPerDelta() per second (1 / duration,
// signed by the direction) each frame, on game time (Time::DeltaTime) or, with
// `ignoreTimeScale`, on real time (Time::RealDeltaTime). The first frame of a run applies the
// start value at once, even while the delay is still counting, so that a delayed tween never
// shows its object at a stale value before it starts. The factor is eased by `method` (and the
// custom `animationCurve` when there is one) and handed to the subclass's OnUpdate.
//
// Play styles:
//   Once      stops at the end of its direction (1 forward, 0 reverse): OnUpdate gets the end
//             with isFinished true, the finished callbacks run, and then the component
//             disables itself (unless a callback started it again).
//   Loop      jumps back to the start and goes on; it never finishes.
//   PingPong  turns around at either end and goes on; it never finishes.
//
// The time a run takes is counted from the frame after the one it was started in: a tween
// started from another component's Update (or from a test between frames) has moved by the
// whole next frame when that frame ends, so a 1 s tween stepped through 1 s of frames ends
// exactly then. A factor within 1e-6 of its end counts as at the end, so float steps do not
// leave a tween one frame short.
//
// Finished callbacks are persistent (they run at every finish) or one-shot (removed just
// before they run). While they run, Tweener::current is the finishing tweener. A callback may
// add callbacks (they run at the next finish, not this one), remove callbacks (a removed one
// that has not run yet does not run), start the tween again with Play, Toggle or Begin (then
// it stays enabled), or destroy it (the callbacks after that one then do not run).
//
// A subclass implements OnUpdate; one that also overrides Update, OnActivated or
// OnDeactivated must call the base's version, which keeps the time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace toolkit {

// The shapes of a tween's progress, numbered as the app's data numbers them. Every easing maps
// 0 to 0 and 1 to 1. The "in" members of the bounce and bubbling pairs put their bounce or
// overshoot at the end of the run, as the tween arrives; the "out" members are their mirror
// images (1 - f(1 - v)), with the bounce or undershoot at the start.
enum class Easing {
    Linear = 0,
    EaseIn = 1,       // 1 - sin(pi/2 (1 - v)): starts slowly
    EaseOut = 2,      // sin(pi/2 v): ends slowly
    EaseInOut = 3,    // v - sin(2 pi v) / (2 pi): slow at both ends
    BounceIn = 4,     // falls onto the end and bounces there, three times, smaller each time
    BounceOut = 5,    // 1 - BounceIn(1 - v)
    BubblingIn = 6,   // v^2 + 2 v (1 - v) 1.5: overshoots to 1.125 at v = 0.75, then settles
    BubblingOut = 7,  // 1 - BubblingIn(1 - v): dips to -0.125 at v = 0.25 first
};

enum class PlayStyle { Once, Loop, PingPong };

enum class Direction { Reverse = -1, Forward = 1 };

class Tweener : public engine::Component {
public:
    using FinishedToken = engine::EventToken;

    // ---- the easings -----------------------------------------------------------------------

    // `method` at `v`, with `v` clamped to [0, 1] first.
    static float Ease(Easing method, float v);

    // ---- settings ----------------------------------------------------------------------------

    float duration = 1;  // seconds for the factor to go from one end to the other
    float delay = 0;     // seconds after the start of a run before the factor moves
    Easing method = Easing::Linear;
    // Applied after the easing when set, to the eased factor: for curves of one's own.
    std::function<float(float)> animationCurve;
    PlayStyle style = PlayStyle::Once;
    // Real time instead of game time: the tween runs on while the time scale is 0.
    bool ignoreTimeScale = false;

    // The tweener whose finished callbacks are running right now; nullptr at other times.
    // Set by the tweener, read by the callbacks (for example to destroy the tween's object).
    static Tweener* current;

    // Factor per second, signed by the direction (1000 for a duration of 0 or less).
    float AmountPerDelta() const;
    // The raw progress, 0 to 1, before easing.
    float Factor() const { return static_cast<float>(factor_); }
    // Moves the raw progress (clamped to [0, 1]) without sampling it.
    void SetFactor(float factor);
    Direction GetDirection() const { return direction_; }

    // ---- playing -----------------------------------------------------------------------------

    // Runs towards the end (forward) or the start (reverse) from the current factor. A
    // disabled tweener is enabled and its delay counts again.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction (factor 0 forward, 1 reverse), sampled at
    // once; the delay counts again.
    void ResetToBeginning();
    // Turns the direction around (or plays forward from the start, when the factor is 0) and
    // enables the tweener.
    void Toggle();
    // Jumps to the end of the current direction and finishes as a Once tween does: the end is
    // sampled, the finished callbacks run and the tweener disables itself. Nothing happens
    // when it is disabled.
    void Finish();

    // ---- sampling ----------------------------------------------------------------------------

    // Eases `factor` (clamped to [0, 1]), passes it through the custom curve and hands it to
    // OnUpdate at once.
    void Sample(float factor, bool isFinished);

    // The tween's `from` or `to` takes the target's current value, or the target takes them.
    // The concrete tweens override these; the base does nothing.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}
    virtual void SetCurrentValueToStart() {}
    virtual void SetCurrentValueToEnd() {}

    // ---- finished callbacks ------------------------------------------------------------------

    // A callback that runs at every finish.
    FinishedToken AddOnFinished(std::function<void()> callback);
    // A callback that runs at the next finish only.
    FinishedToken AddOnFinishedOnce(std::function<void()> callback);
    // Replace every callback by this one.
    FinishedToken SetOnFinished(std::function<void()> callback);
    FinishedToken SetOnFinishedOnce(std::function<void()> callback);
    void RemoveOnFinished(FinishedToken token);
    void ClearOnFinished();
    std::size_t OnFinishedCount() const { return onFinished_.size(); }

    // ---- Begin -------------------------------------------------------------------------------

    // Finds the tween T on `object` (or adds one) and starts it afresh: `duration` and `delay`
    // set, factor 0, forward, play style Once, finished callbacks cleared, enabled. Its easing,
    // custom curve and time source are left as they were set on it. The concrete tweens' own
    // Begin(object, duration, to) call this and then set `from` and `to`.
    template <class T>
    static T& Begin(engine::SceneObject& object, float duration, float delay = 0);

protected:
    // Called with the eased factor every time the factor is applied; the end of a Once run
    // comes with isFinished true. The factor may lie outside [0, 1] for overshooting easings
    // and custom curves.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    void Update() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Helpers for the concrete tweens: from * (1 - t) + to * t, which gives exactly `from` at
    // t = 0 and exactly `to` at t = 1.
    static float Mix(float from, float to, float t) { return from * (1 - t) + to * t; }
    static engine::Vector3 Mix(engine::Vector3 from, engine::Vector3 to, float t);
    static engine::Color Mix(const engine::Color& from, const engine::Color& to, float t);

private:
    struct FinishedEntry {
        std::uint64_t id;
        std::function<void()> callback;
        bool oneShot;
        bool alive;
    };

    void Restart(float newDuration, float newDelay);
    // A new run begins: the delay counts from here, and this frame's time does not count.
    void MarkRunStart();
    // Advances by `delta` seconds; true when a Once run reached its end.
    bool Advance(double delta);
    // End of a Once run: sample the end, run the callbacks, disable unless restarted.
    void FinishRun();
    FinishedToken AddEntry(std::function<void()> callback, bool oneShot);
    // Runs the callbacks; false when the tweener was destroyed by one of them.
    bool RunFinishedCallbacks();

    double factor_ = 0;
    Direction direction_ = Direction::Forward;
    bool runStarted_ = false;       // the current run has had its first update
    std::int64_t startFrame_ = -1;  // frame in which the run was started
    double delayLeft_ = 0;
    bool finishing_ = false;       // the finished callbacks are running
    std::uint64_t playCount_ = 0;  // counts starts and restarts, to see one during callbacks
    std::vector<std::shared_ptr<FinishedEntry>> onFinished_;
    std::uint64_t lastFinishedId_ = 0;
};

template <class T>
T& Tweener::Begin(engine::SceneObject& object, float duration, float delay) {
    static_assert(std::is_base_of_v<Tweener, T>, "Tweener::Begin needs a tween type");
    T* tween = object.GetComponent<T>();
    if (!tween) {
        tween = &object.AddComponent<T>();
    }
    static_cast<Tweener*>(tween)->Restart(duration, delay);
    return *tween;
}

}  // namespace toolkit
