/*
 * Turns each child's index into a line and a place along it, then moves the child to the centre of
 * that cell.
 */
#include "toolkit/Grid.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace toolkit {

void Grid::Arrange(const std::vector<engine::SceneObject*>& children) {
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
    // Rounds up, so a part-filled line counts: 7 children at 4 per line give 2 lines.
    const int lines = (count + perLine - 1) / perLine;
    const bool byRows = arrangement == Arrangement::Horizontal;
    const int columns = byRows ? perLine : lines;
    const int rows = byRows ? lines : perLine;

    const engine::Vector2 fraction = Widget::PivotFraction(pivot);
    // A fraction of 0.5 with 2 columns of 200 starts the block at -200, centring the first column
    // on -100.
    const float left = -fraction.x * columns * cellWidth;
    const float top = (1 - fraction.y) * rows * cellHeight;
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine;
        const int line = i / perLine;
        const int column = byRows ? along : line;
        const int row = byRows ? line : along;
        engine::Transform& transform = children[i]->GetTransform();
        const float z = transform.LocalPosition().z;
        transform.SetLocalPosition(
            {left + (column + 0.5f) * cellWidth, top - (row + 0.5f) * cellHeight, z});
    }
}

}  // namespace toolkit
