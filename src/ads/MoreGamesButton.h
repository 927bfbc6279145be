// MoreGamesButton: opens the more-games pop-up from the interface's button on its own object,
// once the pop-up is ready; before that a tap only logs that it is still loading.
#pragma once

#include "engine/core/Component.h"

class MoreGamesButton : public engine::Component {
public:
    void ButtonEvent_OnClicked();

    void Awake() override;
};
