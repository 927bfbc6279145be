#include "toolkit/Slider.h"

namespace toolkit {

void Slider::OnPress(bool pressed) {
    pressed_ = pressed;
    if (pressed) {
        FollowPointer();
    }
}

void Slider::OnDrag(engine::Vector2 /*delta*/) {
    // The pointer's place, not the sum of deltas: the value stays under the finger even
    // after the finger went past an end and came back.
    FollowPointer();
}

void Slider::OnDeactivated() {
    pressed_ = false;
    ProgressBar::OnDeactivated();
}

void Slider::FollowPointer() {
    if (const UiCamera* camera = UiCamera::Current()) {
        const engine::Vector2 pointer = camera->PointerWorldPosition();
        SetValue(FractionAt({pointer.x, pointer.y, 0}));
    }
}

}  // namespace toolkit
