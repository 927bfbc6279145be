/*
 * Compares the polled state with the one last drawn and moves the knob along x only.
 */
#include "app/SwitchLook.h"

#include "engine/core/SceneObject.h"
#include "toolkit/Sprite.h"

void SwitchLook::Update() {
    if (!isOn || !track || !knob) {
        return;
    }
    const bool on = isOn();
    // An empty optional equals neither true nor false, so the first comparison always leads to a
    // draw.
    if (shown_ == on) {
        return;
    }
    shown_ = on;
    track->SetColor(on ? onColor : offColor);
    engine::Transform& transform = knob->Owner().GetTransform();
    const engine::Vector3 at = transform.LocalPosition();
    transform.SetLocalPosition({on ? travel : -travel, at.y, at.z});
}
