// Slider: a progress bar that the user sets: a press on the slider puts the value where the
// pointer is, and dragging makes it follow the pointer (clamped to the track's ends).
//
// The slider's own object carries the touch area: a hit-target widget (usually the
// background, made as tall as a finger). Presses that land there reach every component of the
// object, so a component beside the slider can tell that the user holds it (the track player
// seeks while it is held). Leave the thumb's widget out of the hit targets, so that pressing
// on the thumb is a press on the slider too; a thumb that takes taps itself still drags the
// slider, but the press goes to the thumb's object instead.
#pragma once

#include "toolkit/ProgressBar.h"
#include "toolkit/UiCamera.h"

namespace toolkit {

class Slider : public ProgressBar, public DragTarget {
public:
    bool IsPressed() const { return pressed_; }

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDeactivated() override;

private:
    void FollowPointer();

    bool pressed_ = false;
};

}  // namespace toolkit
