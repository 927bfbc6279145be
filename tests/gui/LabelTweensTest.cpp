// The label tweens (effect alpha and colour, spacing, counting text), the bare progress tween
// and the random start, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "gui/TweenDelegate.h"
#include "gui/TweenLabelEffectAlpha.h"
#include "gui/TweenLabelEffectColor.h"
#include "gui/TweenLabelSpacing.h"
#include "gui/TweenLabelText.h"
#include "gui/UITweenerRandomStart.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/TweenAlpha.h"
#include "util/collections/RandomUtils.h"

using engine::Color;
using engine::SceneObject;
using testing_support::HeadlessWorld;
using toolkit::Easing;
using toolkit::Label;

namespace {

// One label with default settings on a root object, made anew for each test. Tests either call
// Sample with a chosen factor, which skips the clock, or advance the world to let the tween run by
// itself.
struct LabelTweenTest : ::testing::Test {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Score");
    Label& label = object.AddComponent<Label>();
};

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

}  // namespace

// ---- effect alpha ------------------------------------------------------------------------------

TEST_F(LabelTweenTest, EffectAlphaFadesBothEffectColoursKeepingTheirTints) {
    label.SetEffectColor({1, 0, 0, 1});
    label.SetEffectColorBottom({0, 0, 1, 1});
    auto& tween = TweenLabelEffectAlpha::Begin(object, 1, 0);
    tween.method = Easing::BubblingIn;  // overshoots past 1: the alpha must stop at the end
    struct Case {
        float factor;
        float alpha;
    };
    // Bubbling-in turns 0.25 into 0.625, leaving an alpha of 0.375, and 0.75 into 1.125, which
    // would give -0.125 and is held at 0. The tints differ, so a tween that mixed up the two
    // colours would fail.
    for (const Case& c : {Case{0, 1}, Case{0.25f, 1 - 0.625f}, Case{0.75f, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.factor);
        tween.Sample(c.factor, false);
        ExpectColor(label.EffectColor(), {1, 0, 0, c.alpha});
        ExpectColor(label.EffectColorBottom(), {0, 0, 1, c.alpha});
    }
}

TEST_F(LabelTweenTest, EffectAlphaOfZeroTimeHidesTheEffectBeforeBeginReturns) {
    bool finished = false;
    auto& tween = TweenLabelEffectAlpha::Begin(object, 0, 0);
    EXPECT_EQ(label.EffectColor().a, 0);
    EXPECT_EQ(label.EffectColorBottom().a, 0);
    // Added after Begin has already applied the end value, yet still called: finishing is reported
    // in the next frame, not inside Begin.
    tween.AddOnFinished([&] { finished = true; });
    world.Step();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(tween.Enabled());
}

TEST_F(LabelTweenTest, EffectAlphaRunsOnTheClockAndFinishesOnce) {
    label.SetEffectColor({0, 0, 0, 0.8f});
    auto& tween = TweenLabelEffectAlpha::Begin(object, 1, 0.2f);
    int finishes = 0;
    tween.AddOnFinished([&] { ++finishes; });
    // Begin takes the start from the label's present alpha, so a fade goes on from what is shown.
    EXPECT_FLOAT_EQ(tween.from, 0.8f);
    world.Advance(0.5);
    // Half of the second brings 0.8 halfway to 0.2, which is 0.5; the tolerance allows for the
    // clock moving in whole frames.
    EXPECT_NEAR(label.EffectColor().a, 0.5f, 0.02f);
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(label.EffectColor().a, 0.2f);
    world.Advance(1);
    EXPECT_EQ(finishes, 1);
}

TEST(LabelTweenWithoutLabelTest, AlphaAndColourTweensReadNeutralValuesAndDoNothing) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Bare");
    auto& alpha = TweenLabelEffectAlpha::Begin(object, 0.5f, 0);
    auto& color = TweenLabelEffectColor::Begin(object, 0.5f, Color::White());
    EXPECT_EQ(alpha.Value(), 1);
    ExpectColor(color.Value(), Color::Black());
    // Longer than the half second both tweens take: without a label they still run to their end
    // and switch off.
    world.Advance(1);
    EXPECT_FALSE(alpha.Enabled());
    EXPECT_FALSE(color.Enabled());
    // The lookup is made once: a label added later is not picked up.
    Label& late = object.AddComponent<Label>();
    alpha.Sample(1, true);
    // The target alpha was 0, so the default 1 shows that Sample did not touch the new label.
    EXPECT_EQ(late.EffectColor().a, 1);
}

// ---- effect colour -----------------------------------------------------------------------------

TEST_F(LabelTweenTest, EffectColourMixesClampedAndLeavesTheBottomColour) {
    label.SetEffectColor(Color::Black());
    label.SetEffectColorBottom({0, 1, 0, 1});
    auto& tween = TweenLabelEffectColor::Begin(object, 1, {1, 0.5f, 0, 0});
    struct Case {
        float eased;
        Color expected;
    };
    tween.animationCurve = [](float v) { return v * 2 - 0.5f; };  // under 0, then past 1
    for (const Case& c : {Case{-0.5f, {0, 0, 0, 1}}, Case{0.5f, {0.5f, 0.25f, 0, 0.5f}},
                          Case{1.5f, {1, 0.5f, 0, 0}}}) {
        SCOPED_TRACE(c.eased);
        // Inverts the curve above so that it returns c.eased: -0.5 needs 0, 0.5 needs 0.5 and 1.5
        // needs 1. The colour is mixed with the eased value held between 0 and 1, so the outer
        // cases give the two end colours.
        tween.Sample((c.eased + 0.5f) / 2, false);
        ExpectColor(tween.GetColor(), c.expected);
    }
    // Unlike the alpha tween, this one leaves the second effect colour alone.
    ExpectColor(label.EffectColorBottom(), {0, 1, 0, 1});
}

TEST_F(LabelTweenTest, EffectColourOfZeroTimeAppliesAtOnce) {
    TweenLabelEffectColor::Begin(object, 0, {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(label.EffectColor(), {0.2f, 0.4f, 0.6f, 1});
}

// ---- spacing -----------------------------------------------------------------------------------

TEST_F(LabelTweenTest, SpacingRunsOnlyTheAxesThatChangeAndOvershootsWithTheEasing) {
    label.SetSpacing(2, 5);
    // Begin compares the target with the present spacing per axis: 2 to 10 sets tweenX, 5 to 5
    // leaves tweenY off.
    auto& tween = TweenLabelSpacing::Begin(label, 1, {10, 5});
    EXPECT_TRUE(tween.tweenX);
    EXPECT_FALSE(tween.tweenY);
    tween.method = Easing::BubblingIn;
    // Spacing is not held at the end value: factor 0.25 gives 2 + 8 x 0.625 = 7, 0.75 gives 11,
    // and 1 comes back to 10.
    struct Case {
        float factor;
        float x;
    };
    // Bubbling-in reaches 1.125 at 0.75: the spacing passes 10 before it settles.
    for (const Case& c :
         {Case{0, 2}, Case{0.25f, 2 + 8 * 0.625f}, Case{0.75f, 2 + 8 * 1.125f}, Case{1, 10}}) {
        SCOPED_TRACE(c.factor);
        tween.Sample(c.factor, false);
        EXPECT_NEAR(label.SpacingX(), c.x, 1e-4f);
        EXPECT_EQ(label.SpacingY(), 5);
    }
}

TEST_F(LabelTweenTest, SpacingFlagsStaySetFromAnEarlierRun) {
    label.SetSpacing(0, 0);
    TweenLabelSpacing::Begin(label, 0, {0, 8});
    // The first run took no time and left the spacing at {0, 8}, so just X differs now. Both calls
    // use the same component on the label's object, which is why tweenY is still set.
    auto& tween = TweenLabelSpacing::Begin(label, 0, {4, 8});
    EXPECT_TRUE(tween.tweenX);
    EXPECT_TRUE(tween.tweenY);  // from the first run, though Y did not change this time
    EXPECT_EQ(label.SpacingX(), 4);
    EXPECT_EQ(label.SpacingY(), 8);

    // The same spacing again changes nothing and sets no flag.
    SceneObject& other = world.GetScene().CreateRoot("Other");
    Label& still = other.AddComponent<Label>();
    still.SetSpacing(3, 1);
    auto& idle = TweenLabelSpacing::Begin(still, 0.5f, {3, 1});
    EXPECT_FALSE(idle.tweenX);
    EXPECT_FALSE(idle.tweenY);
    world.Advance(1);
    EXPECT_EQ(still.SpacingX(), 3);
    EXPECT_EQ(still.SpacingY(), 1);
}

// ---- counting text -----------------------------------------------------------------------------

TEST_F(LabelTweenTest, CountingTextShowsTheCountAsNumberOrTime) {
    struct Case {
        const char* name;
        int from;
        int to;
        bool seconds;
        std::string format;
        float factor;
        std::string text;
    };
    // Counts are cut, not rounded: 3.5 becomes 3 and -3.5 becomes -3. In time mode 125 is 2
    // minutes and 5 seconds, padded to 2:05, and 1/600 of the way from 600 to 0 is 599, shown as
    // 9:59.
    const Case cases[] = {
        {"plain quarter", 0, 100, false, "", 0.25f, "25"},
        {"cut toward zero", 0, 7, false, "", 0.5f, "3"},
        {"negative cut toward zero", 0, -7, false, "", 0.5f, "-3"},
        {"formatted", 0, 42, false, "{0} pts", 1, "42 pts"},
        {"time at the end", 0, 600, true, "", 1, "10:00"},
        {"time just below ten minutes", 600, 0, true, "", 1.0f / 600, "9:59"},
        {"time with padded seconds", 0, 125, true, "", 1, "2:05"},
        {"time under a minute", 0, 59, true, "", 1, "0:59"},
        {"time formatted", 0, 90, true, "Left {0}", 1, "Left 1:30"},
    };
    // One tween serves the whole table, so a round sets from, to, seconds and format anew; nothing
    // may carry over from the row before.
    auto& tween = object.AddComponent<TweenLabelText>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tween.from = c.from;
        tween.to = c.to;
        tween.seconds = c.seconds;
        tween.format = c.format;
        tween.Sample(c.factor, false);
        EXPECT_EQ(label.Text(), c.text);
    }
}

TEST_F(LabelTweenTest, CountingTextEasesOutAndCountsOnFromWhereItStopped) {
    auto& tween = TweenLabelText::Begin(object, 1, 100);
    EXPECT_EQ(tween.method, Easing::EaseOut);
    world.Advance(0.5);
    // Ease-out is ahead of the clock: sin(pi/4) of the way at half time.
    EXPECT_NEAR(tween.currentValue, 70, 2);
    world.Advance(0.6);
    EXPECT_EQ(label.Text(), "100");

    // Replaces the text to prove that the next run starts from the tween's own count. The tween
    // reference still names the same component after the second Begin.
    label.SetText("something else");
    TweenLabelText::Begin(object, 0, 150);
    EXPECT_EQ(tween.from, 100);  // the count, not the label's text
    EXPECT_EQ(label.Text(), "150");
}

TEST_F(LabelTweenTest, CountingTextWithABrokenFormatShowsTheNumberAndWarns) {
    auto& tween = object.AddComponent<TweenLabelText>();
    tween.format = "{0";
    tween.to = 5;
    // The opened brace is never closed, so the format cannot be applied; the bare number is shown
    // and the log names the format.
    tween.Sample(1, true);
    EXPECT_EQ(label.Text(), "5");
    EXPECT_TRUE(world.Log().Has("TweenLabelText cannot use the format {0"));
}

TEST(LabelTweenWithoutLabelTest, SpacingAndTextWarnOnceAndDoNothing) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Bare");
    auto& text = TweenLabelText::Begin(object, 0.2f, 10);
    // Spans many frames and the tween's whole run, so a warning per frame would push the count
    // above one.
    world.Advance(0.5);
    EXPECT_EQ(text.Text(), "");
    EXPECT_EQ(world.Log().Count("TweenLabelText needs a label to work with"), 1);
}

// ---- progress callback -------------------------------------------------------------------------

TEST(TweenDelegateTest, HandsEveryEasedFactorToTheCallbackAndFlagsTheEnd) {
    HeadlessWorld world;
    SceneObject& object = world.GetScene().CreateRoot("Progress");
    std::vector<float> factors;
    int finishedReports = 0;
    auto& tween = TweenDelegate::Begin(object, 0.5f, [&](float f, bool finished) {
        factors.push_back(f);
        finishedReports += finished ? 1 : 0;
    });
    EXPECT_EQ(tween.from, 0);
    EXPECT_EQ(tween.to, 1);
    EXPECT_TRUE(factors.empty());  // nothing is applied before the first frame
    world.Advance(1);
    // Must come before back(), which is undefined on an empty vector.
    ASSERT_FALSE(factors.empty());
    EXPECT_EQ(factors.back(), 1);
    EXPECT_EQ(finishedReports, 1);
    for (std::size_t i = 1; i < factors.size(); ++i) {
        EXPECT_GE(factors[i], factors[i - 1]);
    }

    tween.actionDelegate = nullptr;
    tween.Sample(0.5f, false);  // without a callback: nothing, and no crash
}

// ---- random start ------------------------------------------------------------------------------

TEST(UITweenerRandomStartTest, GivesTheTweenBesideItADelayWithinItsRange) {
    HeadlessWorld world;
    RandomUtils::SeedRandom(7);
    for (const float range : {0.0f, 2.0f}) {
        SCOPED_TRACE(range);
        // Built outside the scene, so the range and delay can be set before the components wake.
        // Moving the unique_ptr hands over ownership and leaves the object in place, so the tween
        // reference stays valid.
        auto object = std::make_unique<SceneObject>("Star");
        auto& tween = object->AddComponent<toolkit::TweenAlpha>();
        // Outside both ranges, so a delay left alone would fail the upper bound. With range 0 the
        // two bounds meet and the delay must be exactly 0.
        tween.delay = 5;
        object->AddComponent<UITweenerRandomStart>().random = range;
        world.GetScene().AddRoot(std::move(object));  // wakes here
        EXPECT_GE(tween.delay, 0);
        EXPECT_LE(tween.delay, range);
    }
    // Alone on its object it has nothing to do.
    SceneObject& lonely = world.GetScene().CreateRoot("Lonely");
    lonely.AddComponent<UITweenerRandomStart>();
}
