// Panel: a group of widgets drawn together, with its own depth, alpha and clipping.
//
// Every widget belongs to its nearest panel above it. Panels draw in depth order (ties in
// tree order), and the widgets of a panel in their own depth order. A clipping panel shows
// only what falls inside its clip region; moving the clip offset scrolls the view (the scroll
// view moves the panel one way and the offset the other, so the content appears to slide).
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/core/Component.h"

namespace toolkit {

enum class Clipping { None, SoftClip };

// A rectangle by its centre and size, in the panel's local units.
struct ClipRegion {
    float centerX = 0;
    float centerY = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ClipRegion&) const = default;
};

class Panel : public engine::Component {
public:
    int Depth() const { return depth_; }
    void SetDepth(int depth);

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // This panel's alpha times that of every panel above it.
    float FinalAlpha() const;

    Clipping GetClipping() const { return clipping_; }
    void SetClipping(Clipping clipping);
    const ClipRegion& BaseClipRegion() const { return baseClipRegion_; }
    void SetBaseClipRegion(const ClipRegion& region);
    engine::Vector2 ClipOffset() const { return clipOffset_; }
    void SetClipOffset(engine::Vector2 offset);
    // The base region moved by the clip offset.
    ClipRegion FinalClipRegion() const;
    // Corners of the final clip region in world space (bottom-left, top-left, top-right,
    // bottom-right).
    std::array<engine::Vector3, 4> WorldClipCorners() const;

    Panel* ParentPanel() const;

protected:
    // The draw list learns of panels from these.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int depth_ = 0;
    float alpha_ = 1;
    Clipping clipping_ = Clipping::None;
    ClipRegion baseClipRegion_;
    engine::Vector2 clipOffset_;
};

}  // namespace toolkit
