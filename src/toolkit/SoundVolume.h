// SoundVolume: the volume of the interface's own sounds (button clicks), from 0 (silent) to 1.
// It is the user's preference "Sound" in the preference store, 1 while nothing is stored, and
// it is saved at once when set, so a change outlives a killed app.
#pragma once

namespace toolkit {

class SoundVolume {
public:
    static constexpr const char* kKey = "Sound";

    // The stored volume, held between 0 and 1; 1 for a stored value that is not a number.
    static float Get();
    // Stores `volume` (held between 0 and 1) and saves the store.
    static void Set(float volume);
};

}  // namespace toolkit
