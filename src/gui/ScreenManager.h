// ScreenManager: watches the screen once a frame and tells the interface when it changed.
//
// A rotation, system bars coming or going, a window resized or full screen left all change
// what the interface has to fill. At the end of every frame the watcher compares the screen
// with what it saw last; on a change it raises its own notification and the screen-resize
// notification that every anchor and listening layout answers, and raises the latter once
// more a frame later, for whatever only settled in between.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/Platform.h"

class ScreenManager : public engine::Component {
public:
    // What the watcher saw last; static, so it outlives the component until the next one.
    static int mWidth;
    static int mHeight;
    static engine::ScreenOrientation mOrientation;
    static bool mIsFullScreen;

    // Raised on every resize.
    engine::Event<> onScreenSizeChanged;

    // The watcher of the running scene, or none.
    static ScreenManager* Current();

    // Resizes when the screen differs from what was seen last (an Unknown orientation reading
    // alone never counts as a change).
    void CheckSize();
    // The fan-out: own notification, the screen-resize notification, and its repeat one
    // frame later.
    void ResizeScreen();

    void Awake() override;
    void OnDestroyed() override;

private:
    engine::Routine ResizeOnceMore();
};
