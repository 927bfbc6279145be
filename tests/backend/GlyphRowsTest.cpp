// Small text painted headless keeps every pixel row of its glyphs, at any screen scale and
// under scaled parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"

namespace {

// White glyphs on black: a painted pixel's red is the glyph's coverage there.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<int> values;  // row by row, 0..255
    int At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// The coverage trimmed to its inked box, so that a glyph's bitmap and its shot compare.
Coverage Trimmed(int width, int height, const std::function<int(int, int)>& value) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (value(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Coverage out;
    if (right < 0) {
        return out;
    }
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            out.values.push_back(value(x, y));
        }
    }
    return out;
}

Coverage GlyphBitmap(toolkit::Font& font, char32_t character, int pixelSize) {
    const toolkit::Font::Glyph& glyph = font.GetGlyph(character, pixelSize);
    const engine::Image& atlas = *font.Atlas();
    const int x0 = static_cast<int>(std::lround(glyph.u0 * atlas.Width()));
    const int y0 = static_cast<int>(std::lround(glyph.v0 * atlas.Height()));
    return Trimmed(glyph.width, glyph.height, [&](int x, int y) {
        return static_cast<int>(
            atlas.Pixels()[(static_cast<std::size_t>(y0 + y) * atlas.Width() + x0 + x) * 4 + 3]);
    });
}

Coverage Shot(const sdl::OffscreenScreen& screen, int width, int height) {
    return Trimmed(width, height, [&](int x, int y) {
        return static_cast<int>(std::lround(screen.PixelAt(x, y).r * 255));
    });
}

// Pixels whose coverage differs from the bitmap's by more than blending rounds.
int Misses(const Coverage& shot, const Coverage& bitmap) {
    if (shot.width != bitmap.width || shot.height != bitmap.height) {
        return -1;
    }
    int misses = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            misses += std::abs(shot.At(x, y) - bitmap.At(x, y)) > 2;
        }
    }
    return misses;
}

struct Case {
    int screenWidth;
    int screenHeight;
    float pixelScale;  // the root's
    int fontSize;
    float parentScale;
    int pixelSize;  // the size the glyphs appear at
};

}  // namespace

// One glyph at a time on an empty screen: the shot is the glyph's bitmap at the size it appears,
// texel for pixel, the foot of "E" and the loop of "g" included.
TEST(GlyphRowsTest, EveryRowOfAGlyphIsPainted) {
    const Case cases[] = {
        {480, 800, 0.625f, 24, 1, 15},        // a phone's small header
        {720, 1280, 1, 20, 1, 20},            // texel to pixel
        {1280, 720, 0.5625f, 24, 0.75f, 10},  // a wide gallery card
        {720, 1280, 1, 32, 0.5f, 16},         // a half-size parent
    };
    for (const Case& c : cases) {
        for (const char32_t character : {U'E', U'g'}) {
            testing_support::HeadlessWorld world;
            world.Facts().screenWidth = c.screenWidth;
            world.Facts().screenHeight = c.screenHeight;
            auto screen = sdl::OffscreenScreen::Create(c.screenWidth, c.screenHeight);
            ASSERT_NE(screen, nullptr);
            screen->SetBackground(engine::Color::Black());
            auto& ui = world.GetScene().CreateRoot("UI");
            ui.AddComponent<toolkit::Root>().SetManualSize(c.screenWidth / c.pixelScale,
                                                           c.screenHeight / c.pixelScale);
            auto& card = ui.CreateChild("Card");
            card.GetTransform().SetLocalScale({c.parentScale, c.parentScale, 1});
            card.GetTransform().SetLocalPosition({13.3f, 7.7f, 0});
            auto& label = card.CreateChild("Caption").AddComponent<toolkit::Label>();
            label.SetFontSize(c.fontSize);
            label.SetText(character == U'E' ? "E" : "g");
            world.Step();
            world.Step();  // the parent's scale has held a frame: rasterized at its size
            screen->Paint();

            const auto font = toolkit::Font::Default();
            ASSERT_NE(font, nullptr);
            const Coverage bitmap = GlyphBitmap(*font, character, c.pixelSize);
            const Coverage shot = Shot(*screen, c.screenWidth, c.screenHeight);
            EXPECT_EQ(shot.height, bitmap.height);
            EXPECT_EQ(Misses(shot, bitmap), 0)
                << (character == U'E' ? "E" : "g") << " at " << c.fontSize << " on "
                << c.screenWidth << "x" << c.screenHeight << " under a scale of " << c.parentScale;
        }
    }
}

// While a parent's scale tweens, the label draws the glyphs it has; once the scale holds it
// lays out once, at the new size.
TEST(GlyphRowsTest, AScaleTweenLaysOutOnceItHolds) {
    testing_support::HeadlessWorld world;
    auto& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto& card = ui.CreateChild("Card");
    auto& label = card.CreateChild("Caption").AddComponent<toolkit::Label>();
    label.SetText("E");
    world.Step();
    const std::uint64_t before = label.GeometryVersion();
    for (int tenths = 9; tenths > 5; --tenths) {
        const float scale = tenths / 10.0f;
        card.GetTransform().SetLocalScale({scale, scale, 1});
        world.Step();
        EXPECT_EQ(label.GeometryVersion(), before) << "laid out mid-tween at " << scale;
    }
    card.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    world.Step();
    world.Step();
    world.Step();
    EXPECT_EQ(label.GeometryVersion(), before + 1);
    const toolkit::GeometryQuad& quad = label.Glyphs().front().quad;
    const auto font = toolkit::Font::Default();
    EXPECT_FLOAT_EQ((quad.position[1].y - quad.position[0].y) * 0.5f,
                    static_cast<float>(font->GetGlyph(U'E', 16).height))
        << "32 units at half size on the design screen: 16 pixels tall";
}
