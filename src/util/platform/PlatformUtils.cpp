/*
 * Reads and changes platform state through engine::Platform::Current(), engine::Time and
 * engine::Input, and keeps none itself, so each call sees the engine's present values.
 * ToggleFullscreen goes through SetFullscreen, and BackButtonWasPressed through GetKeyDown, so
 * they share the checks made there.
 */
#include "util/platform/PlatformUtils.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string_view>

#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "util/numbers/NumberUtils.h"

namespace {

constexpr std::string_view kContext = "Utils";  // the log context of every Utils domain

}  // namespace

void PlatformUtils::Copy(const std::string& originalFileName, const std::string& currentFileName,
                         bool overwrite) {
    try {
        // Without overwrite, copy_file throws when the target exists, so that case ends in the log
        // like any other failure.
        const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                       : std::filesystem::copy_options::none;
        std::filesystem::copy_file(originalFileName, currentFileName, options);
    } catch (const std::exception& e) {
        engine::Log::Error(originalFileName + " -> " + currentFileName, kContext);
        engine::Log::Error(e.what(), kContext);
    }
}

std::string PlatformUtils::GetPlatformSDKLevel() {
    if (engine::Platform::Current().Facts().platform != engine::RuntimePlatform::Android) {
        return {};
    }
    // There is no Java bridge in this build yet, so the release string is unknown.
    const std::string release;
    engine::Log::Info("RELEASE: " + release, kContext);
    return release;
}

std::string PlatformUtils::GetDeviceName() {
    return engine::Platform::Current().Facts().deviceModel;
}

std::string PlatformUtils::GetDeviceType(bool /*includeResolution*/) {
    return GetDeviceName();
}

bool PlatformUtils::IsFullscreen() {
    return engine::Platform::Current().Facts().fullScreen;
}

void PlatformUtils::SetFullscreen(bool isFullscreen) {
    engine::Platform& platform = engine::Platform::Current();
    // Asking for the present mode does nothing, so neither the log line nor a resolution change is
    // repeated.
    if (platform.Facts().fullScreen == isFullscreen) {
        return;
    }
    engine::Log::Info(std::string("Set full screen to: ") + (isFullscreen ? "True" : "False"),
                      kContext);
    if (isFullscreen) {
        // Full screen takes the display's resolution rather than the current window size.
        int width = 0;
        int height = 0;
        platform.DisplayResolution(width, height);
        platform.SetResolution(width, height, true);
    } else {
        // Leaving full screen keeps the current size; the window takes it as it is.
        platform.SetResolution(platform.Facts().screenWidth, platform.Facts().screenHeight, false);
    }
}

void PlatformUtils::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

void PlatformUtils::SetTimeScale(float scale) {
    // A negative scale becomes 0, which IsPaused reports as paused; 250 becomes 100.
    engine::Time::SetScale(std::clamp(scale, 0.0f, 100.0f));
}

bool PlatformUtils::IsPaused() {
    // A tolerance instead of a test for exact zero: a scale of 0.00005 counts as paused.
    return std::abs(engine::Time::Scale()) < NumberUtils::Epsilon;
}

bool PlatformUtils::GetKeyDown(engine::KeyCode keyCode, bool control, bool alt, bool shift) {
    using engine::Input;
    using engine::KeyCode;
    // Each modifier must match its flag both ways, with the left and right keys counting alike.
    // With only control requested, Ctrl+Shift plus the key is refused, so a shortcut does not also
    // fire for a longer combination.
    const bool controlHeld =
        Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (controlHeld != control) {
        return false;
    }
    // AltGr counts as Alt, so a key pressed with it matches only when alt is requested.
    const bool altHeld = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt) ||
                         Input::GetKey(KeyCode::AltGr);
    if (altHeld != alt) {
        return false;
    }
    const bool shiftHeld = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (shiftHeld != shift) {
        return false;
    }
    return Input::GetKeyDown(keyCode);
}

bool PlatformUtils::BackButtonWasPressed() {
    // The default flags apply, so Escape with Control, Alt or Shift held does not count.
    return GetKeyDown(engine::KeyCode::Escape);
}
