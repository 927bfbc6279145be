// SafeAreaFrame: an invisible widget over the screen's safe area, the part that no notch,
// camera cut-out or rounded corner hides. The screens anchor their edge controls (headers,
// footers, the player) to it rather than to the whole screen, so that they stay in sight and
// in reach. It follows the platform's safe area every frame, before layout.
#pragma once

#include "toolkit/Widget.h"

namespace scene {

class SafeAreaFrame : public toolkit::Widget {
public:
    // The name of its object, right under the UI root.
    static constexpr const char* kObjectName = "SafeArea";

    // Covers the safe area now; false without a UI root above it.
    bool Fit();

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace scene
