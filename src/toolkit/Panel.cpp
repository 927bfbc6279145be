/*
 * Holds a panel's draw settings and tells the draw cache which kind of change took place. Each
 * setter compares first, so setting an equal value notes nothing, and activation or deactivation
 * notes a structure change. The final alpha, clip region and corners are worked out afresh from
 * the current fields on each call.
 */
#include "toolkit/Panel.h"

#include "engine/core/SceneObject.h"
#include "toolkit/DrawCache.h"

namespace toolkit {

void Panel::SetDepth(int depth) {
    if (depth != depth_) {
        depth_ = depth;
        DrawCache::Note(DrawCache::Change::Depth);
    }
}

void Panel::SetAlpha(float alpha) {
    // Clamping comes before the comparison, so 1.5 set on a panel already at 1 counts as no
    // change.
    alpha = engine::Clamp01(alpha);
    if (alpha != alpha_) {
        alpha_ = alpha;
        DrawCache::Note(DrawCache::Change::PanelAlpha);
    }
}

void Panel::SetClipping(Clipping clipping) {
    if (clipping != clipping_) {
        clipping_ = clipping;
        DrawCache::Note(DrawCache::Change::Clip);
    }
}

void Panel::SetBaseClipRegion(const ClipRegion& region) {
    if (!(region == baseClipRegion_)) {
        baseClipRegion_ = region;
        DrawCache::Note(DrawCache::Change::Clip);
    }
}

void Panel::SetClipOffset(engine::Vector2 offset) {
    if (!(offset == clipOffset_)) {
        clipOffset_ = offset;
        DrawCache::Note(DrawCache::Change::Clip);
    }
}

void Panel::OnActivated() {
    DrawCache::Note(DrawCache::Change::Structure);
}

void Panel::OnDeactivated() {
    DrawCache::Note(DrawCache::Change::Structure);
}

// Recurses up the panels: 0.5 inside 0.5 under a topmost 1 gives 0.25.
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
    // The search starts at the owner's parent; from the owner itself it could find this very
    // panel, and FinalAlpha would recurse without end.
    engine::SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponentInParent<Panel>() : nullptr;
}

}  // namespace toolkit
