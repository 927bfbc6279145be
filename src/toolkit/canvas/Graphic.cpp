/*
 * Gives the default fill: one quad over the box, showing the whole image upright.
 */
#include "toolkit/canvas/Graphic.h"

namespace toolkit::canvas {

void Graphic::Fill(const Rect& rect, std::vector<Quad>& quads) {
    quads.push_back({rect, 0, 1, 1, 0, color});
}

}  // namespace toolkit::canvas
