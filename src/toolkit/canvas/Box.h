// Box: the rectangle of one object on a canvas, placed by anchors in its parent's rectangle.
//
// Units are the canvas's reference units, origin at the canvas's bottom-left corner, y up.
// The anchors are fractions of the parent's rectangle (0, 0 bottom left; 1, 1 top right): with
// both anchors at one point the box has `size`; with anchors apart it stretches with the parent
// and `size` is added to the stretch (so -20 leaves 10 units free on each side). `position`
// moves the pivot away from where the anchors put it. A box that follows the safe area takes
// the screen's safe area as its parent's rectangle, so nothing in it sits under a notch; one that
// shrinks to fit never grows past its parent's rectangle.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"

namespace toolkit::canvas {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(engine::Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class Box : public engine::Component {
public:
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100, 100};
    bool followsSafeArea = false;
    // A box larger than its parent shrinks, keeping its shape, until it fits in it.
    bool shrinksToFit = false;

    // Both anchors at `anchor`, the pivot there too: the box keeps its size at that point.
    void PinTo(engine::Vector2 anchor, engine::Vector2 boxSize, engine::Vector2 offset = {});
    // Fills the parent, `inset` units in from each side.
    void Fill(float inset = 0);

    // The rectangle within `parent` (canvas units).
    Rect Place(const Rect& parent) const;
    // The rectangle on its canvas, worked out from the boxes above it.
    Rect CanvasRect() const;
};

}  // namespace toolkit::canvas
