// Clock: the source of real time that the backend owns.
//
// The frame loop reads Now() once at the start of every frame and derives game time from it.
// A desktop backend answers from a monotonic system clock; the headless backend answers from a
// virtual clock that tests advance, so no test ever sleeps.
#pragma once

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was created; never decreases.
    virtual double Now() const = 0;
};

// Real monotonic time, for desktop runs and tools.
class SystemClock : public Clock {
public:
    SystemClock();
    double Now() const override;

private:
    double origin_;
};

}  // namespace engine
