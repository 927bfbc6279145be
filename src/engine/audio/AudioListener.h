// AudioListener: the ears of the scene. Its volume is global: every source multiplies it in
// unless it ignores the listener's volume (the music channel does). The volume holds whether
// or not a listener component exists; the component marks the object the app hears from.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // 0 to 1; 1 at start.
    static float Volume() { return volume_; }
    static void SetVolume(float volume);

private:
    static float volume_;
};

}  // namespace engine
