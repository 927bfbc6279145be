// Grid: places its children in equal cells, row by row or column by column.
//
// Every child sits at the centre of its cell (give entries a centred widget and they fill
// their cells). With Arrangement::Horizontal the cells fill a row from left to right and
// start a new row below after `maxPerLine` cells; with Vertical they fill a column from top
// to bottom and start a new column to the right. A `maxPerLine` of 0 puts everything on one
// line. `pivot` is the point of the whole block of cells that sits on the grid's own
// position: TopLeft grows the block right and down from there, Center centres it.
//
// When and which children are placed: see ChildArranger.
#pragma once

#include "toolkit/ChildArranger.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Grid : public ChildArranger {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    Pivot pivot = Pivot::TopLeft;

protected:
    void Arrange(const std::vector<engine::SceneObject*>& children) override;
};

}  // namespace toolkit
