/*
 * Lays children out in a grid in two passes: it first measures every child and derives the column
 * widths and row heights, then walks the rows and moves each child into its cell. The pivot fixes
 * where the block's left and bottom edges lie relative to the table's origin. Only x and y are
 * written; each child keeps its z.
 */
#include "toolkit/Table.h"

#include <algorithm>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "toolkit/WidgetBounds.h"

namespace toolkit {

void Table::Arrange(const std::vector<engine::SceneObject*>& children) {
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    // Fewer children than columns narrow the grid to the children there are. The row count rounds
    // up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
    const int perRow = columns > 0 ? std::min(columns, count) : count;
    const int rows = (count + perRow - 1) / perRow;

    // Each child's widgets relative to the child's own position, in the table's units.
    std::vector<WidgetBounds> cells;
    cells.reserve(children.size());
    for (engine::SceneObject* child : children) {
        const engine::Vector3 at = child->GetTransform().LocalPosition();
        // Taking the child's position out leaves bounds that do not depend on where an earlier
        // arrangement put it.
        WidgetBounds bounds = WidgetBounds::Of(*child, GetTransform()).Moved({-at.x, -at.y});
        if (bounds.IsEmpty()) {
            bounds.Encapsulate({0, 0});  // nothing to show: a point at the child itself
        }
        cells.push_back(bounds);
    }

    std::vector<float> columnWidth(perRow, 0);
    std::vector<float> rowHeight(rows, 0);
    for (int i = 0; i < count; ++i) {
        float& width = columnWidth[i % perRow];
        float& height = rowHeight[i / perRow];
        width = std::max(width, cells[i].Width() + 2 * padding.x);
        height = std::max(height, cells[i].Height() + 2 * padding.y);
    }
    const float totalWidth = std::accumulate(columnWidth.begin(), columnWidth.end(), 0.0f);
    const float totalHeight = std::accumulate(rowHeight.begin(), rowHeight.end(), 0.0f);

    const engine::Vector2 blockPivot = Widget::PivotFraction(pivot);
    const engine::Vector2 align = Widget::PivotFraction(cellAlignment);
    // A total width of 300 and a pivot fraction of 0.5 put the left edge at -150.
    const float left = -blockPivot.x * totalWidth;
    const float bottom = -blockPivot.y * totalHeight;
    const float top = bottom + totalHeight;

    float rowEdge = direction == Direction::Down ? top : bottom;  // the edge rows grow from
    for (int row = 0; row < rows; ++row) {
        // Going down, a cell hangs below the row edge; going up, it stands on it.
        const float cellBottom = direction == Direction::Down ? rowEdge - rowHeight[row] : rowEdge;
        float cellLeft = left;
        for (int column = 0; column < perRow; ++column) {
            const int i = row * perRow + column;
            if (i >= count) {
                break;
            }
            const WidgetBounds& b = cells[i];
            // The room inside the padding, and the point in it that the child's widgets align to.
            const float innerX = cellLeft + padding.x;
            const float innerY = cellBottom + padding.y;
            const float innerWidth = columnWidth[column] - 2 * padding.x;
            const float innerHeight = rowHeight[row] - 2 * padding.y;
            // Subtracting XMin lines up the visible edge instead of the child's origin. With
            // innerX 10, alignment 0 and widgets starting 20 left of the child, x is 30 and the
            // widgets start at 10.
            const float x = innerX + align.x * (innerWidth - b.Width()) - b.XMin();
            const float y = innerY + align.y * (innerHeight - b.Height()) - b.YMin();
            engine::Transform& transform = children[i]->GetTransform();
            transform.SetLocalPosition({x, y, transform.LocalPosition().z});
            cellLeft += columnWidth[column];
        }
        rowEdge += direction == Direction::Down ? -rowHeight[row] : rowHeight[row];
    }
}

}  // namespace toolkit
