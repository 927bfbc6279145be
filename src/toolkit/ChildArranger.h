// ChildArranger: what the grid and the table share: which children they place, in what order,
// and when.
//
// A layout places its children when it first starts, whenever Reposition() is called, and at
// the layout stage of a frame in which `repositionNow` was set (so a builder that adds many
// entries asks once and pays once). After every placement `onReposition` runs; the menus use
// it to put their scroll view back at the start of the fresh list.
//
// Children are taken in tree order, then sorted when `sorting` asks for it. With
// `hideInactive` (the default) inactive children are left out and take no room; without it
// they keep their place as gaps.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class SceneObject;
}

namespace toolkit {

class ChildArranger : public engine::Component {
public:
    enum class Sorting { None, ByName, Custom };

    bool hideInactive = true;
    Sorting sorting = Sorting::None;
    // For Sorting::Custom: whether `a` goes before `b`. Ties keep tree order.
    std::function<bool(const engine::SceneObject& a, const engine::SceneObject& b)> customSort;
    // Set to have the children placed at this frame's layout stage; cleared when done.
    bool repositionNow = false;
    // Runs after every placement, the children already in their new places.
    std::function<void()> onReposition;

    // Places the children now.
    void Reposition();
    // Takes every child off this object and destroys it (at the end of the frame, so that a
    // child's own click handler may empty its list), then places what is left: nothing, until
    // new children are added.
    void Clear();
    // The children that get a place, in the order they are placed. For use within the frame.
    std::vector<engine::SceneObject*> GetChildList() const;

    void Start() override;
    void OnActivated() override;
    void OnDeactivated() override;

protected:
    // Places `children` (in layout order) by setting their local positions.
    virtual void Arrange(const std::vector<engine::SceneObject*>& children) = 0;

private:
    engine::ScopedConnection layoutStage_;
};

}  // namespace toolkit
