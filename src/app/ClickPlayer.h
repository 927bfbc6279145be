// ClickPlayer: a click sound and an analytics event for a tap on its object.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class ClickPlayer : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;

    void OnClick() override;
};
