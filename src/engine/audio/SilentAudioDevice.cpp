#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr int kBlockFrames = 1024;

}  // namespace

SilentAudioDevice::SilentAudioDevice(const Clock* clock, int rate)
    : clock_(clock), rate_(std::max(rate, 1)), block_(static_cast<std::size_t>(kBlockFrames) * 2) {}

double SilentAudioDevice::Now() const {
    return clock_ ? clock_->Now() : Time::RealTime();
}

bool SilentAudioDevice::Start(Mixer& mixer) {
    mixer_ = &mixer;
    startTime_ = Now();
    rendered_ = 0;
    return true;
}

void SilentAudioDevice::Pump() {
    if (!mixer_) {
        return;
    }
    // Counted from the start rather than frame by frame, so rounding never drifts.
    const auto due = static_cast<std::int64_t>(std::llround((Now() - startTime_) * rate_));
    while (rendered_ < due) {
        int frames = static_cast<int>(std::min<std::int64_t>(due - rendered_, kBlockFrames));
        // On the main thread nothing is late: what is rendered never depends on how fast the
        // decoder ran.
        frames = mixer_->WaitForDecoder(frames);
        mixer_->Render(block_.data(), frames);
        OnRendered(block_.data(), frames);
        rendered_ += frames;
    }
}

}  // namespace engine
