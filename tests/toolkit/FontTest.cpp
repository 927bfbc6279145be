// The glyph atlas under text of every size and script, as a hostile table brings.
#include "toolkit/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "support/HeadlessWorld.h"

// However many glyphs are asked for, the atlas stays within its largest size: when full it
// starts over in the same image, so a label out of sight that still holds the atlas keeps no
// second one alive, and every glyph it hands out lies inside the atlas.
TEST(FontTest, TheAtlasNeverGrowsPastItsLargestSize) {
    testing_support::HeadlessWorld world;
    const auto font = toolkit::Font::Default();
    ASSERT_NE(font, nullptr);
    constexpr int kLargest = toolkit::Font::kLargestAtlasSize;
    std::shared_ptr<const engine::Image> held;  // as a hidden label's last layout holds it
    int startedOver = 0;
    for (int size = 60; size <= 400; size += 20) {
        for (const char32_t c : std::u32string_view(U"AbcWMgyQ@&ŽžЖжЩщЯя")) {
            const std::uint64_t generation = font->Generation();
            const bool full = font->Atlas()->Height() == kLargest;
            const toolkit::Font::Glyph& glyph = font->GetGlyph(c, size);
            ASSERT_TRUE(glyph.present) << "size " << size;
            EXPECT_LE(glyph.u1, 1.0f);
            EXPECT_LE(glyph.v1, 1.0f);
            const engine::Image& atlas = *font->Atlas();
            ASSERT_LE(atlas.Width(), kLargest);
            ASSERT_LE(atlas.Height(), kLargest);
            if (full) {
                EXPECT_EQ(font->Atlas(), held) << "the atlas at its largest is never replaced";
                startedOver += font->Generation() != generation;
            } else if (atlas.Height() == kLargest) {
                held = font->Atlas();
            }
        }
    }
    EXPECT_EQ(held.use_count(), 2) << "the font and this test hold it, no one else";
    EXPECT_GE(startedOver, 1) << "the glyphs asked for fill more than one atlas";
}
