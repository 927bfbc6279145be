/*
 * The base platform answers from its stored facts and records requests instead of passing them to
 * a system. Current picks between the installed pointer and a built-in fallback.
 */
#include "engine/platform/Platform.h"

#include "engine/Log.h"

namespace engine {
namespace {

Platform* installed = nullptr;

}  // namespace

ScreenRect Platform::SafeArea() const {
    // One side of zero or less is enough to count as unset.
    if (facts_.safeArea.width <= 0 || facts_.safeArea.height <= 0) {
        return {0, 0, static_cast<float>(facts_.screenWidth),
                static_cast<float>(facts_.screenHeight)};
    }
    return facts_.safeArea;
}

void Platform::OpenUrl(const std::string& url) {
    openedUrls_.push_back(url);
    Log::Info("Platform: no browser here, not opening " + url);
}

void Platform::SetResolution(int width, int height, bool fullScreen) {
    facts_.screenWidth = width;
    facts_.screenHeight = height;
    facts_.fullScreen = fullScreen;
}

void Platform::SetKeepScreenAwake(bool awake) {
    keepAwake_ = awake;
}

void Platform::DisplayResolution(int& width, int& height) const {
    width = facts_.screenWidth;
    height = facts_.screenHeight;
}

// With 720x1280 and safe area {0, 0, 720, 1200}, the 80 pixels at the top move left: the area
// becomes {80, 0, 1200, 720} on 1280x720. A second call restores the first values.
void Platform::Rotate() {
    const int width = facts_.screenWidth;
    const int height = facts_.screenHeight;
    // A square screen counts as portrait here, so it turns to LandscapeLeft.
    const bool toLandscape = height >= width;
    if (facts_.safeArea.width > 0 && facts_.safeArea.height > 0) {
        const ScreenRect old = facts_.safeArea;
        if (toLandscape) {
            // A quarter turn to the left: the top edge (and its notch) goes to the left.
            const float top = static_cast<float>(height) - (old.y + old.height);
            facts_.safeArea = {top, old.x, old.height, old.width};
        } else {
            // And back: the left edge goes to the top again.
            const float right = static_cast<float>(width) - (old.x + old.width);
            facts_.safeArea = {old.y, right, old.height, old.width};
        }
    }
    facts_.screenWidth = height;
    facts_.screenHeight = width;
    facts_.orientation =
        toLandscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

Platform& Platform::Current() {
    // The fallback lives as long as the program, so its changed facts and recorded addresses are
    // still there when it becomes current again.
    static Platform fallback;
    return installed ? *installed : fallback;
}

void Platform::Install(Platform* platform) {
    installed = platform;
}

}  // namespace engine
