/*
 * Saves a screenshot when its start flag is set, taking the time text, the folder and the search
 * for a free name from Screenshot.
 */
#include "gui/ScreenshotEditor.h"

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ScreenCapture.h"
#include "gui/Screenshot.h"

std::string ScreenshotEditor::GenerateFilenameForScreenshot() const {
    const engine::SceneObject& object = Owner();
    // The first child's name wins over the object's own: a child called Shop gives
    // Screenshot_Shop_ and the time.
    const std::string& name = object.ChildCount() > 0 ? object.Child(0).Name() : object.Name();
    return "Screenshot_" + name + "_" + Screenshot::TimeText() + ".png";
}

std::filesystem::path ScreenshotEditor::CaptureScreenshot() {
    const std::string name = GenerateFilenameForScreenshot();
    engine::Log::Info("!Capturing screenshot: " + name);
    const std::filesystem::path file = Screenshot::UniqueFile(Screenshot::folder, name);
    return engine::ScreenCapture::Save(file, scale) ? file : std::filesystem::path{};
}

void ScreenshotEditor::Update() {
    if (start) {
        CaptureScreenshot();
        // Cleared whether or not the save worked, so one request makes one attempt.
        start = false;
    }
}
