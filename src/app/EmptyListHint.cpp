/*
 * Shows the hint while no child of the grid is active, so inactive children count as absent;
 * SetActive() runs only on a change.
 */
#include "app/EmptyListHint.h"

#include "engine/core/SceneObject.h"

void EmptyListHint::PostUpdate() {
    if (!grid || !hint) {
        return;
    }
    bool empty = true;
    for (std::size_t i = 0; i < grid->Owner().ChildCount() && empty; ++i) {
        empty = !grid->Owner().Child(i).ActiveSelf();
    }
    if (hint->ActiveSelf() != empty) {
        hint->SetActive(empty);
    }
}
