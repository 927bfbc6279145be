// Graphic: something a canvas draws in a box: a colour, a sprite, a picture or text.
//
// A graphic fills quads in canvas units for its box's rectangle; the canvas turns them into
// screen pixels. A graphic that takes taps (`takesTaps`) is what a tap on the canvas lands on,
// and it stops the tap from reaching anything under it, on the canvas or behind it.
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "toolkit/canvas/Box.h"

namespace toolkit::canvas {

struct Quad {
    Rect rect;  // canvas units
    // Image coordinates at the bottom-left and top-right corners, v from the top.
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
    engine::Color color;
};

class Graphic : public engine::Component {
public:
    engine::Color color = engine::Color::White();
    bool takesTaps = false;

    // The picture the quads sample; none draws plain colour.
    virtual std::shared_ptr<const engine::Image> DrawnImage() const { return nullptr; }
    // Appends what this graphic shows in `rect`, in its own colour.
    virtual void Fill(const Rect& rect, std::vector<Quad>& quads);
};

}  // namespace toolkit::canvas
