// ClickPlayer: a click sound and an analytics event ("Click-" and its object's name) for a tap
// on its object. A button whose handler changes the screen runs Play() first, from its own
// handlers, so that the click is heard and reported before the screen goes.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class ClickPlayer : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;

    void Play();
    void OnClick() override;
};
