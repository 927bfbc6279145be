// Button: makes the graphic on its object tappable and runs its click list on a tap. The
// taps come from the interface's UiCamera, as for every other control. While pressed, the
// graphics of its object are drawn darker by `pressedShade`.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace toolkit::canvas {

class Button : public engine::Component {
public:
    engine::Event<> onClick;
    bool interactable = true;
    float pressedShade = 0.82f;

    // Makes `handler` the only click handler.
    void SetOnClick(std::function<void()> handler);

    void Awake() override;
    void OnClick() override;
    void OnPress(bool pressed) override;

private:
    bool shaded_ = false;
};

}  // namespace toolkit::canvas
