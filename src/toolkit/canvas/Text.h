// Text: a graphic that writes text in its box with the interface's fonts, wrapped to the box's
// width and placed in it by the alignment across and centred up and down. Text that is too
// tall for the box is drawn smaller until it fits.
#pragma once

#include <cstdint>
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
    // What the last layout was made from: canvases are drawn every frame, and a text is laid
    // out again only when one of these changed (the font's generation included, since glyphs
    // move when its atlas grows).
    struct LayoutKey {
        const Font* font = nullptr;
        std::uint64_t generation = 0;
        std::string text;
        float width = -1, height = -1, pixelScale = 0;
        int fontSize = 0;
        TextAlignment alignment = TextAlignment::Center;
        engine::Color color;
        bool operator==(const LayoutKey&) const = default;
    };

    std::shared_ptr<Font> UsedFont() const;

    LayoutKey laidOutFor_;
    TextLayoutResult laidOut_;
};

}  // namespace toolkit::canvas
