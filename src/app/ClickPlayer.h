// ClickPlayer: a click sound and an analytics event for a tap on its object.
#pragma once

#include <memory>

#include "engine/AudioClip.h"
#include "engine/Component.h"

class ClickPlayer : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;

    void OnClick() override;
};
