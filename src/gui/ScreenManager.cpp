/*
 * Detects changes of the screen's size, orientation or full-screen state and passes them on to the
 * interface. A frame-loop task polls the registered manager, whose CheckSize compares the
 * platform's readings with the static last-seen values and calls ResizeScreen on a difference.
 * Awake registers the manager here and in GuiBase and sends a first resize; OnDestroyed withdraws
 * it.
 */
#include "gui/ScreenManager.h"

#include "engine/ResetRegistry.h"
#include "engine/core/LoopWork.h"
#include "engine/core/Ref.h"
#include "gui/GuiBase.h"
#include "gui/UIOptimizedAnchor.h"

int ScreenManager::mWidth = 0;
int ScreenManager::mHeight = 0;
engine::ScreenOrientation ScreenManager::mOrientation = engine::ScreenOrientation::Unknown;
bool ScreenManager::mIsFullScreen = false;

namespace {

engine::Ref<ScreenManager>& Registered() {
    static engine::Ref<ScreenManager> current;
    return current;
}

// After every component's frame work and before the layout stage, so that what a resize
// moves is laid out and drawn in the frame that saw it.
engine::LoopWork& Watch() {
    static engine::LoopWork work(engine::FrameLoop::Stage::ScreenWatch, "screen watch", [] {
        // Looked up on each run, so the one task serves successive managers and idles when there
        // is none.
        if (ScreenManager* manager = Registered().Get()) {
            manager->CheckSize();
        }
    });
    return work;
}

void ForgetLastSeen() {
    ScreenManager::mWidth = 0;
    ScreenManager::mHeight = 0;
    ScreenManager::mOrientation = engine::ScreenOrientation::Unknown;
    ScreenManager::mIsFullScreen = false;
}

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "ScreenManager", [] {
    Registered() = nullptr;
    Watch().Remove();
    ForgetLastSeen();
});

}  // namespace

ScreenManager* ScreenManager::Current() {
    return Registered().Get();
}

void ScreenManager::Awake() {
    Registered() = this;
    GuiBase::screenManager = this;
    // Zeroed so that the next CheckSize reports a change on a screen of non-zero size, even one an
    // earlier manager had already seen.
    ForgetLastSeen();
    Watch().Ensure();
    ResizeScreen();
}

void ScreenManager::OnDestroyed() {
    // A newer manager may have registered before this one goes; its registration must survive.
    if (Registered().Get() == this) {
        Registered() = nullptr;
    }
    if (GuiBase::screenManager.Get() == this) {
        GuiBase::screenManager = nullptr;
    }
}

void ScreenManager::CheckSize() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    const engine::ScreenOrientation orientation = facts.orientation;
    // If something else changed while the orientation reads Unknown, Unknown is stored, and the
    // next known orientation then counts as a change.
    if (facts.screenWidth == mWidth && facts.screenHeight == mHeight &&
        facts.fullScreen == mIsFullScreen &&
        (orientation == engine::ScreenOrientation::Unknown || orientation == mOrientation)) {
        return;
    }
    // Stored before the fan-out, so a listener that calls CheckSize finds no difference and does
    // not recurse.
    mWidth = facts.screenWidth;
    mHeight = facts.screenHeight;
    mOrientation = orientation;
    mIsFullScreen = facts.fullScreen;
    ResizeScreen();
}

void ScreenManager::ResizeScreen() {
    if (onScreenSizeChanged.HasSubscribers()) {
        onScreenSizeChanged.Raise();
    }
    UIOptimizedAnchor::OnResize();
    // After the listeners: those that need k refresh it themselves first.
    GuiBase::UpdateResizeKoef();
    if (IsActiveAndEnabled()) {
        StartRoutine(ResizeOnceMore());
    }
}

engine::Routine ScreenManager::ResizeOnceMore() {
    co_await engine::NextFrame{};
    UIOptimizedAnchor::OnResize();
}
