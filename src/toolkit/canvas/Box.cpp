/*
 * Computes rectangles for canvas boxes from anchors, pivot, size and offset. CanvasRect climbs to
 * the canvas and then places each box inside its parent's rectangle on the way back down.
 */
#include "toolkit/canvas/Box.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "toolkit/canvas/Canvas.h"

namespace toolkit::canvas {

Rect Rect::Intersect(const Rect& o) const {
    const float left = std::max(x, o.x);
    const float bottom = std::max(y, o.y);
    const float right = std::min(x + width, o.x + o.width);
    const float top = std::min(y + height, o.y + o.height);
    // Rectangles that do not meet give a zero width or height, never a negative one.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

// Both anchors meet in one point, so size is the full size. Anchor (1,0), size 50 by 20 and offset
// (-5,5) in a 200 by 100 parent at the origin give x 145, y 5.
void Box::PinTo(engine::Vector2 anchor, engine::Vector2 boxSize, engine::Vector2 offset) {
    anchorMin = anchorMax = pivot = anchor;
    size = boxSize;
    position = offset;
}

void Box::Fill(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    position = {};
    // Size adds to the anchored span, so an inset of 10 turns 200 by 100 into 180 by 80.
    size = {-2 * inset, -2 * inset};
}

Rect Box::Place(const Rect& parentRect) const {
    Rect parent = parentRect;
    if (followsSafeArea) {
        if (const Canvas* canvas = Owner().GetComponentInParent<Canvas>()) {
            parent = canvas->SafeRect();
        }
    }
    const float ax0 = parent.x + anchorMin.x * parent.width;
    const float ax1 = parent.x + anchorMax.x * parent.width;
    const float ay0 = parent.y + anchorMin.y * parent.height;
    const float ay1 = parent.y + anchorMax.y * parent.height;
    float width = std::max(0.0f, ax1 - ax0 + size.x);
    float height = std::max(0.0f, ay1 - ay0 + size.y);
    // Only ever shrinks, keeping the proportions; the checks avoid dividing by zero.
    if (shrinksToFit && width > 0 && height > 0) {
        const float factor = std::min({1.0f, parent.width / width, parent.height / height});
        width *= factor;
        height *= factor;
    }
    const float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
    return {px - pivot.x * width, py - pivot.y * height, width, height};
}

Rect Box::CanvasRect() const {
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas) {
        return Place({});
    }
    // The canvas's own box ends the recursion.
    if (&canvas->Owner() == &Owner()) {
        return canvas->FullRect();
    }
    const engine::SceneObject* parent = Owner().Parent();
    const Box* parentBox = parent ? parent->GetComponent<Box>() : nullptr;
    return Place(parentBox ? parentBox->CanvasRect() : canvas->FullRect());
}

}  // namespace toolkit::canvas
