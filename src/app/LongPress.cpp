/*
 * Times a press: OnPress notes its start, and Update compares the clock with it every frame until
 * the press ends.
 */
#include "app/LongPress.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "toolkit/UiCamera.h"

void LongPress::OnPress(bool pressed) {
    held_ = pressed;
    pressedAt_ = engine::Time::RealTime();
}

void LongPress::Update() {
    if (!held_) {
        return;
    }
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    if (camera && camera->IsDragging()) {
        held_ = false;
        return;
    }
    if (engine::Time::RealTime() - pressedAt_ >= seconds) {
        // Cleared before the callback, so that the next frame does not run it again.
        held_ = false;
        if (onLongPress) {
            onLongPress();
        }
    }
}

void LongPress::OnDeactivated() {
    held_ = false;
}
