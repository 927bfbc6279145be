// Picture: a graphic that shows a whole picture of its own, such as one downloaded at run
// time, stretched over its box or, keeping its shape, as large as fits in the middle of it.
// Without a picture it draws nothing.
#pragma once

#include <memory>

#include "toolkit/canvas/Graphic.h"

namespace toolkit::canvas {

class Picture : public Graphic {
public:
    bool keepShape = false;

    const std::shared_ptr<const engine::Image>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<const engine::Image> picture) { picture_ = std::move(picture); }

    std::shared_ptr<const engine::Image> DrawnImage() const override { return picture_; }
    void Fill(const Rect& rect, std::vector<Quad>& quads) override;

private:
    std::shared_ptr<const engine::Image> picture_;
};

}  // namespace toolkit::canvas
