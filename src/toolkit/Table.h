// Table: places its children in rows of `columns` cells, each column as wide as its widest
// child and each row as tall as its tallest, measured from the widgets under each child.
//
// `padding` is the room kept on each side of every child (x left and right, y above and
// below). Rows run downward from the top (Direction::Down) or upward from the bottom.
// `cellAlignment` is where a child's widgets sit within a cell that is larger than they are,
// and `pivot` the point of the whole table that sits on the table's own position. A
// `columns` of 0 puts every child in one row. Children are measured where their widgets are,
// so a child's own pivot does not matter.
//
// When and which children are placed: see ChildArranger.
#pragma once

#include "engine/Math.h"
#include "toolkit/ChildArranger.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Table : public ChildArranger {
public:
    enum class Direction { Down, Up };

    int columns = 0;
    engine::Vector2 padding;
    Direction direction = Direction::Down;
    Pivot pivot = Pivot::TopLeft;
    Pivot cellAlignment = Pivot::TopLeft;

protected:
    void Arrange(const std::vector<engine::SceneObject*>& children) override;
};

}  // namespace toolkit
