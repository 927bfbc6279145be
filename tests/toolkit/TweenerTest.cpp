// The tweener base (easings, play styles, time, Begin, finished callbacks) and the concrete
// position, scale, rotation, alpha and colour tweens, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Panel.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenColor.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/TweenRotation.h"
#include "toolkit/TweenScale.h"
#include "toolkit/Tweener.h"
#include "toolkit/Widget.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using testing_support::HeadlessWorld;
using toolkit::Direction;
using toolkit::Easing;
using toolkit::PlayStyle;
using toolkit::Tweener;

namespace {

// Records what the base hands to OnUpdate.
class Probe : public Tweener {
public:
    struct Call {
        float factor;
        bool finished;
    };
    // The calls in the order they came, so tests can check the last one as well as the progress
    // between them.
    std::vector<Call> calls;
    int finishedCalls = 0;

protected:
    void OnUpdate(float factor, bool isFinished) override {
        calls.push_back({factor, isFinished});
        finishedCalls += isFinished ? 1 : 0;
    }
};

// Calls `action` from its Update, so that things can happen in the middle of a frame.
class Driver : public engine::Component {
public:
    std::function<void()> action;

protected:
    // The action is dropped after it has run, so one assignment gives one call, in the next frame
    // in which this component updates.
    void Update() override {
        if (action) {
            action();
            action = nullptr;
        }
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Kept by hand: a new easing has to be added here before its ends are checked.
constexpr Easing kAllEasings[] = {Easing::Linear,     Easing::EaseIn,     Easing::EaseOut,
                                  Easing::EaseInOut,  Easing::BounceIn,   Easing::BounceOut,
                                  Easing::BubblingIn, Easing::BubblingOut};

}  // namespace

// ---- easings -----------------------------------------------------------------------------------

TEST(TweenerEasingTest, EveryEasingMeetsBothEndsExactlyAndClampsItsInput) {
    for (Easing method : kAllEasings) {
        SCOPED_TRACE(static_cast<int>(method));
        // Compared exactly, not nearly: a tween that runs to factor 1 can land precisely on its
        // target only if the easing returns precisely 1 there.
        EXPECT_EQ(Tweener::Ease(method, 0), 0.0f);
        EXPECT_EQ(Tweener::Ease(method, 1), 1.0f);
        EXPECT_EQ(Tweener::Ease(method, -0.5f), 0.0f);
        EXPECT_EQ(Tweener::Ease(method, 1.5f), 1.0f);
    }
}

TEST(TweenerEasingTest, EasingsTakeTheirShapesBetweenTheEnds) {
    const float pi = std::numbers::pi_v<float>;
    struct Row {
        Easing method;
        float v;
        float expected;
    };
    // The bounce values follow from (2.75 v)^2 up to the first landing: at 0.25 that is 0.6875^2 =
    // 0.47265625. BounceOut is 1 - BounceIn(1 - v), so at 0.25 it is 1 - 0.97265625 = 0.02734375.
    // EaseInOut is v - sin(2 pi v) / (2 pi), whose sine is 1 at 0.25 and -1 at 0.75.
    const Row rows[] = {
        {Easing::Linear, 0.25f, 0.25f},
        {Easing::Linear, 0.5f, 0.5f},
        {Easing::EaseIn, 0.5f, 1 - std::sin(pi / 4)},
        {Easing::EaseIn, 0.25f, 1 - std::sin(0.5f * pi * 0.75f)},
        {Easing::EaseOut, 0.5f, std::sin(pi / 4)},
        {Easing::EaseOut, 0.25f, std::sin(0.5f * pi * 0.25f)},
        {Easing::EaseInOut, 0.5f, 0.5f},
        {Easing::EaseInOut, 0.25f, 0.25f - 1 / (2 * pi)},
        {Easing::EaseInOut, 0.75f, 0.75f + 1 / (2 * pi)},
        // The ball lands at 1/2.75 and bounces at the end of the run.
        {Easing::BounceIn, 0.25f, 0.47265625f},
        {Easing::BounceIn, 0.5f, 0.765625f},
        {Easing::BounceIn, 0.75f, 0.97265625f},
        {Easing::BounceIn, 1 / 2.75f, 1.0f},
        {Easing::BounceOut, 0.25f, 0.02734375f},
        {Easing::BounceOut, 0.5f, 0.234375f},
        {Easing::BounceOut, 0.75f, 0.52734375f},
        // v^2 + 2 v (1 - v) 1.5, overshooting to 1.125 at 0.75.
        {Easing::BubblingIn, 0.25f, 0.625f},
        {Easing::BubblingIn, 0.5f, 1.0f},
        {Easing::BubblingIn, 0.75f, 1.125f},
        // 1 - BubblingIn(1 - v), dipping below 0 first.
        {Easing::BubblingOut, 0.25f, -0.125f},
        {Easing::BubblingOut, 0.5f, 0.0f},
        {Easing::BubblingOut, 0.75f, 0.375f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.method) << " at " << row.v);
        EXPECT_NEAR(Tweener::Ease(row.method, row.v), row.expected, 1e-5f);
    }
}

TEST(TweenerEasingTest, BubblingEasingsFollowTheirFormulasEverywhere) {
    // The formula is written out again here, apart from the code under test, and compared at 101
    // points, so a slip between the few rows above would show.
    const auto bubblingIn = [](float v) { return v * v + 2 * v * (1 - v) * 1.5f; };
    for (int i = 0; i <= 100; ++i) {
        const float v = i / 100.0f;
        SCOPED_TRACE(v);
        EXPECT_NEAR(Tweener::Ease(Easing::BubblingIn, v), bubblingIn(v), 1e-5f);
        EXPECT_NEAR(Tweener::Ease(Easing::BubblingOut, v), 1 - bubblingIn(1 - v), 1e-5f);
    }
    // Pins the numeric values, so reordering the enum or inserting an easing before these two
    // fails here.
    EXPECT_EQ(static_cast<int>(Easing::BubblingIn), 6);
    EXPECT_EQ(static_cast<int>(Easing::BubblingOut), 7);
}

TEST(TweenerEasingTest, SampleEasesThenAppliesTheCustomCurveAndCallsOnUpdateAtOnce) {
    // The object belongs to no world: Sample needs no frame and no clock to reach OnUpdate.
    SceneObject object("Probe");
    auto& probe = object.AddComponent<Probe>();
    probe.method = Easing::BubblingIn;
    probe.Sample(0.75f, false);
    ASSERT_EQ(probe.calls.size(), 1u);
    EXPECT_FLOAT_EQ(probe.calls[0].factor, 1.125f);
    EXPECT_FALSE(probe.calls[0].finished);

    probe.animationCurve = [](float v) { return v * 2; };
    probe.Sample(2.0f, true);  // clamped to 1 before easing
    // The input 2 is clamped to 1, eased to 1 and then doubled by the curve. The curve's result is
    // not clamped, so a factor above 1 reaches OnUpdate.
    EXPECT_FLOAT_EQ(probe.calls.back().factor, 2.0f);
    EXPECT_TRUE(probe.calls.back().finished);
}

// ---- play styles and time -----------------------------------------------------------------------

TEST(TweenerTest, OnceEndsExactlyAtItsTargetAndFiresTheFinishedCallbacksOnce) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Mover");
    // Most of these decimals have no exact binary form, so start plus difference may miss the
    // target by a rounding step. The exact comparison at the end demands the target itself.
    object.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    auto& tween = toolkit::TweenPosition::Begin(object, 1.0f, {100.7f, -50.3f, 7.1f});
    int finished = 0;
    tween.AddOnFinished([&] {
        ++finished;
        EXPECT_EQ(Tweener::current, &tween);
    });

    world.Advance(0.5);
    // Half way between the two positions, for x (0.1 + 100.7) / 2 = 50.4.
    ExpectNear(object.GetTransform().LocalPosition(), {50.4f, -25.05f, 3.7f}, 0.01f);
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tween.Enabled());

    world.Advance(0.5);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{100.7f, -50.3f, 7.1f}));
    EXPECT_EQ(tween.Factor(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween.Enabled()) << "a Once tween switches itself off at the end";
    EXPECT_EQ(Tweener::current, nullptr);

    // A further second after the end must neither move the object nor call back again.
    world.Advance(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{100.7f, -50.3f, 7.1f}));
}

TEST(TweenerTest, TheEndReachesOnUpdateOnceWithTheFinishedFlag) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Probe");
    auto& probe = Tweener::Begin<Probe>(object, 0.5f);
    // Four times the duration: the 1.5 s after the end must not bring a second finished call.
    world.Advance(2.0);
    EXPECT_EQ(probe.finishedCalls, 1);
    ASSERT_FALSE(probe.calls.empty());
    EXPECT_EQ(probe.calls.back().factor, 1.0f);
    EXPECT_TRUE(probe.calls.back().finished);
    // With no easing or curve set on the probe, the factor may never step back on its way to 1.
    for (std::size_t i = 1; i < probe.calls.size(); ++i) {
        EXPECT_GE(probe.calls[i].factor, probe.calls[i - 1].factor);
    }
}

TEST(TweenerTest, LoopWrapsAroundAndNeverFinishes) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Spinner");
    auto& tween = toolkit::TweenPosition::Begin(object, 1.0f, {100, 0, 0});
    // The style is set after Begin because Begin puts it back to Once.
    tween.style = PlayStyle::Loop;
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });

    world.Advance(0.75);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 75, 0.01f);
    // 1.25 s in all is one whole run and a quarter. The surplus is carried into the next run,
    // giving 0.25 rather than a fresh start at 0.
    world.Advance(0.5);
    EXPECT_NEAR(tween.Factor(), 0.25f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 25, 0.01f) << "back at the start";
    // Three whole runs more, so the factor must come out where it was; time lost at each wrap
    // would add up here.
    world.Advance(3.0);
    EXPECT_NEAR(tween.Factor(), 0.25f, 1e-4f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tween.Enabled());
    EXPECT_EQ(tween.GetDirection(), Direction::Forward);
}

TEST(TweenerTest, PingPongTurnsAroundAtBothEndsAndComesBack) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Swing");
    auto& tween = toolkit::TweenPosition::Begin(object, 1.0f, {100, 0, 0});
    tween.style = PlayStyle::PingPong;
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });

    // A quarter second past the end is reflected: 1 - 0.25 = 0.75, now on the way back.
    world.Advance(1.25);
    EXPECT_NEAR(tween.Factor(), 0.75f, 1e-4f);
    EXPECT_EQ(tween.GetDirection(), Direction::Reverse);
    // The sign of the rate carries the direction, negative while running in reverse.
    EXPECT_LT(tween.AmountPerDelta(), 0);

    world.Advance(0.75);
    EXPECT_NEAR(tween.Factor(), 0, 1e-4f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 0, 0.01f) << "came back";

    // The turn at 0 falls at 2 s, so half a second later the tween is half way up again. Turning
    // at either end does not count as finishing.
    world.Advance(0.5);
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f);
    EXPECT_EQ(tween.GetDirection(), Direction::Forward);
    EXPECT_EQ(finished, 0);
}

TEST(TweenerTest, ADelayHoldsTheStartValueAndPushesTheEndBack) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Late");
    // A place away from the tween's start, so that the check below can tell whether the start
    // value was really written during the delay.
    object.GetTransform().SetLocalPosition({5, 5, 0});
    // This general form of Begin takes a duration and a delay but no target, so the test fills in
    // from and to itself.
    auto& tween = Tweener::Begin<toolkit::TweenPosition>(object, 1.0f, 0.5f);
    tween.from = {0, 0, 0};
    tween.to = {100, 0, 0};
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });

    world.Step(1);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 0, 0}))
        << "the start is shown while the delay runs";
    world.Advance(0.4);
    EXPECT_EQ(tween.Factor(), 0.0f);
    world.Advance(0.6 - 1.0 / 60);  // 1 s in: half a second of movement
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f);
    // 1.49 s in all, just short of the 1.5 s at which the run ends.
    world.Advance(0.49);
    EXPECT_EQ(finished, 0);
    world.Advance(0.01);
    EXPECT_EQ(finished, 1) << "delay 0.5 s + duration 1 s";
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{100, 0, 0}));
}

TEST(TweenerTest, TimeScaleZeroFreezesANormalTweenButNotOneOnRealTime) {
    HeadlessWorld world;
    SceneObject& game = world.GetScene().CreateRoot("Game");
    SceneObject& real = world.GetScene().CreateRoot("Real");
    auto& onGameTime = toolkit::TweenPosition::Begin(game, 1.0f, {100, 0, 0});
    auto& onRealTime = toolkit::TweenPosition::Begin(real, 1.0f, {100, 0, 0});
    onRealTime.ignoreTimeScale = true;
    EXPECT_FALSE(onGameTime.ignoreTimeScale) << "tweens follow game time unless asked";

    world.Advance(0.25);
    engine::Time::SetScale(0);
    // The tween on real time has 0.75 s left and finishes here although game time stands still.
    world.Advance(2.0);
    EXPECT_NEAR(onGameTime.Factor(), 0.25f, 1e-4f);
    EXPECT_TRUE(onGameTime.Enabled());
    EXPECT_EQ(real.GetTransform().LocalPosition(), (Vector3{100, 0, 0}));
    EXPECT_FALSE(onRealTime.Enabled());

    engine::Time::SetScale(1);
    // The frozen tween kept its quarter, so the missing 0.75 s brings it exactly to the end.
    world.Advance(0.75);
    EXPECT_EQ(game.GetTransform().LocalPosition(), (Vector3{100, 0, 0}));
}

TEST(TweenerTest, ARunStartedInTheMiddleOfAFrameDoesNotCountThatFrame) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Host");
    // Added before the tween, which puts its update ahead of the tween's in the frame.
    auto& driver = object.AddComponent<Driver>();
    auto& tween = Tweener::Begin<toolkit::TweenPosition>(object, 1.0f);
    tween.to = {60, 0, 0};
    world.Advance(0.5);
    ASSERT_NEAR(tween.Factor(), 0.5f, 1e-4f);

    // The driver updates before the tween in the same frame.
    driver.action = [&] { toolkit::TweenPosition::Begin(object, 1.0f, {0, 0, 0}); };
    // The new run starts at x = 30, where the old one had got to. The tween still updates in this
    // frame, and counting the frame's time would already give a factor above 0.
    world.Step(1);
    EXPECT_EQ(tween.Factor(), 0.0f);
    ExpectNear(object.GetTransform().LocalPosition(), {30, 0, 0}, 0.01f);
    // 60 frames make up the full second, so the frame of the start was left out without making the
    // run any longer.
    world.Step(60);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(tween.Enabled());
}

// ---- playing controls ---------------------------------------------------------------------------

TEST(TweenerTest, PlayReverseAndToggleRunBackToTheStart) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Door");
    auto& tween = toolkit::TweenPosition::Begin(object, 0.5f, {100, 0, 0});
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });
    world.Advance(0.5);
    ASSERT_EQ(finished, 1);

    // The tween has switched itself off at factor 1. PlayReverse switches it on again and runs
    // down from there, not from a new start.
    tween.PlayReverse();
    EXPECT_TRUE(tween.Enabled());
    EXPECT_EQ(tween.GetDirection(), Direction::Reverse);
    world.Advance(0.25);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 50, 0.01f);
    world.Advance(0.25);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
    // Arriving at the start in reverse is a finish just like arriving at the end going forward.
    EXPECT_EQ(finished, 2) << "persistent callbacks run at every finish";

    tween.Toggle();  // at the start: forward again
    EXPECT_EQ(tween.GetDirection(), Direction::Forward);
    world.Advance(0.25);
    tween.Toggle();  // half way: turn around
    EXPECT_EQ(tween.GetDirection(), Direction::Reverse);
    // The half-way turn keeps the factor, so 0.25 s leads back to 0. Turning around is not a
    // finish; the third one comes from this arrival.
    world.Advance(0.25);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(finished, 3);
}

TEST(TweenerTest, ResetToBeginningSamplesTheStartAndFinishJumpsToTheEnd) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Box");
    auto& tween = toolkit::TweenScale::Begin(object, 1.0f, {3, 3, 3});
    tween.from = {1, 1, 1};
    world.Advance(0.5);
    // Writes the start value at once, without waiting for a frame.
    tween.ResetToBeginning();
    EXPECT_EQ(tween.Factor(), 0.0f);
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{1, 1, 1}));

    int finished = 0;
    tween.AddOnFinishedOnce([&] { ++finished; });
    // Jumps from factor 0 to the end within the call: the end value is written, the callbacks run
    // and the tween is switched off before it returns.
    tween.Finish();
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween.Enabled());
    tween.Finish();  // disabled: nothing
    EXPECT_EQ(finished, 1);
}

TEST(TweenerTest, SetFactorAndPlayForwardReplayFromTheStart) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Flash");
    auto& tween = toolkit::TweenPosition::Begin(object, 0.5f, {10, 0, 0});
    world.Advance(1.0);
    ASSERT_FALSE(tween.Enabled());

    // The screenshot pop-up's rewind: factor back to 0, play forward, enabled.
    tween.SetFactor(0);
    // Playing forward goes on from the current factor, so without the rewind to 0 above there
    // would be no way left to run.
    tween.PlayForward();
    tween.SetEnabled(true);
    world.Advance(0.25);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 5, 0.01f);
    // Factors outside 0 to 1 are clamped when they are set.
    tween.SetFactor(7);
    EXPECT_EQ(tween.Factor(), 1.0f);
}

TEST(TweenerTest, ZeroDurationAppliesTheEndAtOnceAndFinishesOnTheNextFrame) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Now");
    auto& tween = toolkit::TweenPosition::Begin(object, 0, {8, 9, 0});
    // Checked before any frame has run: with no duration, Begin itself writes the end value.
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{8, 9, 0}));
    // A finite rate takes the place of dividing by the zero duration.
    EXPECT_EQ(tween.AmountPerDelta(), 1000.0f);
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });
    // The finish waits for this frame, which leaves the caller time to add callbacks after Begin
    // has returned.
    world.Step(1);
    EXPECT_EQ(finished, 1) << "callbacks added after Begin still hear the finish";
    EXPECT_FALSE(tween.Enabled());
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{8, 9, 0}));
}

// ---- Begin --------------------------------------------------------------------------------------

TEST(TweenerTest, BeginReusesTheTweenAndRestartsFromTheCurrentValue) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Card");
    auto& first = toolkit::TweenPosition::Begin(object, 1.0f, {100, 0, 0});
    int oldCallback = 0;
    first.AddOnFinished([&] { ++oldCallback; });
    // Style, direction and callbacks are moved away from their defaults before the second Begin,
    // so that the checks after it can see them being put back.
    first.style = PlayStyle::PingPong;
    first.method = Easing::EaseOut;
    world.Advance(0.5);
    first.PlayReverse();
    // Read from the object, since the next run has to start where the object really is; any other
    // start would make it jump.
    const float halfWay = object.GetTransform().LocalPosition().x;
    const std::size_t components = object.ComponentCount();

    auto& second = toolkit::TweenPosition::Begin(object, 2.0f, {0, 50, 0});
    EXPECT_EQ(&second, &first) << "the same component is started again";
    EXPECT_EQ(object.ComponentCount(), components);
    EXPECT_EQ(second.from, (Vector3{halfWay, 0, 0}));
    EXPECT_EQ(second.to, (Vector3{0, 50, 0}));
    EXPECT_EQ(second.Factor(), 0.0f);
    EXPECT_EQ(second.GetDirection(), Direction::Forward);
    EXPECT_EQ(second.style, PlayStyle::Once);
    EXPECT_EQ(second.duration, 2.0f);
    EXPECT_EQ(second.delay, 0.0f);
    EXPECT_EQ(second.OnFinishedCount(), 0u) << "Begin clears the finished callbacks";
    EXPECT_EQ(second.method, Easing::EaseOut) << "the easing set on the tween stays";

    world.Advance(2.0);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 50, 0}));
    // The old callback stays silent even though the reused tween has now run to its end.
    EXPECT_EQ(oldCallback, 0);
}

TEST(TweenerTest, BeginEnablesAStoppedTweenAndAddsOneWhenThereIsNone) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Lamp");
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    auto& probe = Tweener::Begin<Probe>(object, 1.0f, 0.25f);
    EXPECT_EQ(object.GetComponent<Probe>(), &probe);
    EXPECT_TRUE(probe.Enabled());
    EXPECT_EQ(probe.delay, 0.25f);
    probe.SetEnabled(false);
    // The probe is reused, so the reference from the first Begin still holds. Leaving out the
    // delay sets it back to 0 instead of keeping 0.25.
    Tweener::Begin<Probe>(object, 1.0f);
    EXPECT_TRUE(probe.Enabled());
    EXPECT_EQ(probe.delay, 0.0f);
}

// ---- finished callbacks -------------------------------------------------------------------------

TEST(TweenerTest, CallbacksMayAddAndRemoveCallbacksWhileTheTweenFinishes) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Pop");
    auto& tween = Tweener::Begin<Probe>(object, 0.5f);
    std::vector<std::string> heard;
    // Declared ahead of the callbacks because the remover captures it by reference; it receives
    // its token further down, before the tween finishes.
    Tweener::FinishedToken later;
    bool added = false;
    tween.AddOnFinished([&] {
        heard.push_back("adder");
        // Without this flag the second finish would add yet another callback.
        if (!added) {
            added = true;
            tween.AddOnFinished([&] { heard.push_back("added"); });
        }
    });
    tween.AddOnFinished([&] {
        heard.push_back("remover");
        tween.RemoveOnFinished(later);
    });
    tween.AddOnFinishedOnce([&] {
        heard.push_back("once");
        EXPECT_EQ(Tweener::current, &tween);
    });
    // Registered after the remover, so it is taken out during the finish before its turn has come
    // and must be skipped.
    later = tween.AddOnFinished([&] { heard.push_back("removed"); });
    ASSERT_EQ(tween.OnFinishedCount(), 4u);

    world.Advance(0.5);
    // The callback added during the finish waits for the next one. Four were registered, one was
    // added, one removed and the once-only one used up: 4 + 1 - 1 - 1 = 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "remover", "once"}));
    EXPECT_EQ(tween.OnFinishedCount(), 3u) << "adder, remover and the one added";
    EXPECT_EQ(Tweener::current, nullptr);

    heard.clear();
    tween.PlayReverse();
    world.Advance(0.5);
    // The remover uses its token a second time here; removing a callback that is already gone
    // changes nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "remover", "added"}));
}

TEST(TweenerTest, ACallbackThatPlaysAgainKeepsTheTweenRunning) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Bounce");
    auto& tween = toolkit::TweenPosition::Begin(object, 0.5f, {10, 0, 0});
    int finishes = 0;
    tween.AddOnFinished([&] {
        // Plays back on the first finish alone; otherwise the tween would be set going again at
        // the start as well.
        if (++finishes == 1) {
            Tweener::current->PlayReverse();
        }
    });
    world.Advance(0.5);
    EXPECT_EQ(finishes, 1);
    // The tween may switch itself off after a finish only if no callback has set it going again.
    EXPECT_TRUE(tween.Enabled()) << "played again from its callback, so not switched off";
    world.Advance(0.5);
    EXPECT_EQ(finishes, 2);
    EXPECT_FALSE(tween.Enabled());
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
}

TEST(TweenerTest, ACallbackMayBeginTheSameTweenAfresh) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Chain");
    // Begin clears the finished callbacks while one of them is running, so the base must cope with
    // its list being emptied under it, and the new run must survive the end of the old one.
    toolkit::TweenPosition::Begin(object, 0.5f, {10, 0, 0}).SetOnFinishedOnce([&] {
        toolkit::TweenPosition::Begin(object, 0.5f, {10, 20, 0});
    });
    world.Advance(0.5);
    auto* tween = object.GetComponent<toolkit::TweenPosition>();
    EXPECT_TRUE(tween->Enabled());
    // The end value is written before the callbacks run, so a run begun in a callback starts from
    // the exact target of the one before.
    EXPECT_EQ(tween->from, (Vector3{10, 0, 0}));
    world.Advance(0.5);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{10, 20, 0}));
    EXPECT_FALSE(tween->Enabled());
}

TEST(TweenerTest, CurrentIsTheInnermostFinishingTween) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Pair");
    auto& outer = Tweener::Begin<toolkit::TweenScale>(object, 1.0f);
    auto& inner = Tweener::Begin<toolkit::TweenPosition>(object, 1.0f);
    std::vector<Tweener*> seen;
    inner.AddOnFinished([&] { seen.push_back(Tweener::current); });
    outer.AddOnFinished([&] {
        seen.push_back(Tweener::current);
        // Finishes a second tween inside the first one's callback. Afterwards current has to go
        // back to the outer tween, not to null, so that the rest of this callback can still use
        // it.
        inner.Finish();
        seen.push_back(Tweener::current);
    });
    outer.Finish();
    EXPECT_EQ(seen, (std::vector<Tweener*>{&outer, &inner, &outer}));
    EXPECT_EQ(Tweener::current, nullptr);
}

TEST(TweenerTest, ACallbackMayDestroyTheTweenItself) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Ghost");
    auto& tween = Tweener::Begin<Probe>(object, 1.0f);
    int after = 0;
    // Destroys the tween while its own callbacks are being run. From then on the base may touch
    // neither its members nor the remaining callbacks, yet current must still be cleared.
    tween.AddOnFinished([] { engine::DestroyNow(*Tweener::current); });
    tween.AddOnFinished([&] { ++after; });
    tween.Finish();  // from outside a frame, so the component goes at once
    // The reference tween is dead by now, so the check goes through the object, which lives on.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(after, 0) << "callbacks after the destroying one do not run";
    EXPECT_EQ(Tweener::current, nullptr);

    // The ghost pop's way: destroy the finishing tween's object at the end of the frame.
    SceneObject& ghost = world.GetScene().CreateRoot("Ghost2");
    toolkit::TweenScale::Begin(ghost, 0.25f, {2, 2, 2}).SetOnFinishedOnce([] {
        engine::Destroy(Tweener::current->Owner());
    });
    world.Advance(0.5);
    // Looked up by name because the reference ghost no longer refers to a living object.
    EXPECT_EQ(world.Find("Ghost2"), nullptr);
}

TEST(TweenerTest, DisablingStopsTheRunAndEnablingRestartsItsDelay) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Paused");
    auto& tween = Tweener::Begin<toolkit::TweenPosition>(object, 1.0f, 0.25f);
    tween.to = {100, 0, 0};
    // 0.25 s of delay and then 0.5 s of movement.
    world.Advance(0.75);
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f);
    // Deactivating the object keeps the factor. The second that passes meanwhile is not made up
    // for later.
    object.SetActive(false);
    world.Advance(1.0);
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f);
    object.SetActive(true);
    world.Advance(0.25);
    EXPECT_NEAR(tween.Factor(), 0.5f, 1e-4f) << "the delay counts again";
    // The repeated delay has used up the quarter second before, so this one moves the factor from
    // 0.5 to 0.75.
    world.Advance(0.25);
    EXPECT_NEAR(tween.Factor(), 0.75f, 1e-4f);
}

// ---- the concrete tweens ------------------------------------------------------------------------

TEST(TweenPositionTest, MovesTheLocalOrTheWorldPosition) {
    HeadlessWorld world;
    SceneObject& parent = world.GetScene().CreateRoot("Parent");
    parent.GetTransform().SetLocalPosition({100, 0, 0});
    SceneObject& child = parent.CreateChild("Child");
    auto& tween = toolkit::TweenPosition::Begin(child, 1.0f, {0, 40, 0});
    world.Advance(0.5);
    ExpectNear(child.GetTransform().LocalPosition(), {0, 20, 0});

    // The last argument asks for world space. The same component is used again, and its start is
    // now the world position: the parent's 100 plus the local (0, 20).
    toolkit::TweenPosition::Begin(child, 1.0f, {100, 0, 0}, true);
    EXPECT_TRUE(tween.worldSpace);
    ExpectNear(tween.from, {100, 20, 0});
    world.Advance(1.0);
    ExpectNear(child.GetTransform().Position(), {100, 0, 0});
    // The parent stands at 100, so world x = 100 is local x = 0.
    ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 0});

    tween.SetStartToCurrentValue();
    ExpectNear(tween.from, {100, 0, 0});
    tween.to = {150, 0, 0};
    // Writes the end at once, again in world space: 150 less the parent's 100 gives a local x of
    // 50.
    tween.SetCurrentValueToEnd();
    ExpectNear(child.GetTransform().LocalPosition(), {50, 0, 0});
}

TEST(TweenPositionTest, OvershootingEasingsOvershoot) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Spring");
    auto& tween = Tweener::Begin<toolkit::TweenPosition>(object, 1.0f);
    tween.method = Easing::BubblingIn;
    tween.to = {100, 0, 0};
    tween.Sample(0.75f, false);
    // The easing gives 1.125 at 0.75, and the position is carried past its target: 100 * 1.125 =
    // 112.5.
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 112.5f, 1e-3f);
}

TEST(TweenScaleTest, ScalesTheObject) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Button");
    object.GetTransform().SetLocalScale({2, 2, 2});
    auto& tween = toolkit::TweenScale::Begin(object, 0.5f, {1, 1, 1});
    // The start is taken from the scale the object had when Begin was called.
    EXPECT_EQ(tween.from, (Vector3{2, 2, 2}));
    world.Advance(0.25);
    ExpectNear(object.GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f});
    world.Advance(0.25);
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST(TweenRotationTest, TurnsByAnglesOrTheShortestWay) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Wheel");
    auto& tween = toolkit::TweenRotation::Begin(object, 1.0f, {0, 0, 90});
    world.Advance(0.5);
    ExpectNear(object.GetTransform().LocalEulerAngles(), {0, 0, 45});
    world.Advance(0.5);
    ExpectNear(object.GetTransform().LocalEulerAngles(), {0, 0, 90});

    // Angles as numbers: a whole turn is a whole turn.
    tween.from = {0, 0, 0};
    tween.to = {0, 0, 360};
    // A quarter of 360 is 90. As orientations 0 and 360 are the same, so blending those instead of
    // the numbers would not turn the wheel.
    tween.Sample(0.25f, false);
    ExpectNear(object.GetTransform().LocalEulerAngles(), {0, 0, 90});

    // Following runs start from the angles last written, not their [0, 360) form.
    toolkit::TweenRotation::Begin(object, 1.0f, {0, 0, -90});
    world.Advance(1.0);
    // The transform would report this angle as 270; the tween keeps the number it wrote.
    EXPECT_EQ(tween.Value(), (Vector3{0, 0, -90}));
    toolkit::TweenRotation::Begin(object, 1.0f, {0, 0, 0});
    EXPECT_EQ(tween.from, (Vector3{0, 0, -90}));
    world.Advance(0.5);
    // Half way from -90 to 0 is -45, which the transform reports as 315. Had the run started from
    // 270, it would be at 135.
    ExpectNear(object.GetTransform().LocalEulerAngles(), {0, 0, 315});

    // Spherical: 350 to 10 goes forward through 0, not back through 180.
    tween.quaternionLerp = true;
    tween.from = {0, 0, 350};
    tween.to = {0, 0, 10};
    tween.Sample(0.5f, false);
    const Vector3 angles = object.GetTransform().LocalEulerAngles();
    // An angle a hair below 0 is reported as almost 360, so both readings count as zero.
    EXPECT_TRUE(std::abs(angles.z) < 1e-2f || std::abs(angles.z - 360) < 1e-2f) << angles.z;
    tween.Sample(1.0f, true);
    // At the end the value is the target as it was given, not angles worked back from the blended
    // rotation.
    EXPECT_EQ(tween.Value(), (Vector3{0, 0, 10}));
}

TEST(TweenAlphaTest, FadesTheWidgetOrElseThePanel) {
    HeadlessWorld world;
    SceneObject& icon = world.GetScene().CreateRoot("Icon");
    auto& widget = icon.AddComponent<toolkit::Widget>();
    auto& fade = toolkit::TweenAlpha::Begin(icon, 1.0f, 0);
    // No alpha was set on the widget, so the start is its default of 1, fully visible.
    EXPECT_EQ(fade.from, 1.0f);
    world.Advance(0.5);
    EXPECT_NEAR(widget.Alpha(), 0.5f, 1e-3f);
    world.Advance(0.5);
    EXPECT_EQ(widget.Alpha(), 0.0f);

    SceneObject& screen = world.GetScene().CreateRoot("Screen");
    auto& panel = screen.AddComponent<toolkit::Panel>();
    panel.SetAlpha(0.2f);
    auto& show = toolkit::TweenAlpha::Begin(screen, 0.5f, 1);
    EXPECT_FLOAT_EQ(show.from, 0.2f);
    world.Advance(0.25);
    // Half way from 0.2 to 1.
    EXPECT_NEAR(panel.Alpha(), 0.6f, 1e-3f);
    show.method = Easing::BubblingIn;
    show.Sample(0.75f, false);
    // Without the limit the easing's 1.125 would give 0.2 + 0.8 * 1.125 = 1.1.
    EXPECT_EQ(panel.Alpha(), 1.0f) << "alpha stops at the end even when the easing overshoots";

    // Neither: left alone, with one warning.
    SceneObject& bare = world.GetScene().CreateRoot("Bare");
    auto& nothing = toolkit::TweenAlpha::Begin(bare, 0.5f, 0);
    EXPECT_EQ(nothing.Value(), 1.0f);
    world.Advance(1.0);
    // The tween ran on for many frames with nothing to fade, yet the warning must not be repeated
    // for each of them.
    EXPECT_EQ(world.Log().Count("TweenAlpha needs a widget or a panel to work with"), 1);
}

TEST(TweenColorTest, BlendsTheWidgetColour) {
    HeadlessWorld world;
    SceneObject& card = world.GetScene().CreateRoot("Card");
    auto& widget = card.AddComponent<toolkit::Widget>();
    widget.SetColor(Color::FromBytes(252, 197, 56));
    const Color teal = Color::FromBytes(30, 171, 153, 128);
    auto& tween = toolkit::TweenColor::Begin(card, 1.0f, teal);
    EXPECT_EQ(tween.from, Color::FromBytes(252, 197, 56));
    world.Advance(0.5);
    const Color mid = widget.GetColor();
    // The mean of the two byte values, brought to the range 0 to 1: for red (252 + 30) / 2 / 255.
    // Alpha is blended in the same way, from 255, which FromBytes uses when no fourth value is
    // given.
    EXPECT_NEAR(mid.r, (252 + 30) / 2.0f / 255, 1e-3f);
    EXPECT_NEAR(mid.g, (197 + 171) / 2.0f / 255, 1e-3f);
    EXPECT_NEAR(mid.b, (56 + 153) / 2.0f / 255, 1e-3f);
    EXPECT_NEAR(mid.a, (255 + 128) / 2.0f / 255, 1e-3f);
    world.Advance(0.5);
    EXPECT_EQ(widget.GetColor(), teal);

    SceneObject& bare = world.GetScene().CreateRoot("Bare");
    // With zero duration Begin tries to apply black at once. There is no widget to take it, so the
    // value reads as white, and the warning is logged a single time.
    EXPECT_EQ(toolkit::TweenColor::Begin(bare, 0, Color::Black()).Value(), Color::White());
    EXPECT_EQ(world.Log().Count("TweenColor needs a widget to work with"), 1);
}
