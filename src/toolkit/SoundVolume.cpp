/*
 * Keeps one volume in the preference store and passes both reads and writes through Held, so
 * callers get a finite value from 0 to 1.
 */
#include "toolkit/SoundVolume.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace toolkit {
namespace {

// Finiteness is tested first because std::clamp would let NaN through.
float Held(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

float SoundVolume::Get() {
    const float stored = engine::PreferenceStore::GetFloat(kKey, 1.0f);
    if (!std::isfinite(stored)) {
        engine::Log::Warning("The stored interface sound volume is not a number; 1 is used",
                             "SoundVolume");
    }
    return Held(stored);
}

void SoundVolume::Set(float volume) {
    engine::PreferenceStore::SetFloat(kKey, Held(volume));
    engine::PreferenceStore::Save();
}

}  // namespace toolkit
