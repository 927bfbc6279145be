// LongPress: a finger held on its object's widget for `seconds` runs `onLongPress`, once, while
// the finger is still down, as phones do. Lifting the finger earlier, or dragging it away
// (a scroll), is no long press. A short tap stays the widget's own.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class LongPress : public engine::Component {
public:
    float seconds = 1;
    std::function<void()> onLongPress;

    void OnPress(bool pressed) override;
    void Update() override;
    void OnDeactivated() override;

private:
    bool held_ = false;
    // Real time of the press: a hold lasts as long on the clock while game time stands still.
    double pressedAt_ = 0;
};
