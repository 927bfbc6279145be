/*
 * Turns the platform's safe area from pixels into the UI root's virtual units and makes the
 * widget's size and centre match it.
 */
#include "app/scene/SafeAreaFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Root.h"

namespace scene {

bool SafeAreaFrame::Fit() {
    const toolkit::Root* root = Owner().GetComponentInParent<toolkit::Root>();
    if (!root) {
        return false;
    }
    const engine::Platform& platform = engine::Platform::Current();
    const engine::ScreenRect safe = platform.SafeArea();  // pixels from the bottom-left corner
    const float width = static_cast<float>(platform.Facts().screenWidth);
    const float height = static_cast<float>(platform.Facts().screenHeight);
    const float scale = root->PixelScale();
    // Into the root's virtual units, whose origin (the root's position) is the screen's centre.
    const engine::Vector3 origin = root->GetTransform().Position();
    // With a 2000-pixel height, a 100-pixel notch on top and a scale of 2, the safe centre is 950,
    // so the frame moves (950 - 1000) / 2 = -25 units.
    const engine::Vector3 world{origin.x + (safe.x + safe.width / 2 - width / 2) / scale,
                                origin.y + (safe.y + safe.height / 2 - height / 2) / scale, 0};
    SetSize(safe.width / scale, safe.height / scale);
    engine::Transform& transform = GetTransform();
    const engine::Transform* parent = transform.Parent();
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    // The target is a world point, so it goes through the parent's space first; z stays as it was.
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
    return true;
}

}  // namespace scene
