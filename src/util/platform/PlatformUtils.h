// PlatformUtils: wrappers of the platform's state: files, device facts, full screen, the game
// time scale and keys.
#pragma once

#include <string>

#include "engine/platform/Input.h"

class PlatformUtils {
public:
    PlatformUtils() = delete;

    // Copies a file; failures are logged as two errors (source + " -> " + target, then the
    // reason) and never reach the caller.
    static void Copy(const std::string& originalFileName, const std::string& currentFileName,
                     bool overwrite);
    // The Android release string ("" elsewhere).
    static std::string GetPlatformSDKLevel();
    static std::string GetDeviceName();
    static std::string GetDeviceType(bool includeResolution = false);
    static bool IsFullscreen();
    static void SetFullscreen(bool isFullscreen);
    static void ToggleFullscreen();
    // The game-time factor, clamped to [0, 100].
    static void SetTimeScale(float scale);
    // The game-time factor is within NumberUtils::Epsilon of zero.
    static bool IsPaused();
    // `keyCode` went down this frame with exactly the given modifiers held.
    static bool GetKeyDown(engine::KeyCode keyCode, bool control = false, bool alt = false,
                           bool shift = false);
    static bool BackButtonWasPressed();
};
