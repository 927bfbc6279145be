/*
 * Sets a tween's easing method and drops its custom curve for the bubbling ones.
 */
#include "gui/GuiSettings.h"

void GuiSettings::SetEaseMethod(toolkit::Tweener& tweenScale, toolkit::Easing openMethod) {
    tweenScale.method = openMethod;
    if (openMethod == toolkit::Easing::BubblingIn || openMethod == toolkit::Easing::BubblingOut) {
        tweenScale.animationCurve = nullptr;
    }
}
