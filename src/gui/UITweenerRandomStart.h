// UITweenerRandomStart: staggers tweens that a screen starts all at once (twinkling stars,
// bobbing icons): when its object wakes, the tween beside it gets a delay drawn evenly from
// 0 to `random` seconds.
#pragma once

#include "engine/core/Component.h"

class UITweenerRandomStart : public engine::Component {
public:
    float random = 2;

    void Awake() override;
};
