// Button: makes the graphic on its object tappable and runs its click list on a tap. The
// taps come from the interface's UiCamera, as for every other control.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace toolkit::canvas {

class Button : public engine::Component {
public:
    engine::Event<> onClick;
    bool interactable = true;

    // Makes `handler` the only click handler.
    void SetOnClick(std::function<void()> handler);

    void Awake() override;
    void OnClick() override;
};

}  // namespace toolkit::canvas
