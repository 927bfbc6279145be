// ScreenResolution: fixes the UI root to 640 units across the screen's width, the height
// following the screen's shape. It goes on the object of the UI root.
#pragma once

#include "engine/core/Component.h"

class ScreenResolution : public engine::Component {
public:
    // The root height that shows 640 units across a `width` x `height` screen.
    static int FixedHeight(int width, int height);

    void Start() override;
};
