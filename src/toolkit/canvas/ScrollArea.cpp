#include "toolkit/canvas/ScrollArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace toolkit::canvas {

void ScrollArea::OnDrag(engine::Vector2 delta) {
    if (!content) {
        return;
    }
    if (horizontal) {
        content->position.x += delta.x;
    }
    if (vertical) {
        content->position.y += delta.y;
    }
    Clamp();
}

void ScrollArea::Clamp() {
    const Box* area = GetComponent<Box>();
    if (!content || !area) {
        return;
    }
    const Rect view = area->CanvasRect();
    const Rect inner = content->CanvasRect();
    if (horizontal) {
        // Rows start at the left: the left edge stays between the area's left edge and where
        // the right edges meet.
        const float slack = std::max(0.0f, inner.width - view.width);
        const float left = std::clamp(inner.x, view.x - slack, view.x);
        content->position.x += left - inner.x;
    }
    if (vertical) {
        // Lists start at the top.
        const float slack = std::max(0.0f, inner.height - view.height);
        const float viewTop = view.y + view.height;
        const float innerTop = inner.y + inner.height;
        const float top = std::clamp(innerTop, viewTop, viewTop + slack);
        content->position.y += top - innerTop;
    }
}

}  // namespace toolkit::canvas
