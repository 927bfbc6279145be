// UiExtTools: what the lists do to their grids before they fill them again.
#pragma once

namespace toolkit {
class Grid;
}

class UiExtTools {
public:
    UiExtTools() = delete;

    // Takes every entry off the grid (each goes at the end of the frame, so an entry's own
    // click handler may empty its list) and lays the grid out again, empty. Nothing without
    // a grid.
    static void ClearGrid(toolkit::Grid* uiGrid);
};
