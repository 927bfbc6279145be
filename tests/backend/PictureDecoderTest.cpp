// Pictures from memory: real PNG and JPEG files decode; anything else, or a picture that claims
// a huge size, answers none without decoding.
#include "backend/sdl/PictureDecoder.h"

#include "backend/sdl/OffscreenScreen.h"
#include "backend/sdl/PictureLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 3 x 2 picture: red, green, blue over white, half-transparent black, transparent.
constexpr std::uint8_t kPixels[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                    255, 255, 255, 255, 0, 0,   0, 128, 0, 0, 0,   0};

// The picture saved by SDL_image as PNG or JPEG, as the bytes of the file.
Bytes Encode(bool png) {
    testing_support::TempFolder folder;
    const std::string file = (folder.Path() / (png ? "p.png" : "p.jpg")).string();
    std::vector<std::uint8_t> pixels(std::begin(kPixels), std::end(kPixels));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 3, 2, 32, 12, SDL_PIXELFORMAT_RGBA32);
    const int saved =
        png ? IMG_SavePNG(surface, file.c_str()) : IMG_SaveJPG(surface, file.c_str(), 90);
    SDL_FreeSurface(surface);
    EXPECT_EQ(saved, 0) << IMG_GetError();
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PictureDecoderTest, APngKeepsEveryPixelAndAJpegItsSize) {
    const auto png = sdl::DecodePicture(Encode(true));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(png->Height(), 2);
    EXPECT_EQ(png->Pixels(), Bytes(std::begin(kPixels), std::end(kPixels)));

    const auto jpeg = sdl::DecodePicture(Encode(false));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 3);
    EXPECT_EQ(jpeg->Height(), 2);
}

TEST(PictureDecoderTest, WhatIsNoWholePictureAnswersNone) {
    const Bytes png = Encode(true);
    const Bytes jpeg = Encode(false);
    // The PNG's header, rewritten to claim a picture of 100,000 x 100,000 pixels.
    Bytes huge = png;
    for (int i : {16, 20}) {
        huge[i] = 0x00;
        huge[i + 1] = 0x01;
        huge[i + 2] = 0x86;
        huge[i + 3] = 0xA0;
    }
    // The PNG's first data chunk, rewritten to claim some 1.6 GB: decoding it took half a minute.
    Bytes longChunk = png;
    const std::size_t idat = 8 + 25;  // after the signature and the header chunk
    longChunk[idat] = 0x63;
    longChunk[idat + 1] = 0x00;
    const std::string html = "<!DOCTYPE html><html><body>Not found</body></html>";
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    // A JPEG's frame header (258 x 258 pixels, no NUL byte) with an SVG picture after it, which
    // SDL_image's own guess of the format decodes.
    const std::string svg =
        std::string("\xFF\xD8\xFF\xC0\x01\x01\x08\x01\x02\x01\x02\x01\x01\x11\x01") +
        "<svg width=\"8\" height=\"8\" viewBox=\"0 0 8 8\">"
        "<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>";
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"a web page", Bytes(html.begin(), html.end())},
        {"a GIF", Bytes(gif.begin(), gif.end())},
        {"a PNG cut after its header", Bytes(png.begin(), png.begin() + 40)},
        {"a PNG that claims a huge size", huge},
        {"a JPEG's first bytes", Bytes(jpeg.begin(), jpeg.begin() + 4)},
        {"a JPEG cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"an SVG behind a JPEG header", Bytes(svg.begin(), svg.end())},
        {"a PNG chunk longer than the file", longChunk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::DecodePicture(c.bytes), nullptr) << c.what;
    }
}

// SDL_image is opened on first use; without it the app runs on: a picture reads as none and a
// shot fails, told once in the log, and once it can be opened again pictures decode.
TEST(PictureDecoderTest, WithoutThePictureLibraryPicturesAreNoneAndShotsFail) {
    testing_support::HeadlessWorld world;
    const Bytes png = Encode(true);
    sdl::PictureLibrary::SetFileName("libSDL2_image-missing.so.0");
    EXPECT_EQ(sdl::PictureLibrary::Get(), nullptr);
    EXPECT_EQ(sdl::DecodePicture(png), nullptr);
    auto screen = sdl::OffscreenScreen::Create(720, 1280);
    world.Step();
    const auto shot = world.DataFolder() / "shots" / "none.png";
    EXPECT_FALSE(screen->SaveFrame(shot));
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(world.Log().HasFragment("cannot open libSDL2_image-missing.so.0"));
    EXPECT_TRUE(world.Log().HasFragment("OffscreenScreen: cannot save"));

    sdl::PictureLibrary::SetFileName(sdl::kPictureLibraryFile);
    ASSERT_NE(sdl::DecodePicture(png), nullptr);
    EXPECT_TRUE(screen->SaveFrame(shot));
}
