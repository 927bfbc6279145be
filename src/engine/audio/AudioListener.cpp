/*
 * Holds the global volume and passes changes to a mixer that already exists; AudioOutput gives the
 * value to mixers made later.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/ResetRegistry.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"

namespace engine {
namespace {

const StaticReset kReset(ResetLayer::Engine, "AudioListener", [] { AudioListener::SetVolume(1); });

}  // namespace

float AudioListener::volume_ = 1;

void AudioListener::SetVolume(float volume) {
    // NaN is turned into silence first, because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    // GetMixer would bring up the silent device just to set a volume.
    if (AudioOutput::HasMixer()) {
        AudioOutput::GetMixer()->SetListenerGain(volume_);
    }
}

}  // namespace engine
