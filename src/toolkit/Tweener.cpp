/*
 * Moves a raw factor through time, eases it and hands it to the subclass. Update takes the delay
 * off the frame's time and gives the rest to Advance, which moves the factor by the play style;
 * the result goes to Sample or, when a Once run ends, to FinishRun. Starts and restarts raise
 * playCount_, which FinishRun compares before and after the callbacks to learn whether the tween
 * must stay enabled.
 */
#include "toolkit/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ResetRegistry.h"
#include "engine/time/Time.h"

namespace toolkit {

Tweener* Tweener::current = nullptr;

namespace {

const engine::StaticReset kResetCurrent(engine::ResetLayer::Toolkit, "Tweener::current",
                                        [] { Tweener::current = nullptr; });

// A factor this close to its end counts as there, so that summing frame steps in floating
// point does not leave a run one frame short.
constexpr double kEndTolerance = 1e-6;

constexpr float kPi = std::numbers::pi_v<float>;

// A ball dropped onto 1: it lands at v = 1/2.75 and bounces three times, each lower.
float Bounce(float v) {
    constexpr float kStrength = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (v < 1 / kSpan) {
        return kStrength * v * v;
    }
    // The later arcs are the same parabola moved to a higher low point: 0.75, 0.9375, then
    // 0.984375. They meet at 1: at v = 2/2.75 this arc gives 0.25 + 0.75.
    if (v < 2 / kSpan) {
        v -= 1.5f / kSpan;
        return kStrength * v * v + 0.75f;
    }
    if (v < 2.5f / kSpan) {
        v -= 2.25f / kSpan;
        return kStrength * v * v + 0.9375f;
    }
    v -= 2.625f / kSpan;
    return kStrength * v * v + 0.984375f;
}

// The quadratic curve from 0 to 1 through the control value 1.5.
float Bubbling(float v) {
    // Reaches 1 as early as v = 0.5 (0.25 + 0.75) and stays above it until the end.
    return v * v + 2 * v * (1 - v) * 1.5f;
}

Direction Opposite(Direction direction) {
    return direction == Direction::Forward ? Direction::Reverse : Direction::Forward;
}

}  // namespace

// ---- easings ---------------------------------------------------------------------------------

float Tweener::Ease(Easing method, float v) {
    v = engine::Clamp01(v);
    // Every easing meets the ends exactly; saying so here keeps float error off them.
    if (v <= 0) {
        return 0;
    }
    if (v >= 1) {
        return 1;
    }
    switch (method) {
        case Easing::Linear:
            return v;
        case Easing::EaseIn:
            return 1 - std::sin(0.5f * kPi * (1 - v));
        case Easing::EaseOut:
            return std::sin(0.5f * kPi * v);
        case Easing::EaseInOut:
            return v - std::sin(v * 2 * kPi) / (2 * kPi);
        case Easing::BounceIn:
            return Bounce(v);
        case Easing::BounceOut:
            return 1 - Bounce(1 - v);
        case Easing::BubblingIn:
            return Bubbling(v);
        case Easing::BubblingOut:
            return 1 - Bubbling(1 - v);
    }
    // A value outside the enum, as a cast from data can give, is treated as linear.
    return v;
}

// ---- settings --------------------------------------------------------------------------------

float Tweener::AmountPerDelta() const {
    const float amount = duration > 0 ? 1 / duration : 1000;
    return direction_ == Direction::Forward ? amount : -amount;
}

void Tweener::SetFactor(float factor) {
    factor_ = engine::Clamp01(factor);
}

// ---- playing ---------------------------------------------------------------------------------

void Tweener::Play(bool forward) {
    direction_ = forward ? Direction::Forward : Direction::Reverse;
    // Counted even when the tween is already running, so that FinishRun notices a Play made by a
    // callback.
    ++playCount_;
    // A running tween only changes direction and keeps its remaining delay. During the callbacks
    // it is still enabled, but its run is over, so a new one has to be marked.
    if (!Enabled() || finishing_) {
        MarkRunStart();
        SetEnabled(true);
    }
}

void Tweener::ResetToBeginning() {
    // This neither enables the tween nor raises playCount_, so a callback that only calls this
    // does not keep the tween running.
    MarkRunStart();
    factor_ = direction_ == Direction::Reverse ? 1 : 0;
    Sample(static_cast<float>(factor_), false);
}

void Tweener::Toggle() {
    // Forward at 0.4 turns to reverse; at 0 the result is forward whatever the direction was.
    direction_ = factor_ > 0 ? Opposite(direction_) : Direction::Forward;
    ++playCount_;
    if (!Enabled() || finishing_) {
        MarkRunStart();
        SetEnabled(true);
    }
}

void Tweener::Finish() {
    // The finishing_ test stops a callback from running the callbacks again from within
    // themselves.
    if (!Enabled() || finishing_) {
        return;
    }
    factor_ = direction_ == Direction::Forward ? 1 : 0;
    FinishRun();
}

void Tweener::Restart(float newDuration, float newDelay) {
    duration = newDuration;
    delay = newDelay;
    factor_ = 0;
    direction_ = Direction::Forward;
    style = PlayStyle::Once;
    // When a callback restarts the tween, this also marks the callbacks still waiting in the
    // current finish as dead, so they are skipped.
    ClearOnFinished();
    MarkRunStart();
    ++playCount_;
    SetEnabled(true);
}

void Tweener::MarkRunStart() {
    runStarted_ = false;
    startFrame_ = engine::Time::FrameCount();
    // The first Update of the run loads the real value, so a delay changed before then still
    // counts.
    delayLeft_ = 0;
}

void Tweener::OnActivated() {
    // The factor is left alone, so an activated tween goes on from where it stood.
    MarkRunStart();
    ++playCount_;
}

void Tweener::OnDeactivated() {
    runStarted_ = false;
}

void Tweener::Update() {
    double delta = ignoreTimeScale ? engine::Time::RealDeltaTime() : engine::Time::DeltaTime();
    if (!runStarted_) {
        runStarted_ = true;
        if (engine::Time::FrameCount() == startFrame_) {
            delta = 0;  // the run began during this frame
        }
        delayLeft_ = std::max(0.0f, delay);
        if (delayLeft_ > 0) {
            Sample(static_cast<float>(factor_), false);  // show the start while waiting
        }
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= delta;
        if (delayLeft_ > 0) {
            return;
        }
        // With a delay of 0.25 s and frames of 0.1 s, the third frame leaves -0.05, so the factor
        // moves by 0.05 s in that frame.
        delta = -delayLeft_;  // what is left of the frame after the delay
        delayLeft_ = 0;
    }
    if (Advance(delta)) {
        // A callback may destroy this tweener, so no member may be used after this call.
        FinishRun();
    } else {
        Sample(static_cast<float>(factor_), false);
    }
}

bool Tweener::Advance(double delta) {
    const double end = direction_ == Direction::Forward ? 1 : 0;
    // Handled apart to avoid dividing by the duration. Once finishes at once, Loop stays at its
    // end, and PingPong changes ends every frame.
    if (duration <= 0) {
        // A whole run every frame.
        factor_ = end;
        if (style == PlayStyle::PingPong) {
            direction_ = Opposite(direction_);
        }
        return style == PlayStyle::Once;
    }
    const double sign = direction_ == Direction::Forward ? 1 : -1;
    // In reverse from 0.6, with a duration of 2 s and a frame of 0.5 s, this gives 0.35.
    double u = factor_ + sign * delta / duration;
    switch (style) {
        case PlayStyle::Once:
            if (direction_ == Direction::Forward ? u >= 1 - kEndTolerance : u <= kEndTolerance) {
                factor_ = end;
                return true;
            }
            factor_ = u;
            return false;
        case PlayStyle::Loop:
            // Going forward 1.3 becomes 0.3, and in reverse -0.2 becomes 0.8. Exactly 1 is kept,
            // so the end itself can be shown.
            if (u > 1 || u < 0) {
                u -= std::floor(u);
            }
            factor_ = u;
            return false;
        case PlayStyle::PingPong:
            if (u > 1 || u < 0) {
                // Unfold the back-and-forth into a triangle wave of period 2.
                double m = std::fmod(u, 2.0);
                // fmod keeps the sign of u. Forward to 1.3 gives 0.7 and turns to reverse; reverse
                // to -0.2 becomes 1.8, which gives 0.2 and turns to forward. At 2.3 both ends were
                // passed, so the direction stays.
                if (m < 0) {
                    m += 2;
                }
                const bool turned = m > 1;
                u = turned ? 2 - m : m;
                if (turned) {
                    direction_ = Opposite(direction_);
                }
            }
            factor_ = u;
            return false;
    }
    return false;
}

void Tweener::FinishRun() {
    Sample(static_cast<float>(factor_), true);
    const std::uint64_t plays = playCount_;
    if (!RunFinishedCallbacks()) {
        return;  // a callback destroyed this tweener
    }
    // An unchanged count means that no callback started the tween again.
    if (playCount_ == plays) {
        SetEnabled(false);
    }
}

// ---- sampling --------------------------------------------------------------------------------

void Tweener::Sample(float factor, bool isFinished) {
    float eased = Ease(method, factor);
    if (animationCurve) {
        // The curve's result is not clamped, so OnUpdate may get a factor outside 0 to 1.
        eased = animationCurve(eased);
    }
    OnUpdate(eased, isFinished);
}

engine::Vector3 Tweener::Mix(engine::Vector3 from, engine::Vector3 to, float t) {
    return {Mix(from.x, to.x, t), Mix(from.y, to.y, t), Mix(from.z, to.z, t)};
}

engine::Color Tweener::Mix(const engine::Color& from, const engine::Color& to, float t) {
    return {Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t), Mix(from.a, to.a, t)};
}

// ---- finished callbacks ----------------------------------------------------------------------

Tweener::FinishedToken Tweener::AddEntry(std::function<void()> callback, bool oneShot) {
    // An empty function is not stored, and the caller gets a default token.
    if (!callback) {
        return {};
    }
    // Shared, so that the list and the snapshot in RunFinishedCallbacks see the same alive flag.
    auto entry = std::make_shared<FinishedEntry>(
        FinishedEntry{++lastFinishedId_, std::move(callback), oneShot, true});
    onFinished_.push_back(entry);
    return FinishedToken{entry->id};
}

Tweener::FinishedToken Tweener::AddOnFinished(std::function<void()> callback) {
    return AddEntry(std::move(callback), false);
}

Tweener::FinishedToken Tweener::AddOnFinishedOnce(std::function<void()> callback) {
    return AddEntry(std::move(callback), true);
}

Tweener::FinishedToken Tweener::SetOnFinished(std::function<void()> callback) {
    ClearOnFinished();
    return AddEntry(std::move(callback), false);
}

Tweener::FinishedToken Tweener::SetOnFinishedOnce(std::function<void()> callback) {
    ClearOnFinished();
    return AddEntry(std::move(callback), true);
}

void Tweener::RemoveOnFinished(FinishedToken token) {
    std::erase_if(onFinished_, [id = token.id](const std::shared_ptr<FinishedEntry>& entry) {
        if (entry->id != id) {
            return false;
        }
        entry->alive = false;
        return true;
    });
}

void Tweener::ClearOnFinished() {
    // Emptying the list alone would not reach a snapshot being run; the flag does.
    for (const auto& entry : onFinished_) {
        entry->alive = false;
    }
    onFinished_.clear();
}

bool Tweener::RunFinishedCallbacks() {
    // A callback may finish another tweener, whose callbacks then run inside this call; current
    // must return to the outer one afterwards.
    Tweener* const before = current;
    current = this;
    finishing_ = true;
    const engine::Ref<Tweener> self(this);
    const auto snapshot = onFinished_;  // callbacks added now wait for the next finish
    for (const auto& entry : snapshot) {
        if (!entry->alive) {
            continue;  // removed by an earlier callback
        }
        if (entry->oneShot) {
            // Removed before the call, so a callback that looks at the list no longer finds itself
            // there. The snapshot keeps the entry alive while it runs.
            RemoveOnFinished(FinishedToken{entry->id});
        }
        entry->callback();
        // The ref is empty once the callback has destroyed this tweener. From then on only the
        // static pointer and locals may be used, so finishing_ is not reset here.
        if (!self) {
            current = before;
            return false;
        }
    }
    finishing_ = false;
    current = before;
    return true;
}

}  // namespace toolkit
