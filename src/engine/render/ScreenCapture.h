// ScreenCapture: saving what the screen shows to a PNG file.
//
// The backend that draws installs itself; without one, a capture is logged and fails.
#pragma once

#include <filesystem>

namespace engine {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Saves the last drawn frame, `scale` times larger each way (1 or more); false (logged)
    // when it cannot.
    virtual bool SaveFrame(const std::filesystem::path& file, int scale) = 0;

    static void Install(ScreenCapture* capture);  // not owned; nullptr removes it
    static bool Save(const std::filesystem::path& file, int scale = 1);
};

}  // namespace engine
