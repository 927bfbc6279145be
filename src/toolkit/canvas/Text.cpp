/*
 * Lays text out in the box and turns each glyph into a quad. The layout is cached under a key of
 * everything it depends on, so an unchanged text only has its quads copied out with the box's
 * current position.
 */
#include "toolkit/canvas/Text.h"

#include "engine/core/SceneObject.h"
#include "toolkit/Font.h"
#include "toolkit/canvas/Canvas.h"

namespace toolkit::canvas {

std::shared_ptr<Font> Text::UsedFont() const {
    return font ? font : Font::Default();
}

std::shared_ptr<const engine::Image> Text::DrawnImage() const {
    const std::shared_ptr<Font> used = UsedFont();
    return used ? used->Atlas() : nullptr;
}

void Text::Fill(const Rect& rect, std::vector<Quad>& quads) {
    const std::shared_ptr<Font> used = UsedFont();
    if (!used || text.empty() || rect.width <= 0) {
        return;
    }
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    // Part of the key, so a change of screen size or canvas scale lays the text out again.
    const float pixelScale = canvas ? canvas->ScaleFactor() : 1.0f;
    LayoutKey key{used.get(), used->Generation(), text,      rect.width, rect.height,
                  pixelScale, fontSize,           alignment, color};
    if (!(key == laidOutFor_)) {
        TextStyle style;
        style.pixelScale = pixelScale;
        style.alignment = alignment;
        style.maxWidth = rect.width;
        style.color = color;
        // Shrinks by an eighth, rounding down, until the height fits: 32, 28, 24, 21 and so on. If
        // even size 1 is too tall, that layout is kept.
        for (int size = fontSize; size >= 1; size = size * 7 / 8) {
            style.fontSize = size;
            laidOut_ = LayOutText(*used, text, style);
            if (laidOut_.height <= rect.height || size * 7 / 8 == size) {
                break;
            }
        }
        // Laying out may add glyphs and so move the font to a new generation.
        key.generation = used->Generation();
        laidOutFor_ = std::move(key);
    }
    const TextLayoutResult& result = laidOut_;
    // The layout puts the block's top-left corner at (0, 0) with lines going down.
    const float top = rect.y + rect.height / 2 + result.height / 2;
    // Corner 0 serves as the bottom left and corner 2 as the top right, matching Quad's
    // coordinates.
    for (const PrintedGlyph& glyph : result.glyphs) {
        const GeometryQuad& q = glyph.quad;
        quads.push_back({{rect.x + q.position[0].x, top + q.position[0].y,
                          q.position[2].x - q.position[0].x, q.position[2].y - q.position[0].y},
                         q.uv[0].x,
                         q.uv[0].y,
                         q.uv[2].x,
                         q.uv[2].y,
                         q.color[0] * color});
    }
}

}  // namespace toolkit::canvas
