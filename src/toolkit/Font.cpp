/*
 * Loads font files through FreeType and turns code points into glyph records backed by one atlas
 * image per font. Load keeps fonts by path; GetGlyph looks a glyph up by pixel size and code
 * point, and on a miss renders it, has Place find room and copies its coverage in. Place grows the
 * atlas while it can; when it finds no room, GetGlyph calls StartOver and tries again. Growing and
 * starting over both raise the generation, after which atlas coordinates handed out earlier no
 * longer hold.
 */
#include "toolkit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"

namespace toolkit {
namespace {

constexpr int kFirstAtlasSize = 512;
constexpr int kPadding = 1;
constexpr int kLargestPixelSize = 512;

struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            handle = nullptr;
            engine::Log::Error("Font: the font rasterizer could not start");
        }
    }
    ~Library() {
        if (handle) {
            FT_Done_FreeType(handle);
        }
    }
};

FT_Library SharedLibrary() {
    static Library library;
    return library.handle;
}

struct Cache {
    std::map<std::string, std::shared_ptr<Font>> fonts;
};

Cache& FontCache() {
    SharedLibrary();  // made first, so that it outlives the fonts cached here
    static Cache cache;
    return cache;
}

// Drops only the cache's own shares: a font still held elsewhere lives on, and the next Load of
// its path makes a new one.
const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::Font",
                                 [] { FontCache() = Cache{}; });

}  // namespace

// FT_Done_FreeType also releases the faces still open in its library, so a Face has to be
// destroyed while the library lives.
struct Font::Face {
    FT_Face handle = nullptr;
    ~Face() {
        if (handle) {
            FT_Done_Face(handle);
        }
    }
};

Font::Font(std::unique_ptr<Face> face, std::string name)
    : face_(std::move(face)),
      name_(std::move(name)),
      atlas_(engine::Image::Create(kFirstAtlasSize, kFirstAtlasSize)) {}

Font::~Font() = default;

// Not cached: each call opens the file again and gives a Font with an atlas of its own.
std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    FT_Library library = SharedLibrary();
    if (!library) {
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library, file.c_str(), 0, &face->handle) != 0) {
        face->handle = nullptr;
        engine::Log::Error("Font: " + file.string() + " is not a font file that can be read");
        return nullptr;
    }
    FT_Select_Charmap(face->handle, FT_ENCODING_UNICODE);
    return std::shared_ptr<Font>(new Font(std::move(face), file.stem().string()));
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    Cache& cache = FontCache();
    if (const auto it = cache.fonts.find(path); it != cache.fonts.end()) {
        return it->second;
    }
    std::shared_ptr<Font> font;
    if (const auto file = engine::Resources::FindFile(path, {".ttf", ".otf", ""})) {
        font = FromFile(*file);
    } else {
        engine::Log::Error("Font: no font resource at " + path);
    }
    // Failures are kept too, so that a broken font is reported once, not at every layout.
    cache.fonts[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Load("Fonts/Main");
}

// The face has one current size at a time, so metrics and glyph loads have to call this first.
void Font::SetPixelSize(int pixelSize) {
    if (pixelSize != currentPixelSize_) {
        FT_Set_Pixel_Sizes(face_->handle, 0, static_cast<FT_UInt>(pixelSize));
        currentPixelSize_ = pixelSize;
    }
}

float Font::Ascender(int pixelSize) {
    SetPixelSize(std::clamp(pixelSize, 1, kLargestPixelSize));
    // FreeType gives these metrics in 64ths of a pixel: 1184 means 18.5.
    return static_cast<float>(face_->handle->size->metrics.ascender) / 64.0f;
}

float Font::LineHeight(int pixelSize) {
    SetPixelSize(std::clamp(pixelSize, 1, kLargestPixelSize));
    return static_cast<float>(face_->handle->size->metrics.height) / 64.0f;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(face_->handle, codepoint) != 0;
}

void Font::StartOver() {
    glyphs_.clear();
    // Wiped where it stands, not replaced: labels out of sight hold the atlas until they lay
    // out again (they notice by the generation), so a fresh image at each start would keep
    // every earlier one alive beside it.
    std::vector<std::uint8_t>& pixels = atlas_->EditPixels();
    // Clears only the fourth byte of each pixel, which is where GetGlyph writes coverage.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 0;
    }
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

// Gives the glyph's corner through x and y. In an atlas 512 wide, a glyph 20 wide no longer fits
// at shelfX_ 500 (500 + 20 + 1 is 521), so a row at 0 that is 30 tall is closed and the next
// begins at 31. When the height runs out the shelf may already have moved on; StartOver resets it.
bool Font::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > atlas_->Width()) {
        return false;
    }
    if (shelfX_ + width + kPadding > atlas_->Width()) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // A loop, because one doubling may not make enough room for a tall glyph.
    while (shelfY_ + height + kPadding > atlas_->Height()) {
        if (atlas_->Height() >= kLargestAtlasSize) {
            return false;
        }
        // Grow, keeping the pixels where they are; the glyphs' atlas coordinates are
        // fractions of the size, so they shrink with it, and labels must lay out again.
        const float oldWidth = static_cast<float>(atlas_->Width());
        const float oldHeight = static_cast<float>(atlas_->Height());
        atlas_->Resize(std::min(atlas_->Width() * 2, kLargestAtlasSize), atlas_->Height() * 2);
        const float scaleU = oldWidth / static_cast<float>(atlas_->Width());
        const float scaleV = oldHeight / static_cast<float>(atlas_->Height());
        for (auto& entry : glyphs_) {
            Glyph& glyph = entry.second;
            glyph.u0 *= scaleU;
            glyph.u1 *= scaleU;
            glyph.v0 *= scaleV;
            glyph.v1 *= scaleV;
        }
        ++generation_;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// The reference points into glyphs_ or to kNone; one into the map holds until StartOver clears it,
// which a later call may do.
const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    static const Glyph kNone{};
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    const auto key = std::make_pair(pixelSize, codepoint);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    SetPixelSize(pixelSize);
    const FT_UInt index = FT_Get_Char_Index(face_->handle, codepoint);
    if (index == 0 || FT_Load_Glyph(face_->handle, index, FT_LOAD_RENDER) != 0) {
        // Remembered as absent, so the font is not asked for it again.
        return glyphs_[key] = kNone;
    }
    const FT_GlyphSlot slot = face_->handle->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.present = true;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = static_cast<float>(slot->bitmap_left);
    glyph.top = static_cast<float>(slot->bitmap_top);
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // A space has an advance but no bitmap, so it takes no room in the atlas.
    if (glyph.width > 0 && glyph.height > 0) {
        int x = 0;
        int y = 0;
        if (!Place(glyph.width, glyph.height, x, y)) {
            // This also ends the recursion below: StartOver empties glyphs_, so a second failure
            // returns here.
            if (glyphs_.empty()) {
                return kNone;  // bigger than an empty atlas: nothing to start over for
            }
            engine::Log::Warning("Font: the glyph atlas of " + name_ + " is full; starting over");
            StartOver();
            return GetGlyph(codepoint, pixelSize);
        }
        const FT_Bitmap& fresh = bitmap;
        std::vector<std::uint8_t>& pixels = atlas_->EditPixels();
        const int atlasWidth = atlas_->Width();
        for (int row = 0; row < glyph.height; ++row) {
            // Rows lie pitch bytes apart, which can be more than the glyph's width.
            const unsigned char* source =
                fresh.buffer + static_cast<std::ptrdiff_t>(row) * fresh.pitch;
            for (int column = 0; column < glyph.width; ++column) {
                // Four bytes a pixel: x 10, y 2 in an atlas 512 wide is byte 4136, with its alpha
                // at 4139.
                const std::size_t at =
                    (static_cast<std::size_t>(y + row) * atlasWidth + (x + column)) * 4;
                pixels[at + 3] = source[column];
            }
        }
        // Read after Place, which may have grown the atlas: x 128 is 0.25 of 512 but 0.125 of
        // 1024.
        const float w = static_cast<float>(atlas_->Width());
        const float h = static_cast<float>(atlas_->Height());
        glyph.u0 = x / w;
        glyph.v0 = y / h;
        glyph.u1 = (x + glyph.width) / w;
        glyph.v1 = (y + glyph.height) / h;
    }
    return glyphs_[key] = glyph;
}

}  // namespace toolkit
