// DateTimeTimer: a countdown on the wall clock in UTC, so it keeps running while the app is
// closed. Keep its end (EndUnixMillis) to pick it up again on the next start.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class DateTimeTimer {
public:
    using Moment = std::chrono::sys_time<std::chrono::microseconds>;

    // Ended at once: the end is now.
    DateTimeTimer();
    explicit DateTimeTimer(float duration);
    DateTimeTimer(float duration, float initialPercent);
    // A timer that was started earlier and ends at `end`.
    static DateTimeTimer Resume(float duration, Moment end);

    bool IsEnded() const;
    float GetCompletePercent() const;
    float Left() const;
    std::string LeftString() const;
    void Shift(float timeAdd);
    std::int64_t EndUnixMillis() const;

    float duration = 0;
    Moment endTime;

private:
    static Moment Now();
    static Moment After(float seconds);
};
