// GuiSettings: the interface's animation switches (all off: buttons and pop-ups appear without
// a bounce) and the easing set-up that a pop-up's scale tween takes.
#pragma once

#include "engine/core/Component.h"
#include "toolkit/Tweener.h"

class GuiSettings : public engine::Component {
public:
    static bool UpdateButtonScale() { return false; }
    static bool HasButtonStartBounceAnimation() { return false; }
    static bool HasPopupScaleAnimation() { return false; }
    // The bubbling easings are whole in themselves: a custom curve on top would distort them.
    static void SetEaseMethod(toolkit::Tweener& tweenScale, toolkit::Easing openMethod);
};
