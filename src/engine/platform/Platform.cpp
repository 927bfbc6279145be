#include "engine/platform/Platform.h"

#include "engine/Log.h"

namespace engine {
namespace {

Platform* installed = nullptr;

}  // namespace

ScreenRect Platform::SafeArea() const {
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

Platform& Platform::Current() {
    static Platform fallback;
    return installed ? *installed : fallback;
}

void Platform::Install(Platform* platform) {
    installed = platform;
}

}  // namespace engine
