// Text layout: turns UTF-8 text into positioned glyph quads.
//
// The text may carry colour markup: [rrggbb] or [rrggbbaa] starts a colour, [-] goes back to
// the one before; anything else in brackets is plain text. Lines break at line feeds and, when
// a width is given, at the last space that fits (a word longer than the line breaks where it
// must). Coordinates are virtual units with the block's top-left corner at (0, 0) and y up,
// so lines go downward into negative y.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Font;

enum class TextAlignment { Left, Center, Right, Justified };

struct TextStyle {
    int fontSize = 32;     // virtual units
    float pixelScale = 1;  // screen pixels per virtual unit: glyphs render at size x scale
    float spacingX = 0;    // extra space after each character
    float spacingY = 0;    // extra space between lines
    TextAlignment alignment = TextAlignment::Left;
    bool markup = true;
    float maxWidth = 0;   // 0: no wrapping
    int maxLines = 0;     // 0: as many as the text needs
    engine::Color color;  // the colour outside any markup
};

struct PrintedGlyph {
    char32_t character;
    int index;  // position in the text without its markup, in code points
    int line;
    GeometryQuad quad;
};

struct TextLayoutResult {
    std::vector<PrintedGlyph> glyphs;
    std::vector<std::string> lines;  // each line's text, markup removed
    float width = 0;
    float height = 0;
    bool truncated = false;  // lines were left out to respect maxLines
};

TextLayoutResult LayOutText(Font& font, std::string_view text, const TextStyle& style);
// The text without its colour markup.
std::string StripMarkup(std::string_view text);

}  // namespace toolkit
