#include "toolkit/WidgetBounds.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "toolkit/Widget.h"

namespace toolkit {

namespace {

// Walks the subtree with each object's world matrix built from its parent's, in the order
// Transform::LocalToWorld multiplies them (so the corners come out the same), rather than
// climbing to the root again for every widget: a long list measured whole stays linear.
// Inactive subtrees take no room: `object` is active, and inactive children are passed over.
void Collect(const engine::SceneObject& object, const engine::Matrix4& world,
             const engine::Matrix4& toSpace, WidgetBounds& bounds) {
    object.ForEachComponent<Widget>([&](const Widget& widget) {
        if (!widget.Enabled()) {
            return;
        }
        const engine::Matrix4 toLocal = toSpace * world;
        for (const engine::Vector2& corner : widget.LocalCorners()) {
            const engine::Vector3 p = toLocal.MultiplyPoint({corner.x, corner.y, 0});
            bounds.Encapsulate({p.x, p.y});
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const engine::SceneObject& child = object.Child(i);
        if (child.ActiveSelf()) {
            Collect(child, world * child.GetTransform().LocalMatrix(), toSpace, bounds);
        }
    }
}

}  // namespace

WidgetBounds WidgetBounds::Of(const engine::SceneObject& object, const engine::Transform& space) {
    WidgetBounds bounds;
    const engine::Matrix4 toSpace = space.LocalToWorld().InverseAffine();
    if (object.ActiveSelf()) {
        Collect(object, object.GetTransform().LocalToWorld(), toSpace, bounds);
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
