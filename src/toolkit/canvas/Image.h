// Image: a graphic that shows one sprite of an atlas stretched over its box, or, without a
// sprite, its colour.
#pragma once

#include <memory>
#include <string>

#include "toolkit/Atlas.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit::canvas {

class Image : public Graphic {
public:
    std::shared_ptr<Atlas> atlas;
    std::string spriteName;

    std::shared_ptr<const engine::Image> DrawnImage() const override;
    void Fill(const Rect& rect, std::vector<Quad>& quads) override;

private:
    const SpriteFrame* Frame() const;
};

}  // namespace toolkit::canvas
