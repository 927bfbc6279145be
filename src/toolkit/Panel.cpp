#include "toolkit/Panel.h"

#include "engine/core/SceneObject.h"

namespace toolkit {

float Panel::FinalAlpha() const {
    const Panel* parent = ParentPanel();
    return alpha_ * (parent ? parent->FinalAlpha() : 1.0f);
}

ClipRegion Panel::FinalClipRegion() const {
    ClipRegion region = baseClipRegion_;
    region.centerX += clipOffset_.x;
    region.centerY += clipOffset_.y;
    return region;
}

std::array<engine::Vector3, 4> Panel::WorldClipCorners() const {
    const ClipRegion r = FinalClipRegion();
    const float x0 = r.centerX - r.width / 2;
    const float x1 = r.centerX + r.width / 2;
    const float y0 = r.centerY - r.height / 2;
    const float y1 = r.centerY + r.height / 2;
    const engine::Matrix4 toWorld = GetTransform().LocalToWorld();
    return {toWorld.MultiplyPoint({x0, y0, 0}), toWorld.MultiplyPoint({x0, y1, 0}),
            toWorld.MultiplyPoint({x1, y1, 0}), toWorld.MultiplyPoint({x1, y0, 0})};
}

Panel* Panel::ParentPanel() const {
    engine::SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponentInParent<Panel>() : nullptr;
}

}  // namespace toolkit
