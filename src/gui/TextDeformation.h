// TextDeformation: moves the vertices of printed glyph quads to bend, wave, tilt or scatter a
// label's text.
//
// The vertices are four a glyph, in the order the printer emitted the glyphs, in the
// printer's coordinates: x from `left` (0) to `right` (the label's width), y 0 at the top of
// the first line and down to minus `bottom` (the label's height). Every operation moves the
// entries in place and never adds or removes one. The quad-wise ones (Radial, RandomRotate,
// Rotate) take entries 4k to 4k + 3 as glyph k.
//
// Angles are in degrees. The styles that divide by the label's size leave a label of zero
// width or height as it is printed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "gui/DeformationStyle.h"

class TextDeformation {
public:
    using Verts = std::vector<engine::Vector3>;

    TextDeformation() = delete;

    // Runs the operation of `deformationStyle` with `deformationValue`; `top` is not used.
    // None, and a number no style has, leave the vertices alone. `text` is what was printed
    // (RandomRotate takes its glyphs' angles from it).
    static void ApplyTextDeformation(Verts& verts, float top, float bottom, float left, float right,
                                     DeformationStyle deformationStyle, float deformationValue,
                                     std::u16string_view text);

    // The text follows a circular arc opening by `value` degrees; the first glyph keeps its
    // height, a positive value bows the middle upward.
    static void ApplyTextRadialDeformation(Verts& verts, float value, float left, float right);
    // The glyphs slide along a half circle of radius `value`, without turning.
    static void ApplyTextRadialPlainDeformation(Verts& verts, float value, float left, float right);
    // Up over the first half, down over the second: a full wave of height `value` / 2.
    static void ApplyTextWaveDeformation(Verts& verts, float value, float left, float right);
    // A half sine: the middle rises by `value`, the ends stay.
    static void ApplyTextSinDeformation(Verts& verts, float value, float left, float right);
    // A slope: the left end drops by `value` / 2, the right end rises by as much.
    static void ApplyTextVerticalDeformation(Verts& verts, float value, float left, float right);
    // Each vertex jumps by sin(its position in the list) x `value`; the bounds are not used.
    static void ApplyTextSqueezDeformation(Verts& verts, float value, float left, float right);
    // Each glyph turns about its centre by its own angle within +-`value`, the same for the
    // same text every time. Glyphs beyond the text's length count as character 0.
    static void ApplyTextRandomRotateDeformation(Verts& verts, float value, float left, float right,
                                                 std::u16string_view text);
    // The top edge widens by `value` on each side and the bottom edge narrows by as much, as
    // if the top leaned towards the viewer; `value` is held within half the width.
    static void ApplyTextVerticalPerspectiveDeformation(Verts& verts, float value, float bottom,
                                                        float right);
    // The left edge shrinks by `value` at its top and bottom and the right edge grows by as
    // much, as if the right end were nearer; `value` is held within the height.
    static void ApplyTextHorizontalPerspectiveDeformation(Verts& verts, float value, float bottom,
                                                          float right);
    // Each glyph turns counter-clockwise by `value` degrees about its centre.
    static void ApplyTextRotateDeformation(Verts& verts, float value, float left, float right,
                                           std::u16string_view text);
};
