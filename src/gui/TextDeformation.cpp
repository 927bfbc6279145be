/*
 * Bends, tilts or shifts the vertices of a laid-out text in place, with one formula for each
 * style. ApplyTextDeformation picks the formula. Radial, RandomRotate and Rotate take the vertices
 * four at a time, as one glyph's quad, and keep the glyph rigid in the plane; the others move each
 * vertex by its own position or index. Nothing is remembered between calls, so a second call on
 * the same vertices deforms them further, and a new value needs freshly laid-out vertices.
 */
#include "gui/TextDeformation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "util/geometry/GeometryUtils.h"

namespace {

// Single-precision constants, so that every label bends the same on every device.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTooSmall = 0.0001f;

bool TooSmall(float value) {
    return std::fabs(value) < kTooSmall;
}

// (d.x, d.y) turned by the angle whose cosine and sine are given, stretched to the length of
// the whole of d: the same as going round from atan2(d.y, d.x) at that length, with the
// angle's sine and cosine taken once a glyph rather than once a vertex.
engine::Vector2 Turn(const engine::Vector3& d, float cosine, float sine) {
    const float flat = std::sqrt(d.x * d.x + d.y * d.y);
    const float length = d.Length();
    // Without an x or y part there is no direction to turn, so the angle counts from 0, as with
    // atan2(0, 0); dividing by flat would fail here.
    if (flat == 0.0f) {
        return {length * cosine, length * sine};
    }
    // For d = (3, 0, 4) flat is 3 and length 5, so an angle of 0 gives (5, 0). With z at 0 the
    // stretch is 1.
    const float stretch = length / flat;
    return {(d.x * cosine - d.y * sine) * stretch, (d.x * sine + d.y * cosine) * stretch};
}

// Turns quad `first` .. `first` + 3 by `radians` counter-clockwise about its centre.
void RotateQuad(TextDeformation::Verts& verts, std::size_t first, float radians) {
    engine::Vector3 centre;
    for (std::size_t i = first; i < first + 4; ++i) {
        centre = centre + verts[i];
    }
    // The centre is complete before any corner moves; all four corners then take its z.
    centre = centre * 0.25f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    for (std::size_t i = first; i < first + 4; ++i) {
        const engine::Vector2 turned = Turn(verts[i] - centre, cosine, sine);
        verts[i] = {centre.x + turned.x, centre.y + turned.y, centre.z};
    }
}

// Rounds down, so negative input also lands in the range from 0 to 1: -0.25 gives 0.75, where
// std::fmod would keep the sign.
float Fraction(float u) {
    return u - std::floor(u);
}

}  // namespace

void TextDeformation::ApplyTextDeformation(Verts& verts, float /*top*/, float bottom, float left,
                                           float right, DeformationStyle deformationStyle,
                                           float deformationValue, std::u16string_view text) {
    // The value means different things by style: degrees for Radial, RandomRotate and Rotate, and
    // a distance in vertex units for the rest. An unknown style leaves the vertices as they are,
    // like None.
    const float v = deformationValue;
    switch (deformationStyle) {
        case DeformationStyle::Radial:
            ApplyTextRadialDeformation(verts, v, left, right);
            break;
        case DeformationStyle::RadialPlain:
            ApplyTextRadialPlainDeformation(verts, v, left, right);
            break;
        case DeformationStyle::Wave:
            ApplyTextWaveDeformation(verts, v, left, right);
            break;
        case DeformationStyle::Sin:
            ApplyTextSinDeformation(verts, v, left, right);
            break;
        case DeformationStyle::Vertical:
            ApplyTextVerticalDeformation(verts, v, left, right);
            break;
        case DeformationStyle::Squeez:
            ApplyTextSqueezDeformation(verts, v, left, right);
            break;
        case DeformationStyle::RandomRotate:
            ApplyTextRandomRotateDeformation(verts, v, left, right, text);
            break;
        case DeformationStyle::PerspectiveHorizontal:
            ApplyTextHorizontalPerspectiveDeformation(verts, v, bottom, right);
            break;
        case DeformationStyle::PerspectiveVertical:
            ApplyTextVerticalPerspectiveDeformation(verts, v, bottom, right);
            break;
        case DeformationStyle::Rotate:
            ApplyTextRotateDeformation(verts, v, left, right, text);
            break;
        case DeformationStyle::None:
        default:
            break;
    }
}

void TextDeformation::ApplyTextRadialDeformation(Verts& verts, float value, float left,
                                                 float right) {
    const float width = right - left;
    if (TooSmall(value) || width == 0.0f) {
        return;
    }
    assert(verts.size() % 4 == 0 && "Radial deformation: the printer emits whole quads");
    // The value is half the angle the arc covers. At 30 degrees and width 200 the radius is 100 /
    // 0.5 = 200, and the angles run from 120 down to 60 degrees, which puts the ends 200 apart. A
    // negative value makes the radius negative and swaps the angles, so the text still runs left
    // to right but sags.
    const float r = value / kDegreesPerRadian;
    const float radius = width / 2 / std::sin(r);
    const float centreX = (left + right) / 2;
    const float startAngle = kHalfPi + r;
    const float endAngle = kHalfPi - r;
    float firstHeight = 0;
    // The bound leaves an incomplete last quad untouched where asserts are compiled out.
    for (std::size_t q = 0; q + 3 < verts.size(); q += 4) {
        const float c = (verts[q].x + verts[q + 1].x + verts[q + 2].x + verts[q + 3].x) / 4;
        // The clamp pins a glyph whose centre falls outside 0 to width to the nearest end of the
        // arc.
        const float t = std::clamp(c / width, 0.0f, 1.0f);
        const float angle = startAngle + (endAngle - startAngle) * t;
        if (q == 0) {
            // Subtracted from every glyph's height, so the first stays on its line and the rest
            // move relative to it. With radius 200 and a first glyph at 120 degrees, one at the
            // top of the arc rises by 200 - 173.2 = 26.8.
            firstHeight = radius * std::sin(angle);
        }
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        const float anchorX = centreX + radius * cosine;
        const float anchorY = radius * sine - firstHeight;
        // Each glyph stands square to the arc: turned by angle - pi/2.
        for (std::size_t i = q; i < q + 4; ++i) {
            // The cosine of angle - pi/2 is the sine of angle, and its sine is minus the cosine,
            // so the values above are reused. Only x is taken from the glyph's centre; y still
            // counts from 0, which keeps its height above or below the line.
            const engine::Vector2 turned =
                Turn({verts[i].x - c, verts[i].y, verts[i].z}, sine, -cosine);
            verts[i] = {anchorX + turned.x, anchorY + turned.y, 0};
        }
    }
}

void TextDeformation::ApplyTextRadialPlainDeformation(Verts& verts, float value, float left,
                                                      float right) {
    if (right == 0.0f) {
        return;
    }
    for (engine::Vector3& p : verts) {
        // Taken before x moves, so both shifts use the same angle. With left 0, right 100 and
        // value 10, x 0 goes to -10, x 100 to 110, and x 50 stays but rises by 10.
        const float a = (p.x - left) / right * kPi;
        p.x -= std::cos(a) * value;
        p.y += std::sin(a) * value;
    }
}

void TextDeformation::ApplyTextWaveDeformation(Verts& verts, float value, float left, float right) {
    if (right == 0.0f) {
        return;
    }
    for (engine::Vector3& p : verts) {
        const float a = (p.x - left) / right * kPi;
        // Sine times cosine peaks at one half, so the text moves by at most half the value. With
        // left 0, right 100 and value 10, x 25 rises by 5, x 50 stays and x 75 drops by 5.
        p.y += std::sin(a) * value * std::cos(a);
    }
}

void TextDeformation::ApplyTextSinDeformation(Verts& verts, float value, float left, float right) {
    if (right == 0.0f) {
        return;
    }
    for (engine::Vector3& p : verts) {
        const float a = (p.x - left) / right * kPi;
        // One arch without any sideways shift: with left at 0 the ends stay put and the middle
        // moves by the full value.
        p.y += std::sin(a) * value;
    }
}

void TextDeformation::ApplyTextVerticalDeformation(Verts& verts, float value, float left,
                                                   float right) {
    const float width = right - left;
    if (width == 0.0f) {
        return;
    }
    for (engine::Vector3& p : verts) {
        // A slant about the middle: value 10 lowers the left edge by 5 and raises the right edge
        // by 5.
        p.y += ((p.x - left) / width - 0.5f) * value;
    }
}

void TextDeformation::ApplyTextSqueezDeformation(Verts& verts, float value, float /*left*/,
                                                 float /*right*/) {
    for (std::size_t i = 0; i < verts.size(); ++i) {
        // The index serves as an angle in radians, so the corners of one glyph move differently:
        // the first four by 0, 0.84, 0.91 and 0.14 times the value. The result depends on the
        // order of the vertices, not on their position.
        verts[i].y += std::sin(static_cast<float>(i)) * value;
    }
}

void TextDeformation::ApplyTextRandomRotateDeformation(Verts& verts, float value, float /*left*/,
                                                       float /*right*/, std::u16string_view text) {
    if (TooSmall(value) || verts.empty()) {
        return;
    }
    assert(verts.size() % 4 == 0 && "RandomRotate deformation: the printer emits whole quads");
    const float r = value / kDegreesPerRadian;
    float s = 0;
    for (std::size_t q = 0, k = 0; q + 3 < verts.size(); q += 4, ++k) {
        // Markup can make more quads than there are characters: those count as code 0.
        const float code = k < text.size() ? static_cast<float>(text[k]) : 0.0f;
        // The angles come from the character codes, so the same text tilts the same way each time
        // it is laid out. Because s carries over, changing one character can also change the tilt
        // of those after it.
        s = Fraction((s + code / 255) * 1.997f);
        // Maps s to the range from -1 to 1, which makes the value the largest tilt either way. A
        // first letter A (code 65) gives s of about 0.509 and a factor of 0.018, so value 30 turns
        // it by about 0.54 degrees.
        RotateQuad(verts, q, r * (2 * s - 1));
    }
}

void TextDeformation::ApplyTextVerticalPerspectiveDeformation(Verts& verts, float value,
                                                              float bottom, float right) {
    // At zero width or height the edge lines run parallel to the rows: nothing to lean.
    if (right == 0.0f || bottom == 0.0f) {
        return;
    }
    // The text is right + 2v wide at y 0 and right - 2v at y -bottom; the limit of half of right
    // stops the narrow end at zero.
    const float v = std::clamp(value, -std::fabs(right) / 2, std::fabs(right) / 2);
    for (engine::Vector3& p : verts) {
        const engine::Vector2 row{p.x, p.y};
        const engine::Vector2 p1 =
            GeometryUtils::GetLineIntersectionPoint({v, -bottom}, {-v, 0}, row, {p.x - right, p.y});
        const engine::Vector2 p2 = GeometryUtils::GetLineIntersectionPoint(
            {right - v, -bottom}, {right + v, 0}, row, {p.x + right, p.y});
        const engine::Vector2 span = p2 - p1;
        const float d = std::sqrt(span.x * span.x + span.y * span.y);
        // Scales the row to the distance d between the slanted edges and keeps it centred. With
        // right 100, bottom 50 and v 10, the row at y 0 runs from -10 to 110 and the row at y -50
        // from 10 to 90.
        p = {p.x / right * d + (right - d) * 0.5f, p.y, 0};
    }
}

void TextDeformation::ApplyTextHorizontalPerspectiveDeformation(Verts& verts, float value,
                                                                float bottom, float right) {
    // At zero width or height the edge lines run parallel to the columns.
    if (right == 0.0f || bottom == 0.0f) {
        return;
    }
    const float v = std::clamp(value, -std::fabs(bottom), std::fabs(bottom));
    for (engine::Vector3& p : verts) {
        const engine::Vector2 column{p.x, p.y};
        // The second point of the column lies bottom away from the first, so a zero bottom would
        // leave no line to intersect.
        const engine::Vector2 p1 = GeometryUtils::GetLineIntersectionPoint(
            {right, v}, {0, -v}, column, {p.x, p.y + bottom});
        const engine::Vector2 p2 = GeometryUtils::GetLineIntersectionPoint(
            {right, -v - bottom}, {0, v - bottom}, column, {p.x, p.y - bottom});
        const engine::Vector2 span = p2 - p1;
        const float d = std::sqrt(span.x * span.x + span.y * span.y);
        // The same scaling for columns, centred on y -bottom / 2. With bottom 50 and v 10, the
        // column at x 0 shrinks to run from -10 to -40, and the one at x right grows to run from
        // 10 to -60.
        p = {p.x, p.y / bottom * d + (bottom - d) * -0.5f, 0};
    }
}

void TextDeformation::ApplyTextRotateDeformation(Verts& verts, float value, float /*left*/,
                                                 float /*right*/, std::u16string_view /*text*/) {
    if (TooSmall(value)) {
        return;
    }
    assert(verts.size() % 4 == 0 && "Rotate deformation: the printer emits whole quads");
    const float r = value / kDegreesPerRadian;
    for (std::size_t q = 0; q + 3 < verts.size(); q += 4) {
        // Each glyph turns about its own centre by the same angle, so the line of text itself
        // stays level.
        RotateQuad(verts, q, r);
    }
}
