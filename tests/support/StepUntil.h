// StepUntil: frames on the virtual clock until a condition holds, for waits on real sockets.
// The bound is in frames, generous enough for a request to reach its own (real-time) limit.
#pragma once

#include <thread>

#include "support/EngineWorld.h"

namespace testing_support {

inline constexpr int kNetworkFrames = 5'000'000;

// True when `done` held within `maxFrames` frames.
template <class Condition>
bool StepUntil(EngineWorld& world, Condition done, int maxFrames = kNetworkFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        world.Step();
        std::this_thread::yield();
    }
    return done();
}

}  // namespace testing_support
