// ObjectState: whether the user holds the object down (the track player seeks while its
// slider is held).
#pragma once

#include "engine/core/Component.h"

class ObjectState : public engine::Component {
public:
    bool isPressed = false;

    void OnPress(bool pressed) override;
    void OnDeactivated() override;
};
