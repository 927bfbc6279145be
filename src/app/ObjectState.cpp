#include "app/ObjectState.h"

void ObjectState::OnPress(bool pressed) {
    isPressed = pressed;
}

void ObjectState::OnDeactivated() {
    // A hidden control can no longer be held; its release would never arrive.
    isPressed = false;
}
