/*
 * Advances shared frame times in BeginFrame, measuring from lastFrameReal_, which SetClock and
 * Reset move to the clock's present reading so earlier time is not counted.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/ResetRegistry.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

const Clock* clock = nullptr;

const StaticReset kReset(ResetLayer::Engine, "Time", [] { Time::Reset(); });

}  // namespace

double Time::gameTime_ = 0;
double Time::deltaTime_ = 0;
double Time::realDeltaTime_ = 0;
double Time::lastFrameReal_ = 0;
double Time::scale_ = 1;
std::int64_t Time::frameCount_ = 0;

double Time::RealTime() {
    return clock ? clock->Now() : lastFrameReal_;
}

void Time::SetScale(double scale) {
    scale_ = std::max(0.0, scale);
}

void Time::BeginFrame(double realNow) {
    realDeltaTime_ = std::max(0.0, realNow - lastFrameReal_);
    // Keeps the highest reading, so after a step back no stretch of time is counted twice.
    lastFrameReal_ = std::max(lastFrameReal_, realNow);
    // The cap applies before the scale: a 2 s stall at scale 2 adds 2/3 s of game time.
    deltaTime_ = std::min(realDeltaTime_, kMaxFrameDelta) * scale_;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

void Time::SetClock(const Clock* source) {
    clock = source;
    lastFrameReal_ = source ? source->Now() : 0;
}

void Time::Reset() {
    gameTime_ = 0;
    deltaTime_ = 0;
    realDeltaTime_ = 0;
    scale_ = 1;
    frameCount_ = 0;
    lastFrameReal_ = clock ? clock->Now() : 0;
}

}  // namespace engine
