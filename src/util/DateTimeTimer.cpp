/*
 * Counts down by comparing a stored end moment with the system clock. Nothing ticks: each query
 * works from endTime, so a change to the device's clock changes the time left.
 */
#include "util/DateTimeTimer.h"

#include <algorithm>

#include "util/Timer.h"

namespace {

using Seconds = std::chrono::duration<double>;

}  // namespace

DateTimeTimer::Moment DateTimeTimer::Now() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

DateTimeTimer::Moment DateTimeTimer::After(float seconds) {
    return Now() + std::chrono::duration_cast<std::chrono::microseconds>(Seconds(seconds));
}

// With duration 0, GetCompletePercent reports 1 from the start.
DateTimeTimer::DateTimeTimer() : endTime(Now()) {}

DateTimeTimer::DateTimeTimer(float duration_) : duration(duration_), endTime(After(duration_)) {}

// A 100 second timer at 0.25 ends 75 seconds from now and so reports 0.25 complete at once.
DateTimeTimer::DateTimeTimer(float duration_, float initialPercent)
    : duration(duration_), endTime(After((1 - initialPercent) * duration_)) {}

DateTimeTimer DateTimeTimer::Resume(float duration, Moment end) {
    DateTimeTimer timer;
    timer.duration = duration;
    timer.endTime = end;
    return timer;
}

bool DateTimeTimer::IsEnded() const {
    return Now() > endTime;
}

float DateTimeTimer::GetCompletePercent() const {
    // Also keeps the division below from dividing by zero.
    if (duration <= 0) {
        return 1;
    }
    const double left = Seconds(endTime - Now()).count();
    return static_cast<float>(std::clamp(1.0 - left / duration, 0.0, 1.0));
}

float DateTimeTimer::Left() const {
    return static_cast<float>(std::max(0.0, Seconds(endTime - Now()).count()));
}

std::string DateTimeTimer::LeftString() const {
    return TimerLeftString(Left());
}

// Moves the end but not the duration: 10 seconds added to a 40 second timer at half way leaves 30,
// so progress falls from 0.5 to 0.25.
void DateTimeTimer::Shift(float timeAdd) {
    endTime += std::chrono::duration_cast<std::chrono::microseconds>(Seconds(timeAdd));
}

// Drops the microseconds, so a timer resumed from this value can end up to a millisecond earlier.
std::int64_t DateTimeTimer::EndUnixMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(endTime.time_since_epoch())
        .count();
}
