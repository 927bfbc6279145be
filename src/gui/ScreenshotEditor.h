// ScreenshotEditor: an authoring aid that saves one screenshot, named after its object, at the
// next frame after `start` is set.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Component.h"

class ScreenshotEditor : public engine::Component {
public:
    bool start = false;
    int scale = 1;

    std::filesystem::path CaptureScreenshot();
    std::string GenerateFilenameForScreenshot() const;

    void Update() override;
};
