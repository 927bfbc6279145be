// ScrollArea: a box that shows part of a larger content box and scrolls it by dragging.
//
// What lies under the area is drawn and tapped only inside the area's own rectangle. A drag
// that starts anywhere in the area (on a button in the content too) moves the content, which
// stops at its ends so that it always covers the area where it is large enough to.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Box.h"

namespace toolkit::canvas {

class ScrollArea : public engine::Component, public DragTarget {
public:
    engine::Ref<Box> content;
    bool horizontal = false;
    bool vertical = true;

    // `delta` in the interface's units; moves the content by it, within its ends.
    void OnDrag(engine::Vector2 delta) override;
    // Keeps the content within its ends (after it was resized, say).
    void Clamp();
};

}  // namespace toolkit::canvas
