/*
 * Checks timers as values computed from a clock and an end moment. The headless world moves the
 * virtual clock by exact amounts, so game-time and real-time timers can be compared at scale 0.
 * The date timer reads the machine's own clock instead, so its checks allow about a second of
 * drift.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"
#include "util/DateTimeTimer.h"
#include "util/Timer.h"

using testing_support::HeadlessWorld;

TEST(TimerTest, CountsDownOnGameTime) {
    HeadlessWorld world;
    world.Advance(1);  // timers need not start at the clock's zero
    Timer timer(10);
    world.Advance(4);
    EXPECT_NEAR(timer.Left(), 6, 1e-4);
    EXPECT_NEAR(timer.GetCompletePercent(), 0.4, 1e-5);
    EXPECT_EQ(timer.LeftString(), "0:06");
    EXPECT_FALSE(timer.IsEnded());

    // Both timers now run side by side: 3 seconds at scale 0 take nothing from the 6 left on game
    // time but bring the real one from 10 to 7.
    RealTimer real(10);
    engine::Time::SetScale(0);
    world.Advance(3);
    EXPECT_NEAR(timer.Left(), 6, 1e-4) << "game time stands still at scale 0";
    EXPECT_NEAR(real.Left(), 7, 1e-4) << "real time does not";
    EXPECT_NEAR(real.Passed(), 3, 1e-4);
    engine::Time::SetScale(1);
    world.Advance(6);
    EXPECT_TRUE(timer.IsEnded());
    EXPECT_EQ(timer.Left(), 0);
    EXPECT_EQ(timer.GetCompletePercent(), 1);
}

TEST(TimerTest, StartsPartlyDoneAndEndsOnTime) {
    HeadlessWorld world;
    // Half of 60 counts as done, so 30 seconds remain: 29.9 is just short of the end and 30.1 just
    // past it.
    Timer half(60, 0.5f);
    EXPECT_NEAR(half.GetCompletePercent(), 0.5, 1e-5);
    world.Advance(29.9);
    EXPECT_FALSE(half.IsEnded());
    world.Advance(0.2);
    EXPECT_TRUE(half.IsEnded());

    EXPECT_TRUE(Timer().IsEnded()) << "a default timer has ended";
    Timer none(0);
    // The end lies far ahead, so the result of 1 can only come from the zero duration.
    none.endTime = 1e6f;
    EXPECT_EQ(none.GetCompletePercent(), 1) << "no duration is always complete";
}

TEST(TimerTest, SpeedupAndShiftMoveTheEnd) {
    HeadlessWorld world;
    RealTimer timer(10);
    world.Advance(2);
    // After 2 of 10 seconds 8 remain; halving gives 4. The end moves to 2 + 4 = 6 and the duration
    // shrinks with it, so the share done is 1 - 4/6, about 0.33.
    timer.Speedup(2);
    EXPECT_NEAR(timer.Left(), 4, 1e-4);
    EXPECT_NEAR(timer.endTime, 6, 1e-4);
    EXPECT_NEAR(timer.duration, 6, 1e-4);
    EXPECT_NEAR(timer.GetCompletePercent(), 1 - 4.0 / 6.0, 1e-5);
    timer.Shift(-3);
    EXPECT_NEAR(timer.Left(), 1, 1e-4);
}

TEST(TimerTest, LeftStringDoesNotWrapAtAnHour) {
    struct Case {
        float left;
        const char* text;
    };
    for (const Case& c : {Case{3725, "62:05"}, Case{59.9f, "0:59"}, Case{60, "1:00"},
                          Case{0, "0:00"}, Case{605, "10:05"}}) {
        EXPECT_EQ(TimerLeftString(c.left), c.text) << c.left;
    }
}

TEST(DateTimeTimerTest, RunsOnTheWallClockAndCanBeResumed) {
    const DateTimeTimer hour(3600);
    EXPECT_NEAR(hour.Left(), 3600, 1.0);
    EXPECT_FALSE(hour.IsEnded());
    EXPECT_TRUE(hour.LeftString() == "60:00" || hour.LeftString() == "59:59") << hour.LeftString();

    // Stored as its end on one start, picked up on a later one: the time in between counts.
    const auto end = DateTimeTimer::Moment(std::chrono::milliseconds(hour.EndUnixMillis()));
    // The second argument is the new end, 15 minutes from now: 900 of 3600 seconds are left, so
    // three quarters are done.
    DateTimeTimer resumed = DateTimeTimer::Resume(3600, end - std::chrono::minutes(45));
    EXPECT_NEAR(resumed.Left(), 900, 1.0);
    EXPECT_NEAR(resumed.GetCompletePercent(), 0.75, 1e-3);
    resumed.Shift(-1000);
    EXPECT_TRUE(resumed.IsEnded());
    EXPECT_EQ(resumed.Left(), 0);

    const DateTimeTimer now;
    EXPECT_EQ(now.GetCompletePercent(), 1);
    EXPECT_EQ(now.Left(), 0);
}
