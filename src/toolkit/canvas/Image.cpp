/*
 * Turns a named sprite into one quad with its atlas coordinates. Only an empty name falls back to
 * plain colour; a name that can't be resolved, for want of an atlas, its image or the sprite,
 * draws nothing.
 */
#include "toolkit/canvas/Image.h"

namespace toolkit::canvas {

const SpriteFrame* Image::Frame() const {
    if (!atlas || spriteName.empty() || !atlas->GetImage()) {
        return nullptr;
    }
    return atlas->Find(spriteName);
}

std::shared_ptr<const engine::Image> Image::DrawnImage() const {
    return Frame() ? atlas->GetImage() : nullptr;
}

void Image::Fill(const Rect& rect, std::vector<Quad>& quads) {
    const SpriteFrame* frame = Frame();
    if (!frame) {
        if (spriteName.empty()) {
            Graphic::Fill(rect, quads);
        }
        return;  // an unknown sprite draws nothing rather than a coloured block
    }
    const float w = static_cast<float>(atlas->GetImage()->Width());
    const float h = static_cast<float>(atlas->GetImage()->Height());
    // Pixels become fractions of the atlas, bottom edge first: in a 256 pixel high atlas, a frame
    // at y 64 with height 32 gets v0 0.375 and v1 0.25.
    quads.push_back({rect, frame->x / w, (frame->y + frame->height) / h,
                     (frame->x + frame->width) / w, frame->y / h, color});
}

}  // namespace toolkit::canvas
