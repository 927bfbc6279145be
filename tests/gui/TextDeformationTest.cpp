// The deformations on hand-made glyph quads, against positions worked out from the geometry of
// each style (a half sine, a slope, an arc, a trapezium).
#include "gui/TextDeformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "util/enums/EnumNames.h"

namespace {

using engine::Vector3;
using Verts = TextDeformation::Verts;

constexpr float kTolerance = 1e-3f;

// A 10 x 10 glyph quad centred on (cx, cy), corners in the printer's order: bottom left, top
// left, top right, bottom right.
Verts Quad(float cx, float cy, float z = 0) {
    return {{cx - 5, cy - 5, z}, {cx - 5, cy + 5, z}, {cx + 5, cy + 5, z}, {cx + 5, cy - 5, z}};
}

Verts Join(std::initializer_list<Verts> quads) {
    Verts all;
    for (const Verts& q : quads) {
        all.insert(all.end(), q.begin(), q.end());
    }
    return all;
}

void ExpectNear(const Verts& actual, const Verts& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << what << ", vertex " << i << " x";
        EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << what << ", vertex " << i << " y";
        EXPECT_NEAR(actual[i].z, expected[i].z, kTolerance) << what << ", vertex " << i << " z";
    }
}

Verts Apply(Verts verts, DeformationStyle style, float value, float width = 100, float height = 50,
            std::u16string_view text = u"") {
    TextDeformation::ApplyTextDeformation(verts, 0, height, 0, width, style, value, text);
    return verts;
}

// Vertices turned by `degrees` about (cx, cy).
Verts Turned(const Verts& verts, float cx, float cy, float degrees) {
    const float r = degrees / 57.29578f;
    Verts out;
    for (const Vector3& p : verts) {
        const float dx = p.x - cx;
        const float dy = p.y - cy;
        out.push_back({cx + dx * std::cos(r) - dy * std::sin(r),
                       cy + dx * std::sin(r) + dy * std::cos(r), p.z});
    }
    return out;
}

struct Case {
    const char* what;
    DeformationStyle style;
    float value;
    Verts input;
    Verts expected;
};

TEST(TextDeformationTest, EachStyleMovesVerticesAsItsShapeSays) {
    // Single points stand for vertices where a style works vertex by vertex; the bounds are
    // 0..100 across and 50 down.
    const Case cases[] = {
        {"Sin raises the middle by the value and leaves both ends",
         DeformationStyle::Sin,
         10,
         {{0, -5, 0}, {50, -5, 0}, {100, -5, 0}, {25, 0, 0}},
         {{0, -5, 0}, {50, 5, 0}, {100, -5, 0}, {25, 7.0711f, 0}}},
        {"RadialPlain slides the ends sideways and the middle up",
         DeformationStyle::RadialPlain,
         10,
         {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {50, -20, 3}},
         {{-10, 0, 0}, {50, 10, 0}, {110, 0, 0}, {50, -10, 3}}},
        {"Wave goes up by half the value at a quarter and down at three quarters",
         DeformationStyle::Wave,
         10,
         {{25, 0, 0}, {50, 0, 0}, {75, -10, 0}, {0, 0, 0}},
         {{25, 5, 0}, {50, 0, 0}, {75, -15, 0}, {0, 0, 0}}},
        {"Vertical drops the left end by half the value and lifts the right end",
         DeformationStyle::Vertical,
         10,
         {{0, 0, 0}, {50, -10, 0}, {100, 0, 0}, {25, 0, 0}},
         {{0, -5, 0}, {50, -10, 0}, {100, 5, 0}, {25, -2.5f, 0}}},
        {"Squeez moves each vertex by the sine of its place in the list",
         DeformationStyle::Squeez,
         10,
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
         {{1, 0, 0}, {2, 8.4147f, 0}, {3, 9.0930f, 0}, {4, 1.4112f, 0}}},
        {"Rotate by 90 turns a glyph a quarter turn counter-clockwise about its centre",
         DeformationStyle::Rotate, 90, Join({Quad(20, -20, 2), Quad(60, -20)}),
         Join({Verts{{25, -25, 2}, {15, -25, 2}, {15, -15, 2}, {25, -15, 2}},
               Verts{{65, -25, 0}, {55, -25, 0}, {55, -15, 0}, {65, -15, 0}}})},
        // The top (y 0) widens to 120 across, the bottom (y -50) narrows to 80.
        {"PerspectiveVertical leans the top towards the viewer",
         DeformationStyle::PerspectiveVertical,
         10,
         {{0, 0, 4}, {100, 0, 0}, {0, -50, 0}, {100, -50, 0}, {50, -25, 0}},
         {{-10, 0, 0}, {110, 0, 0}, {10, -50, 0}, {90, -50, 0}, {50, -25, 0}}},
        // The left edge is 30 high (y -10 to -40), the right edge 70 (y 10 to -60).
        {"PerspectiveHorizontal makes the text grow taller to the right",
         DeformationStyle::PerspectiveHorizontal,
         10,
         {{0, 0, 4}, {0, -50, 0}, {100, 0, 0}, {100, -50, 0}, {50, -25, 0}},
         {{0, -10, 0}, {0, -40, 0}, {100, 10, 0}, {100, -60, 0}, {50, -25, 0}}},
        {"PerspectiveVertical at 0 keeps x and y and flattens z",
         DeformationStyle::PerspectiveVertical,
         0,
         {{30, -20, 7}},
         {{30, -20, 0}}},
        {"PerspectiveVertical above half the width acts as half the width",
         DeformationStyle::PerspectiveVertical,
         80,
         {{0, 0, 0}, {0, -50, 0}},
         {{-50, 0, 0}, {50, -50, 0}}},
        {"None leaves every vertex", DeformationStyle::None, 30, Quad(20, -20, 1),
         Quad(20, -20, 1)},
        {"a number above 10 leaves every vertex", static_cast<DeformationStyle>(11), 30,
         Quad(20, -20, 1), Quad(20, -20, 1)},
        {"Radial below the threshold leaves even z", DeformationStyle::Radial, 0.00005f,
         Quad(20, -20, 1), Quad(20, -20, 1)},
        {"Rotate below the threshold leaves even z", DeformationStyle::Rotate, 0.00005f,
         Quad(20, -20, 1), Quad(20, -20, 1)},
        {"RandomRotate below the threshold leaves even z", DeformationStyle::RandomRotate, 0.00005f,
         Quad(20, -20, 1), Quad(20, -20, 1)},
    };
    for (const Case& c : cases) {
        ExpectNear(Apply(c.input, c.style, c.value, 100, 50, u"ab"), c.expected, c.what);
    }
}

TEST(TextDeformationTest, RadialSetsGlyphsOnAnArcThatBowsUpward) {
    // 90 degrees over a width of 100: a quarter circle each side of the middle, radius 50,
    // centre below the text. Glyphs centred at x 10, 50 and 90 sit at 0.9 pi, pi/2 and 0.1 pi
    // on it; the first keeps its height, so the arc is lifted by 50 sin(0.9 pi) = 15.451.
    const Verts line = Join({Quad(10, -5), Quad(50, -5), Quad(90, -5)});
    const Verts bent = Apply(line, DeformationStyle::Radial, 90);
    const float lift = 50 - 15.451f;
    // The middle glyph stands upright on top of the arc.
    ExpectNear(Verts(bent.begin() + 4, bent.begin() + 8),
               {{45, lift - 10, 0}, {45, lift, 0}, {55, lift, 0}, {55, lift - 10, 0}}, "middle");
    // The end glyphs stay at height 0 and lean outward by 72 degrees, mirror images.
    const float anchorX = 50 - 47.553f;
    ExpectNear(Verts(bent.begin(), bent.begin() + 4),
               Turned({{anchorX - 5, -10, 0},
                       {anchorX - 5, 0, 0},
                       {anchorX + 5, 0, 0},
                       {anchorX + 5, -10, 0}},
                      anchorX, 0, 72),
               "first");
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bent[8 + (3 - i)].x, 100 - bent[i].x, kTolerance) << "mirrored corner " << i;
        EXPECT_NEAR(bent[8 + (3 - i)].y, bent[i].y, kTolerance) << "mirrored corner " << i;
    }
    // A negative angle bends the other way: the middle sinks.
    const Verts down = Apply(line, DeformationStyle::Radial, -90);
    EXPECT_NEAR(down[5].y, -lift, kTolerance);
}

TEST(TextDeformationTest, RandomRotateIsRepeatableAndFollowsTheTextBeforeEachGlyph) {
    const Verts line = Join({Quad(10, -5), Quad(30, -5), Quad(50, -5)});
    const Verts first = Apply(line, DeformationStyle::RandomRotate, 30, 100, 50, u"ABC");
    ExpectNear(Apply(line, DeformationStyle::RandomRotate, 30, 100, 50, u"ABC"), first,
               "the same text again");

    // 'A' is 65: s = frac(65 / 255 x 1.997) = 0.50904, an angle of 30 x (2s - 1) = 0.5424.
    const float s0 = 65 / 255.0f * 1.997f - std::floor(65 / 255.0f * 1.997f);
    ExpectNear(Verts(first.begin(), first.begin() + 4),
               Turned(Quad(10, -5), 10, -5, 30 * (2 * s0 - 1)), "the first glyph's angle");

    const Verts changed = Apply(line, DeformationStyle::RandomRotate, 30, 100, 50, u"ZBC");
    EXPECT_GT(std::fabs(changed[4].x - first[4].x), 0.01f)
        << "the second glyph turns differently when only the first character changed";
}

TEST(TextDeformationTest, RandomRotateTakesCodeZeroForGlyphsBeyondTheText) {
    // Three quads and one character: the later quads must not read past the text.
    const Verts line = Join({Quad(10, -5), Quad(30, -5), Quad(50, -5)});
    const Verts bent = Apply(line, DeformationStyle::RandomRotate, 30, 100, 50, u"A");
    float s = 65 / 255.0f * 1.997f;
    s -= std::floor(s);
    for (int k = 1; k < 3; ++k) {
        s = s * 1.997f - std::floor(s * 1.997f);
        const float cx = 10 + 20.0f * k;
        ExpectNear(Verts(bent.begin() + 4 * k, bent.begin() + 4 * k + 4),
                   Turned(Quad(cx, -5), cx, -5, 30 * (2 * s - 1)),
                   "quad " + std::to_string(k) + " as character 0");
    }
    // No text at all: every quad counts as character 0, the first at s = 0, turned by -30.
    const Verts none = Apply(Quad(10, -5), DeformationStyle::RandomRotate, 30, 100, 50, u"");
    ExpectNear(none, Turned(Quad(10, -5), 10, -5, -30), "empty text");
}

TEST(TextDeformationTest, StylesThatDependOnTheSizeSkipALabelOfSizeZero) {
    const Verts glyph = Quad(0, -5);
    struct Size {
        float width;
        float height;
    };
    for (const auto& [name, style] : EnumNames<DeformationStyle>::Entries()) {
        for (const Size size : {Size{0, 0}, Size{0, 50}, Size{100, 0}}) {
            const std::string what = std::string(name) + " at " + std::to_string(size.width) +
                                     " x " + std::to_string(size.height);
            Verts bent;
            ASSERT_NO_THROW(bent = Apply(glyph, style, 20, size.width, size.height, u"a")) << what;
            for (const Vector3& p : bent) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << what;
            }
            const bool dividesByWidth = style != DeformationStyle::Squeez &&
                                        style != DeformationStyle::Rotate &&
                                        style != DeformationStyle::RandomRotate &&
                                        style != DeformationStyle::PerspectiveHorizontal;
            const bool perspective = style == DeformationStyle::PerspectiveHorizontal ||
                                     style == DeformationStyle::PerspectiveVertical;
            if ((size.width == 0 && dividesByWidth) ||
                (perspective && (size.width == 0 || size.height == 0))) {
                ExpectNear(bent, glyph, what + " is left as printed");
            }
        }
    }
}

}  // namespace
