// The glyph atlas under text of every size and script, as a hostile table brings.
#include "toolkit/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "support/HeadlessWorld.h"

// However many glyphs are asked for, the atlas stays within its largest size: when full it
// starts over, small again, and every glyph it hands out lies inside the atlas of its moment.
TEST(FontTest, TheAtlasNeverGrowsPastItsLargestSize) {
    testing_support::HeadlessWorld world;
    const auto font = toolkit::Font::Default();
    ASSERT_NE(font, nullptr);
    int widest = 0;
    int tallest = 0;
    int startedOver = 0;
    for (int size = 60; size <= 400; size += 20) {
        for (const char32_t c : std::u32string_view(U"AbcWMgyQ@&ŽžЖжЩщЯя")) {
            const auto* before = font->Atlas().get();
            const toolkit::Font::Glyph& glyph = font->GetGlyph(c, size);
            const auto& atlas = *font->Atlas();
            startedOver += &atlas != before;
            widest = std::max(widest, atlas.Width());
            tallest = std::max(tallest, atlas.Height());
            ASSERT_TRUE(glyph.present) << "size " << size;
            EXPECT_LE(glyph.u1, 1.0f);
            EXPECT_LE(glyph.v1, 1.0f);
        }
    }
    EXPECT_EQ(widest, toolkit::Font::kLargestAtlasSize);
    EXPECT_EQ(tallest, toolkit::Font::kLargestAtlasSize);
    EXPECT_GE(startedOver, 1) << "the glyphs asked for fill more than one atlas";
}
