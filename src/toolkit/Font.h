// Font: a typeface from a font file, rasterized on demand into a glyph atlas.
//
// Glyphs are rendered at the pixel size a label needs on the current screen (its size in
// virtual units times the root's pixel scale and its parents' scale), so text stays crisp on
// any display. All sizes share one atlas image; it grows when full and, at its largest
// (kLargestAtlasSize, as tall as it is wide), starts over, wiped at that size (labels notice by
// the atlas generation and lay themselves out again). Text of any variety, a hostile table's
// say, so costs one atlas of 16 MiB at most.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Image.h"

namespace toolkit {

class Font {
public:
    struct Glyph {
        bool present = false;  // false: the font has no shape for it (drawn as nothing)
        float advance = 0;     // pixels to the next pen position
        float left = 0;        // pixels from the pen to the bitmap's left edge
        float top = 0;         // pixels from the baseline up to the bitmap's top edge
        int width = 0;
        int height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v from the top
    };

    // The atlas's side at its largest: room for every glyph the app's own texts need at every
    // screen size, with space to spare.
    static constexpr int kLargestAtlasSize = 2048;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font resource at `path` ("Fonts/Main"), loaded once; nullptr (logged once) when it
    // is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);
    // The interface font, "Fonts/Main".
    static std::shared_ptr<Font> Default();

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    bool HasGlyph(char32_t codepoint) const;
    float Ascender(int pixelSize);
    float LineHeight(int pixelSize);

    const std::shared_ptr<engine::Image>& Atlas() const { return atlas_; }
    // Goes up each time the atlas started over; glyph coordinates from before are stale.
    std::uint64_t Generation() const { return generation_; }
    const std::string& Name() const { return name_; }

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string name);
    void SetPixelSize(int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void StartOver();

    std::unique_ptr<Face> face_;
    std::string name_;
    std::shared_ptr<engine::Image> atlas_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    int currentPixelSize_ = 0;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace toolkit
