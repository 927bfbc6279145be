/*
 * Hands capture requests to the one installed backend, held as a plain pointer, so a backend must
 * be uninstalled before it is destroyed.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/Log.h"

namespace engine {
namespace {

ScreenCapture* installed = nullptr;

}  // namespace

void ScreenCapture::Install(ScreenCapture* capture) {
    installed = capture;
}

bool ScreenCapture::Save(const std::filesystem::path& file, int scale) {
    if (!installed) {
        Log::Error("ScreenCapture: nothing draws in this run; cannot save " + file.string());
        return false;
    }
    // Scales below 1 are raised to 1, as SaveFrame expects.
    return installed->SaveFrame(file, scale < 1 ? 1 : scale);
}

}  // namespace engine
