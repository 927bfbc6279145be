#include "toolkit/canvas/Picture.h"

namespace toolkit::canvas {

void Picture::Fill(const Rect& rect, std::vector<Quad>& quads) {
    if (picture_ && picture_->Width() > 0 && picture_->Height() > 0) {
        Graphic::Fill(rect, quads);
    }
}

}  // namespace toolkit::canvas
