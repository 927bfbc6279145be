// A scene painted headless into a real picture, the way a window would show it.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

namespace {

// IsBackground compares with ==, so a painted pixel that is off by the least amount in a channel
// counts as ink.
const engine::Color kBackground = engine::Color::FromBytes(83, 73, 151);

bool IsBackground(const engine::Color& c) {
    return c == kBackground;
}

// How many pixels of the rectangle differ from the background.
int InkIn(const sdl::OffscreenScreen& screen, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are excluded: 60 to 660 covers 600 columns, and two areas that
    // share an edge never count a pixel twice.
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ink += !IsBackground(screen.PixelAt(x, y));
        }
    }
    return ink;
}

}  // namespace

TEST(OffscreenScreenTest, PaintsTextInEveryScriptAndSpritesInTheirPlaces) {
    testing_support::HeadlessWorld world;
    auto screen = sdl::OffscreenScreen::Create(720, 1280);
    // This must stop the test, since the lines below go through the pointer.
    ASSERT_NE(screen, nullptr);
    screen->SetBackground(kBackground);

    auto& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    const char* texts[] = {"Quick wits", "Ātrā domāšana", "Смекалка"};
    for (int i = 0; i < 3; ++i) {
        auto& label = ui.CreateChild("Label").AddComponent<toolkit::Label>();
        label.SetSize(600, 80);
        label.SetFontSize(48);
        label.SetAlignment(toolkit::TextAlignment::Center);
        label.SetText(texts[i]);
        label.GetTransform().SetLocalPosition(
            {0, 400.0f - i * 200, 0});  // screen rows 200, 400, 600
    }
    // A red square sprite from an image made in memory.
    auto image = engine::Image::Create(4, 4);
    // A pixel takes four bytes, red first and alpha last, so p moves by 4; the 4 x 4 image is
    // filled in 16 rounds.
    for (std::size_t p = 0; p < image->EditPixels().size(); p += 4) {
        image->EditPixels()[p + 0] = 230;
        image->EditPixels()[p + 1] = 40;
        image->EditPixels()[p + 2] = 40;
        image->EditPixels()[p + 3] = 255;
    }
    auto atlas = std::make_shared<toolkit::Atlas>(
        "test", image, std::vector<toolkit::SpriteFrame>{{"red", 0, 0, 4, 4}});
    auto& sprite = ui.CreateChild("Red").AddComponent<toolkit::Sprite>();
    sprite.SetAtlas(atlas);
    // The name has to match the frame in the atlas above, which covers the whole 4 x 4 image.
    sprite.SetSpriteName("red");
    sprite.SetSize(100, 100);
    sprite.GetTransform().SetLocalPosition({-200, -400, 0});  // centred on screen pixel (160, 1040)

    world.Step();
    screen->Paint();
    for (int row : {200, 400, 600}) {
        // Columns 60 to 660 are the label's 600 pixels around the middle column, 360.
        EXPECT_GT(InkIn(*screen, 60, row - 40, 660, row + 40), 500)
            << "glyphs drawn around row " << row;
        EXPECT_EQ(InkIn(*screen, 0, row - 40, 40, row + 40), 0) << "nothing beside the text";
    }
    // The sprite is 100 high around row 1040, so it begins at row 990 and this area stops ten rows
    // short of it.
    EXPECT_EQ(InkIn(*screen, 0, 700, 720, 980), 0) << "empty between the text and the sprite";
    const engine::Color centre = screen->PixelAt(160, 1040);
    // The tolerance of 0.01 allows about two and a half steps of a byte channel.
    EXPECT_NEAR(centre.r, 230 / 255.0f, 0.01f);
    EXPECT_NEAR(centre.g, 40 / 255.0f, 0.01f);
    // The sprite's lower edge is at row 1090, ten rows above this pixel.
    EXPECT_TRUE(IsBackground(screen->PixelAt(160, 1100)))
        << "the sprite ends where its widget does";

    const auto file = world.DataFolder() / "shots" / "scripts.png";
    ASSERT_TRUE(screen->SaveFrame(file));
    // SDL_image reads the file back on its own, so the size is checked in what was written and not
    // in the screen's memory. The surface belongs to the test, which frees it below.
    SDL_Surface* saved = IMG_Load(file.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 720);
    EXPECT_EQ(saved->h, 1280);
    SDL_FreeSurface(saved);
    // The copy is made only when the variable is set. The folder it names must exist, because
    // copy_file creates none and throws on failure; overwriting lets a second run replace the
    // first run's picture.
    if (const char* keep = std::getenv("MERRYLARKS_KEEP_SHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "scripts.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
