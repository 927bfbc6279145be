#include "toolkit/WidgetBounds.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "toolkit/Widget.h"

namespace toolkit {

WidgetBounds WidgetBounds::Of(const engine::SceneObject& object, const engine::Transform& space) {
    WidgetBounds bounds;
    const engine::Matrix4 toSpace = space.LocalToWorld().InverseAffine();
    // Inactive subtrees are skipped by the search itself.
    for (const Widget* widget : object.GetComponentsInChildren<Widget>()) {
        if (!widget->Enabled()) {
            continue;
        }
        const engine::Matrix4 toLocal = toSpace * widget->GetTransform().LocalToWorld();
        for (const engine::Vector2& corner : widget->LocalCorners()) {
            const engine::Vector3 p = toLocal.MultiplyPoint({corner.x, corner.y, 0});
            bounds.Encapsulate({p.x, p.y});
        }
    }
    return bounds;
}

void WidgetBounds::Encapsulate(engine::Vector2 point) {
    if (empty_) {
        empty_ = false;
        xMin_ = xMax_ = point.x;
        yMin_ = yMax_ = point.y;
        return;
    }
    xMin_ = std::min(xMin_, point.x);
    xMax_ = std::max(xMax_, point.x);
    yMin_ = std::min(yMin_, point.y);
    yMax_ = std::max(yMax_, point.y);
}

WidgetBounds WidgetBounds::Moved(engine::Vector2 offset) const {
    WidgetBounds moved = *this;
    if (!empty_) {
        moved.xMin_ += offset.x;
        moved.xMax_ += offset.x;
        moved.yMin_ += offset.y;
        moved.yMax_ += offset.y;
    }
    return moved;
}

}  // namespace toolkit
