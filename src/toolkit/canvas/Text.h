// Text: a graphic that writes text in its box with the interface's fonts, wrapped to the box's
// width and placed in it by the alignment across and centred up and down. Text that is too
// tall for the box is drawn smaller until it fits.
#pragma once

#include <memory>
#include <string>

#include "toolkit/TextLayout.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit {
class Font;
}

namespace toolkit::canvas {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none: the interface font
    int fontSize = 32;           // canvas units
    TextAlignment alignment = TextAlignment::Center;

    std::shared_ptr<const engine::Image> DrawnImage() const override;
    void Fill(const Rect& rect, std::vector<Quad>& quads) override;

private:
    std::shared_ptr<Font> UsedFont() const;
};

}  // namespace toolkit::canvas
