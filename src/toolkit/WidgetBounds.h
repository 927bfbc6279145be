// WidgetBounds: the axis-aligned box around the widgets of a subtree, in some object's space.
//
// Layout needs to know how much room things take: a table sizes its cells by it and a scroll
// view measures its content with it. Only widgets that would show count: those that are
// enabled, on objects that are active themselves and under active parents. This works on
// subtrees that are still being built, outside any scene.
#pragma once

#include "engine/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace toolkit {

class WidgetBounds {
public:
    // The widgets of `object` and everything under it, in `space`'s local units.
    static WidgetBounds Of(const engine::SceneObject& object, const engine::Transform& space);

    bool IsEmpty() const { return empty_; }
    float XMin() const { return xMin_; }
    float YMin() const { return yMin_; }
    float XMax() const { return xMax_; }
    float YMax() const { return yMax_; }
    float Width() const { return empty_ ? 0 : xMax_ - xMin_; }
    float Height() const { return empty_ ? 0 : yMax_ - yMin_; }
    engine::Vector2 Center() const { return {(xMin_ + xMax_) / 2, (yMin_ + yMax_) / 2}; }

    void Encapsulate(engine::Vector2 point);
    // The same box moved by `offset`.
    WidgetBounds Moved(engine::Vector2 offset) const;

private:
    bool empty_ = true;
    float xMin_ = 0;
    float yMin_ = 0;
    float xMax_ = 0;
    float yMax_ = 0;
};

}  // namespace toolkit
