/*
 * Empties a grid through its own Clear; a null grid is skipped.
 */
#include "util/UiExtTools.h"

#include "toolkit/Grid.h"

void UiExtTools::ClearGrid(toolkit::Grid* uiGrid) {
    if (uiGrid) {
        uiGrid->Clear();
    }
}
