// Screenshot: the pop-up that saves the screen. It hides its own visuals, saves the screen
// enlarged `scale` times to a PNG named after the scene, the language, the screen's size and
// the time, and then, with `showAnimation`, slides in while its flash fades.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class TweenAlpha;
class TweenPosition;
}  // namespace toolkit

class Screenshot : public engine::Component {
public:
    engine::Ref<engine::SceneObject> XRoot;
    engine::Ref<engine::SceneObject> Flash;
    int scale = 2;
    bool showAnimation = false;
    engine::Ref<toolkit::TweenPosition> tweenPosition;
    engine::Ref<toolkit::TweenAlpha> tweenAlpha;

    // Where screenshots go (the user's pictures folder, set at start-up); empty: the current
    // folder.
    static std::filesystem::path folder;
    // The local time that names the files; the wall clock unless a test sets it.
    static std::function<std::time_t()> clock;

    void StartScreenshot();
    // Saves the screen; the file actually written (see UniqueFile), empty when nothing drew.
    std::filesystem::path CaptureScreenshot();
    static std::string GenerateFilenameForScreenshot(int width, int height);
    void ShowRoot();
    void HideRoot();
    void ResetTweens();
    void PlaySound() {}

    // "yyyy-MM-dd_HH-mm-ss" of the clock's local time.
    static std::string TimeText();
    // `name` in `in`; when that file exists already (two shots in one second), the name with
    // "_2", "_3", ... before ".png", so no shot replaces another.
    static std::filesystem::path UniqueFile(const std::filesystem::path& in,
                                            const std::string& name);

    void Awake() override;
};
