/*
 * Computes the screen's width-to-height ratio and connects a layout to the screen-resize
 * notification.
 */
#include "gui/ScreenSizeListener.h"

#include "engine/platform/Platform.h"
#include "gui/UIOptimizedAnchor.h"

float ScreenSizeListener::GetScreenKoef() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    if (facts.screenHeight == 0) {
        return 16.0f / 9.0f;
    }
    return static_cast<float>(facts.screenWidth) / static_cast<float>(facts.screenHeight);
}

void ScreenSizeListener::Awake() {
    // The lambda captures this, so OnDestroyed has to disconnect it.
    resize_ = UIOptimizedAnchor::ScreenResized().Connect([this] { OnResize(); });
    OnResize();
}
