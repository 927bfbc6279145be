// Countdowns that answer from a clock at the moment of each call; none of them runs by itself.
//
//   Timer          game time (stands still while the time scale is 0): floating texts' lives
//   RealTimer      real time since start-up (ignores the time scale): progress waits
//   DateTimeTimer  the wall clock in UTC (keeps running while the app is closed), in its own file
#pragma once

#include <algorithm>
#include <string>

// "minutes:seconds" of a number of seconds left, cut to whole seconds, the seconds two digits
// and the minutes not wrapped at an hour: 3725 s is 62:05.
std::string TimerLeftString(float left);

struct GameClock {
    static float Now();
};

struct RealClock {
    static float Now();
};

template <class Clock>
class Countdown {
public:
    // Ended from the start: no duration, the end at the clock's zero.
    Countdown() = default;
    explicit Countdown(float duration_) : duration(duration_), endTime(Clock::Now() + duration_) {}
    // Starts as if `initialPercent` (0..1) of the duration had already passed.
    Countdown(float duration_, float initialPercent)
        : duration(duration_), endTime(Clock::Now() + (1 - initialPercent) * duration_) {}

    bool IsEnded() const { return Clock::Now() >= endTime; }
    float GetCompletePercent() const {
        if (duration <= 0) {
            return 1;
        }
        return std::clamp(1 - (endTime - Clock::Now()) / duration, 0.0f, 1.0f);
    }
    float Left() const { return std::max(0.0f, endTime - Clock::Now()); }
    std::string LeftString() const { return TimerLeftString(Left()); }
    // Divides the remaining time by `times` (> 0); the duration shrinks by the time cut off.
    void Speedup(float times) {
        const float newEnd = Clock::Now() + Left() / times;
        duration -= endTime - newEnd;
        endTime = newEnd;
    }

    float duration = 0;
    float endTime = 0;
};

class Timer : public Countdown<GameClock> {
public:
    using Countdown::Countdown;
};

class RealTimer : public Countdown<RealClock> {
public:
    using Countdown::Countdown;

    float Passed() const { return std::max(0.0f, duration - (endTime - RealClock::Now())); }
    // Moves the end by `timeAdd` seconds (negative: sooner).
    void Shift(float timeAdd) { endTime += timeAdd; }
};
