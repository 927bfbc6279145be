// UiScene: a headless world with one UI root and its camera, as the widget tests build it, and
// taps in the root's own units (the test screen is 720 x 1280, one pixel a unit, origin at its
// centre, y up).
#pragma once

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"

namespace testing_support {

struct UiScene {
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    toolkit::UiCamera& camera =
        (ui.AddComponent<toolkit::Root>(), ui.AddComponent<toolkit::UiCamera>());

    // Screen pixels of a point in the root's space.
    static engine::Vector2 Screen(float x, float y) { return {360 + x, 640 - y}; }

    // Presses, waits a frame, releases, waits a frame.
    void Tap(float x, float y) {
        camera.PointerDown(Screen(x, y));
        world.Step();
        camera.PointerUp(Screen(x, y));
        world.Step();
    }
};

}  // namespace testing_support
