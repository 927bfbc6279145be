// VirtualClock: time that moves only when told to, so headless runs and tests are exact and
// never wait.
#pragma once

#include "engine/time/Clock.h"

namespace headless {

class VirtualClock : public engine::Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) {
        if (seconds > 0) {
            now_ += seconds;
        }
    }

private:
    double now_ = 0;
};

}  // namespace headless
