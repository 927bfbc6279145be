/*
 * Draws the picture over the whole box or, with keepShape, centred at the largest size that fits.
 */
#include "toolkit/canvas/Picture.h"

#include <algorithm>

namespace toolkit::canvas {

void Picture::Fill(const Rect& rect, std::vector<Quad>& quads) {
    if (!picture_ || picture_->Width() <= 0 || picture_->Height() <= 0) {
        return;
    }
    if (!keepShape || rect.width <= 0 || rect.height <= 0) {
        Graphic::Fill(rect, quads);
        return;
    }
    const float shape = static_cast<float>(picture_->Width()) / picture_->Height();
    // A 200x100 picture in a 100x100 box has shape 2: width min(100, 200) = 100, height 50, with
    // 25 units left above and below.
    const float width = std::min(rect.width, rect.height * shape);
    const float height = width / shape;
    Graphic::Fill(
        {rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2, width, height},
        quads);
}

}  // namespace toolkit::canvas
