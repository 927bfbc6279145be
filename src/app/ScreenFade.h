// ScreenFade: the short motion with which a screen comes into view. The screen fades in (its
// panel's alpha from 0 to 1) and a pop-up also grows from slightly small to its full size.
// Only what is drawn moves: the screen takes taps from its first frame, and the screen left
// behind is simply hidden, so the motion never holds a finger up.
#pragma once

#include "engine/core/SceneObject.h"

class ScreenFade {
public:
    // Seconds the motion takes: short enough not to feel like waiting.
    static constexpr float kDuration = 0.2f;
    // The size a pop-up starts at, as a part of its full size.
    static constexpr float kPopUpStartScale = 0.9f;

    // Fades `screen` in from nothing. A screen without a panel of its own gets one, so that its
    // alpha covers everything on it.
    static void In(engine::SceneObject& screen);
    // Fades `popUp` in and grows it to its full size.
    static void PopIn(engine::SceneObject& popUp);
};
