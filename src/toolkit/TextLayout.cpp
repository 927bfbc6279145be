/*
 * Parses markup into coloured characters, fetches a glyph and an advance for each, breaks them
 * into lines and places one quad per visible glyph. The characters, glyphs and advances are
 * parallel arrays, and a line is a range of indexes into them. Glyph metrics come in screen pixels
 * and are divided by the pixel scale, so breaking and alignment work in virtual units. StripMarkup
 * shares the parser, so both agree on what counts as a tag.
 */
#include "toolkit/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"
#include "toolkit/Font.h"

namespace toolkit {
namespace {

struct StyledChar {
    char32_t c;
    engine::Color color;
    int index;
};

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// A colour tag starting at text[at] ("[rrggbb]" or "[rrggbbaa]"); its length, or 0.
std::size_t ColorTag(const std::u32string& text, std::size_t at, engine::Color& color) {
    for (std::size_t digits : {8u, 6u}) {
        // The closing bracket must stand right after the digits, at + 7 for six of them. Finding
        // it there also proves that the digit reads below stay inside the text.
        if (at + digits + 1 >= text.size() || text[at + digits + 1] != U']') {
            continue;
        }
        // The last entry is the alpha, which stays opaque for a tag of six digits.
        int bytes[4] = {0, 0, 0, 255};
        bool good = true;
        for (std::size_t k = 0; k < digits / 2 && good; ++k) {
            const int high = HexDigit(text[at + 1 + 2 * k]);
            const int low = HexDigit(text[at + 2 + 2 * k]);
            // A bad digit yields -1 and spoils this byte, but `color` is written only when all
            // digits were good.
            good = high >= 0 && low >= 0;
            bytes[k] = high * 16 + low;
        }
        if (good) {
            color = engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
            return digits + 2;
        }
    }
    return 0;
}

std::vector<StyledChar> ParseMarkup(std::string_view text, bool markup, engine::Color base) {
    const std::u32string chars = engine::DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(chars.size());
    // The base colour is never popped, so back() is valid even after more closing tags than
    // opening ones; a surplus [-] is just swallowed.
    std::vector<engine::Color> stack{base};
    for (std::size_t i = 0; i < chars.size();) {
        if (markup && chars[i] == U'[') {
            if (i + 2 < chars.size() && chars[i + 1] == U'-' && chars[i + 2] == U']') {
                if (stack.size() > 1) {
                    stack.pop_back();
                }
                i += 3;
                continue;
            }
            engine::Color color;
            if (const std::size_t length = ColorTag(chars, i, color)) {
                // A tag's alpha scales with the base colour's: alpha 0.5 under a base of 0.5 gives
                // 0.25. Nested tags do not multiply with one another.
                color.a *= base.a;
                stack.push_back(color);
                i += length;
                continue;
            }
        }
        // A lone CR also becomes a line feed, so later steps look for one kind of break only.
        const char32_t c = chars[i] == U'\r' ? U'\n' : chars[i];
        if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') {
            ++i;  // CR LF is one break
        }
        out.push_back({c, stack.back(), static_cast<int>(out.size())});
        ++i;
    }
    return out;
}

// A range of characters without its trailing spaces. `spaces` counts those left inside, which
// share the slack of a justified line, and `endsParagraph` exempts a line from that stretching.
struct Line {
    std::size_t begin;
    std::size_t end;  // past the last character shown
    float width;
    int spaces;
    bool endsParagraph;
};

}  // namespace

std::string StripMarkup(std::string_view text) {
    std::u32string plain;
    for (const StyledChar& c : ParseMarkup(text, true, {})) {
        plain.push_back(c.c);
    }
    return engine::EncodeUtf8(plain);
}

TextLayoutResult LayOutText(Font& font, std::string_view text, const TextStyle& style) {
    const float scale = style.pixelScale > 0 ? style.pixelScale : 1.0f;
    // Glyphs are rendered at their size on screen: a font size of 32 at scale 1.5 asks for 48
    // pixels.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
    const std::vector<StyledChar> chars = ParseMarkup(text, style.markup, style.color);

    // A glyph atlas that starts over mid-way makes earlier coordinates stale: lay out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before the first glyph is requested, so that a restart during the loop shows as a
        // difference.
        const std::uint64_t generation = font.Generation();
        std::vector<Font::Glyph> glyphs;
        glyphs.reserve(chars.size());
        std::vector<float> advances;
        advances.reserve(chars.size());
        for (const StyledChar& c : chars) {
            // A line feed gets an empty glyph to keep the three arrays in step.
            glyphs.push_back(c.c == U'\n' ? Font::Glyph{} : font.GetGlyph(c.c, pixelSize));
            advances.push_back(glyphs.back().advance / scale + style.spacingX);
        }
        // The second attempt is accepted whatever happens, so a text too large for the atlas
        // cannot loop forever.
        if (font.Generation() != generation && attempt == 0) {
            continue;
        }

        // Break into lines.
        std::vector<Line> lines;
        std::size_t begin = 0;
        std::size_t lastSpace = std::string::npos;
        float x = 0;
        const auto widthOf = [&](std::size_t from, std::size_t to) {
            float w = 0;
            for (std::size_t k = from; k < to; ++k) {
                w += advances[k];
            }
            return w;
        };
        // Ends the current line before `end` and starts the next at `next`, which lets the caller
        // skip the space or line feed it broke at. It also forgets the last space, which belongs
        // to the finished line.
        const auto close = [&](std::size_t end, std::size_t next, bool paragraph) {
            std::size_t shown = end;
            while (shown > begin && chars[shown - 1].c == U' ') {
                --shown;
            }
            int spaces = 0;
            for (std::size_t k = begin; k < shown; ++k) {
                spaces += chars[k].c == U' ';
            }
            lines.push_back({begin, shown,
                             widthOf(begin, shown) - (shown > begin ? style.spacingX : 0), spaces,
                             paragraph});
            begin = next;
            lastSpace = std::string::npos;
        };
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i].c;
            if (c == U'\n') {
                close(i, i + 1, true);
                x = 0;
                continue;
            }
            // A space never starts a new line, as trailing spaces are trimmed anyway. Requiring i
            // > begin leaves at least one character on each line, even one wider than the limit.
            // With a limit of 50, x at 42, an advance of 12 and a spacing of 2, 52 is too wide and
            // the line breaks.
            if (style.maxWidth > 0 && c != U' ' && i > begin &&
                x + advances[i] - style.spacingX > style.maxWidth) {
                if (lastSpace != std::string::npos && lastSpace >= begin) {
                    const std::size_t next = lastSpace + 1;
                    close(lastSpace, next, false);
                    // The characters after the space move to the new line, so its width starts
                    // with theirs.
                    x = widthOf(next, i);
                } else {
                    close(i, i, false);
                    x = 0;
                }
            }
            if (c == U' ') {
                lastSpace = i;
            }
            x += advances[i];
        }
        // This runs for empty text too, which therefore has one empty line and the height of one
        // line; a final line feed likewise adds an empty line.
        close(chars.size(), chars.size(), true);

        TextLayoutResult result;
        if (style.maxLines > 0 && static_cast<int>(lines.size()) > style.maxLines) {
            // Lines are dropped before the width is taken, so hidden ones do not widen the block.
            lines.resize(static_cast<std::size_t>(style.maxLines));
            result.truncated = true;
        }
        const float lineHeight = font.LineHeight(pixelSize) / scale;
        const float ascender = font.Ascender(pixelSize) / scale;
        for (const Line& line : lines) {
            result.width = std::max(result.width, line.width);
        }
        // With wrapping on, lines align within the full limit, though the reported width is still
        // that of the widest line.
        const float blockWidth = style.maxWidth > 0 ? style.maxWidth : result.width;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            // A single character wider than the limit would make this negative and push the line
            // left of the block.
            const float free = std::max(0.0f, blockWidth - line.width);
            float penX = 0;
            float extraPerSpace = 0;
            switch (style.alignment) {
                case TextAlignment::Left:
                    break;
                case TextAlignment::Center:
                    // Rounding down to a whole pixel: 15 free units at scale 1 start the line at
                    // 7, not 7.5.
                    penX = std::floor(free / 2 * scale) / scale;
                    break;
                case TextAlignment::Right:
                    penX = free;
                    break;
                case TextAlignment::Justified:
                    if (!line.endsParagraph && line.spaces > 0) {
                        // 30 free units over 3 spaces widen each by 10.
                        extraPerSpace = free / static_cast<float>(line.spaces);
                    }
                    break;
            }
            // The first baseline lies one ascender below the top. With an ascender of 30, a line
            // height of 40 and a spacing of 4, the third line's is at -30 - 2 * 44 = -118.
            const float baseline =
                -ascender - static_cast<float>(l) * (lineHeight + style.spacingY);
            std::u32string shown;
            for (std::size_t k = line.begin; k < line.end; ++k) {
                const Font::Glyph& g = glyphs[k];
                shown.push_back(chars[k].c);
                // Characters without a picture, such as spaces, get no quad but still join the
                // line's text and move the pen.
                if (g.present && g.width > 0 && g.height > 0) {
                    // Snap to whole pixels so glyphs stay sharp.
                    const float left = std::round((penX + g.left / scale) * scale) / scale;
                    const float top = std::round((baseline + g.top / scale) * scale) / scale;
                    // Measured from the snapped edge, so the quad keeps the glyph's exact pixel
                    // size.
                    const float right = left + g.width / scale;
                    const float bottom = top - g.height / scale;
                    const engine::Color& color = chars[k].color;
                    // Corners run from bottom left through top left and top right to bottom right;
                    // v1 belongs to the bottom edge.
                    result.glyphs.push_back(
                        {chars[k].c, chars[k].index, static_cast<int>(l),
                         GeometryQuad{{{left, bottom}, {left, top}, {right, top}, {right, bottom}},
                                      {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}},
                                      {color, color, color, color}}});
                }
                // The pen itself is not snapped, so rounding does not add up along the line.
                penX += advances[k];
                if (chars[k].c == U' ') {
                    penX += extraPerSpace;
                }
            }
            result.lines.push_back(engine::EncodeUtf8(shown));
        }
        const std::size_t count = lines.size();
        // Spacing counts only between lines: three lines of 40 with a spacing of 4 are 128 high.
        result.height = count == 0 ? 0
                                   : static_cast<float>(count) * lineHeight +
                                         static_cast<float>(count - 1) * style.spacingY;
        return result;
    }
    return {};
}

}  // namespace toolkit
