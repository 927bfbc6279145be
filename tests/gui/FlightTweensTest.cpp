// The rounded flight and the slider tween, on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gui/TweenRoundedFly.h"
#include "gui/TweenSliderValue.h"
#include "support/HeadlessWorld.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Sprite.h"

using engine::SceneObject;
using engine::Vector3;
using testing_support::HeadlessWorld;

namespace {

// The tolerance of 0.01 covers expected positions written to three decimals and the rounding of
// float sines and scales.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

// Members are built in the order they are declared, so the world has to stand before the objects
// made in its scene, and the parent before the coin. The references stay good only while the scene
// keeps those objects.
struct FlyTest : ::testing::Test {
    HeadlessWorld world;
    SceneObject& parent = world.GetScene().CreateRoot("Root");
    SceneObject& coin = parent.CreateChild("Coin");
};

}  // namespace

// ---- rounded flight ----------------------------------------------------------------------------

TEST_F(FlyTest, SwingsOutSidewaysAndAwayFromTheTargetBeforeLanding) {
    coin.GetTransform().SetLocalPosition({10, 0, 0});
    auto& fly = TweenRoundedFly::Begin(coin, 1, {100, 200, 10});
    EXPECT_EQ(fly.animDirection, -1);  // the target is above: the swing goes down first
    struct Case {
        float side;
        float factor;
        Vector3 position;
    };
    // The straight part of the path follows the square of the factor: at 0.5 it is a quarter done,
    // so x is 10 + 90 * 0.25 = 32.5, y is 50 and z is 2.5. The swing then takes 150 from x and
    // from y, which gives -117.5 and -100. With side at 0 only the x swing goes, and z never
    // swings.
    const Case cases[] = {
        {1, 0, {10, 0, 0}},
        {1, 0.25f, {-50.276f, -146.599f, 0.625f}},
        {1, 0.5f, {-117.5f, -100, 2.5f}},
        {1, 1, {100, 200, 10}},
        {0, 0.5f, {32.5f, -100, 2.5f}},  // no sideways swing: on the straight blend in x
        {1, 1.25f, {100, 200, 10}},      // the tween clamps its own factor at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.factor);
        fly.side = c.side;
        // Sampling by hand sets the position from the factor alone, so the cases need no clock and
        // do not depend on the one before.
        fly.Sample(c.factor, false);
        ExpectNear(coin.GetTransform().LocalPosition(), c.position);
    }
}

TEST_F(FlyTest, TargetBelowSwingsUpAndOvershootingEasingsLeaveThePath) {
    auto& fly = TweenRoundedFly::Begin(coin, 1, {0, -200, 0});
    EXPECT_EQ(fly.animDirection, 1);
    fly.Sample(0.5f, false);
    // A quarter of the way down is y = -50, and the upward swing of 150 lifts it to 100. The
    // sideways swing still goes to the left, whichever way the target lies.
    ExpectNear(coin.GetTransform().LocalPosition(), {-150, 100, 0});
    // Past the end the unclamped curve carries on beyond the target.
    fly.animationCurve = [](float) { return 1.1f; };
    // The curve answers 1.1 for any factor, so even the final sample is taken beyond the target.
    // Only the factor is clamped, not what the curve makes of it.
    fly.Sample(1, false);
    EXPECT_NE(coin.GetTransform().LocalPosition().y, -200);
}

TEST_F(FlyTest, WorldPositionsSwingWithTheWorldScale) {
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // The last argument makes the target a world position. The parent's scale of 2 doubles the
    // swing to 300, so half way is 25 - 300 = -275 in x and 50 - 300 = -250 in y.
    auto& fly = TweenRoundedFly::Begin(coin, 1, {100, 200, 0}, true);
    fly.Sample(0.5f, false);
    ExpectNear(coin.GetTransform().Position(), {-275, -250, 0});
    // The local position is the world one seen through the parent's scale: -275 / 2 = -137.5.
    EXPECT_NEAR(coin.GetTransform().LocalPosition().x, -137.5f, 0.01f);
}

TEST_F(FlyTest, ZeroTimePutsTheObjectThereAndLeavesTheTweenOff) {
    // No frame is stepped here, so Begin itself has to place the object and switch the tween off.
    auto& fly = TweenRoundedFly::Begin(coin, 0, {40, 50, 0});
    ExpectNear(coin.GetTransform().LocalPosition(), {40, 50, 0});
    EXPECT_FALSE(fly.Enabled());
}

TEST_F(FlyTest, LandsOnTheClockAndCallsItsFinishedCallbackOnce) {
    auto& fly = TweenRoundedFly::Begin(coin, 0.5f, {60, 80, 0});
    int finishes = 0;
    fly.AddOnFinished([&] { ++finishes; });
    world.Advance(0.25);
    const Vector3 halfway = coin.GetTransform().LocalPosition();
    EXPECT_LT(halfway.x, 0);  // swinging out to the left of both ends
    // This runs to 0.75 s, well past the end at 0.5 s, so a callback repeated on later frames
    // would show in the count.
    world.Advance(0.5);
    ExpectNear(coin.GetTransform().LocalPosition(), {60, 80, 0});
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(fly.Enabled());
}

// ---- slider value ------------------------------------------------------------------------------

namespace {

// The bar object carries the slider and a child carries the filled sprite, so one tween on the bar
// has two targets to keep in step.
struct SliderTweenTest : ::testing::Test {
    HeadlessWorld world;
    SceneObject& bar = world.GetScene().CreateRoot("Bar");
    toolkit::ProgressBar& progress = bar.AddComponent<toolkit::ProgressBar>();
    SceneObject& fill = bar.CreateChild("Fill");
    // The sprite is made Filled before any tween looks for it, since a simple sprite is not taken
    // as a fill. The initializer uses fill, so it must stay declared after it.
    toolkit::Sprite& sprite = [this]() -> toolkit::Sprite& {
        auto& s = fill.AddComponent<toolkit::Sprite>();
        s.SetType(toolkit::SpriteType::Filled);
        return s;
    }();
};

}  // namespace

TEST_F(SliderTweenTest, WritesBothTargetsAndHidesEachOnceItIsEmpty) {
    progress.SetValue(1);
    sprite.SetFillAmount(1);
    auto& tween = TweenSliderValue::Begin(bar, 1, 0);
    // Begin takes its start from the value the targets show at that moment, which is why both are
    // set to 1 first.
    EXPECT_EQ(tween.from, 1);
    struct Case {
        float factor;
        float value;
        bool shown;
    };
    // The order matters, as each case starts from what the last one left. A value of 0.005 already
    // counts as empty, and the closing 0.5 proves that hidden targets are shown again.
    for (const Case& c : {Case{0, 1, true}, Case{0.25f, 0.75f, true}, Case{0.5f, 0.5f, true},
                          Case{0.995f, 0.005f, false}, Case{1, 0, false}, Case{0.5f, 0.5f, true}}) {
        SCOPED_TRACE(c.factor);
        tween.Sample(c.factor, false);
        EXPECT_NEAR(progress.Value(), c.value, 1e-5f);
        EXPECT_NEAR(sprite.FillAmount(), c.value, 1e-5f);
        EXPECT_EQ(sprite.Enabled(), c.shown);
        EXPECT_EQ(progress.Enabled(), c.shown);
    }
}

TEST_F(SliderTweenTest, RunsOnTheClockAndCallsTheGivenCallbackOnce) {
    progress.SetValue(0.2f);
    int finishes = 0;
    auto& tween = TweenSliderValue::Begin(bar, 0.5f, 0.8f, [&] { ++finishes; });
    world.Advance(0.25);
    // Half of the run from 0.2 to 0.8 is 0.5. The value moves 1.2 a second, so 0.04 allows for
    // about a thirtieth of a second of frame rounding.
    EXPECT_NEAR(sprite.FillAmount(), 0.5f, 0.04f);
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(progress.Value(), 0.8f);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(tween.Enabled());

    // The callback was for that run only.
    TweenSliderValue::Begin(bar, 0, 0.4f);
    world.Step(2);
    // The second run ends as well, so a callback kept from the first would have raised the count
    // to 2.
    EXPECT_EQ(finishes, 1);
    EXPECT_FLOAT_EQ(sprite.FillAmount(), 0.4f);
}

TEST(SliderTweenTargetsTest, ValueComesFromTheFirstTargetPresentAndSimpleSpritesAreNoFill) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Gauge");
    auto& simple = object.AddComponent<toolkit::Sprite>();
    simple.SetFillAmount(0.3f);
    SceneObject& child = object.CreateChild("Inner");
    auto& filled = child.AddComponent<toolkit::Sprite>();
    filled.SetType(toolkit::SpriteType::Filled);
    filled.SetFillAmount(0.6f);
    auto& tween = object.AddComponent<TweenSliderValue>();
    EXPECT_FLOAT_EQ(tween.Value(), 0.6f);  // the simple sprite on the object is passed over
    EXPECT_EQ(tween.UiFilledSprite(), &filled);
}

TEST(SliderTweenTargetsTest, AskingForAMissingTargetLogsAndSwitchesTheTweenOff) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Empty");
    auto& tween = object.AddComponent<TweenSliderValue>();
    EXPECT_FLOAT_EQ(tween.Value(), 0);
    tween.Sample(1, false);  // nothing to write: no fault
    EXPECT_EQ(tween.UiSlider(), nullptr);
    EXPECT_TRUE(world.Log().Has("TweenSliderValue needs an UISlider to work with"));
    EXPECT_FALSE(tween.Enabled());
    // The tween is switched on again so that the next failed lookup has to switch it off by
    // itself.
    tween.SetEnabled(true);
    EXPECT_EQ(tween.UiFilledSprite(), nullptr);
    EXPECT_TRUE(world.Log().Has("TweenSliderValue needs an UISprite to work with"));
    EXPECT_FALSE(tween.Enabled());
}
