#include "gui/ScreenResolution.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Root.h"

namespace {

// The interface's reference width (the catalogue's WIDTH_SIZE), which gui may not include.
constexpr float kReferenceWidth = 640;

}  // namespace

int ScreenResolution::FixedHeight(int width, int height) {
    if (width <= 0) {
        return 0;
    }
    return static_cast<int>(kReferenceWidth / static_cast<float>(width) *
                            static_cast<float>(height));
}

void ScreenResolution::Start() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    toolkit::Root* root = GetComponent<toolkit::Root>();
    const int height = FixedHeight(facts.screenWidth, facts.screenHeight);
    if (root && height > 0) {
        // Width and height in the screen's own proportion, so the width is what the root fits.
        root->SetManualSize(kReferenceWidth, static_cast<float>(height));
    }
}
