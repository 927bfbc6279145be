/*
 * Checks that an atlas is read correctly from its text index and that sprites drawn from it get
 * the right quads. The index text goes through Atlas::Parse with a name and a folder, or through
 * Atlas::Load by resource name. A line that cannot be used is logged and skipped, while an index
 * without a usable image gives null. Every test makes a HeadlessWorld first, and the log
 * expectations read that world's log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

using testing_support::HeadlessWorld;

TEST(AtlasTest, ReadsItsIndexAndSkipsBadLines) {
    HeadlessWorld world;
    const auto atlas = toolkit::Atlas::Parse(
        "# the app's icons\r\n"
        "image icons.png 256 128\r\n"
        "sprite play 0 0 64 64\n"
        "sprite frame 64 0 96 96 24 20 24 20\n"
        "sprite outside 200 100 64 64\n"
        "sprite short 0 0\n"
        "sprite letters a b c d\n"
        "blob\n",
        "icons", "/res");
    ASSERT_NE(atlas, nullptr);
    // The names come out sorted: "play" is read first but listed second.
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"frame", "play"}));
    EXPECT_EQ(atlas->GetImage()->File(), std::filesystem::path("/res/icons.png"));
    EXPECT_EQ(atlas->Find("frame")->borderTop, 20);
    // One warning for each of the lines outside (200 + 64 = 264, past the width of 256), short,
    // letters and blob. The comment line and the \r\n endings cause none. The count is taken
    // before the null cases below add to the log.
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Warning), 4);

    EXPECT_EQ(toolkit::Atlas::Parse("", "empty", "."), nullptr);
    EXPECT_EQ(toolkit::Atlas::Parse("image ../../etc/passwd 10 10\nsprite a 0 0 1 1\n", "x", "."),
              nullptr)
        << "a picture outside the atlas's folder is refused";
    EXPECT_EQ(toolkit::Atlas::Load("NoSuchAtlas"), nullptr);
    EXPECT_TRUE(world.Log().HasFragment("no atlas resource at NoSuchAtlas"));
}

// Numbers so large that a sum of them overflows must still be seen to lie outside.
TEST(AtlasTest, SpritesAndBordersOutsideThePictureAreRefused) {
    struct Case {
        const char* sprite;
        const char* says;
    };
    // 2147483647 + 2 and 2147483600 + 100 do not fit in 32 signed bits, and twice 2147483647 wraps
    // to -2, which a plain comparison would let through. The others miss by one: height 129 of
    // 128, borders 30 + 11 = 41 on a side of 40, a single border of 41, and a border of -1.
    const Case cases[] = {
        {"sprite s 2147483647 0 2 2", "lies outside the image"},
        {"sprite s 10 0 2147483647 2", "lies outside the image"},
        {"sprite s 0 2147483600 2 100", "lies outside the image"},
        {"sprite s 0 0 256 129", "lies outside the image"},
        {"sprite s 0 0 40 40 2147483647 0 2147483647 0", "has borders outside the sprite"},
        {"sprite s 0 0 40 40 0 30 0 11", "has borders outside the sprite"},
        {"sprite s 0 0 40 40 -1 0 0 0", "has borders outside the sprite"},
        {"sprite s 0 0 40 40 41 0 0 0", "has borders outside the sprite"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the messages of earlier cases out of the log being
        // searched.
        HeadlessWorld world;
        const auto atlas = toolkit::Atlas::Parse(
            std::string("image a.png 256 128\nsprite ok 0 0 256 128 20 20 20 20\n") + c.sprite,
            "edge", ".");
        ASSERT_NE(atlas, nullptr) << c.sprite;
        EXPECT_EQ(atlas->Find("s"), nullptr) << c.sprite;
        EXPECT_TRUE(world.Log().HasFragment(std::string("line 3 skipped: sprite s ") + c.says))
            << c.sprite;
    }
}

// A later, smaller picture would leave the sprites read before it hanging outside it.
TEST(AtlasTest, KeepsItsFirstImage) {
    HeadlessWorld world;
    const auto atlas = toolkit::Atlas::Parse(
        "image a.png 64 32\nsprite frame 0 0 32 32 8 8 8 8\nimage b.png 2 2\n", "two", ".");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetImage()->Width(), 64);
    EXPECT_EQ(atlas->GetImage()->File(), std::filesystem::path("./a.png"));
    EXPECT_TRUE(world.Log().HasFragment("line 3 skipped: an atlas has one image"));
}

TEST(AtlasTest, LoadsFromTheResourceFolders) {
    HeadlessWorld world;
    const auto folder = world.DataFolder() / "res";
    std::filesystem::create_directories(folder / "ui");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(folder / "ui" / "Sample.atlas") << "image Sample.png 64 64\nsprite dot 0 0 8 8\n";
    engine::Resources::AddFolder(folder);
    const auto atlas = toolkit::Atlas::Load("ui/Sample");
    ASSERT_NE(atlas, nullptr);
    // The picture is looked up beside the atlas file, in "ui", not in the resource folder that was
    // added.
    EXPECT_EQ(atlas->GetImage()->File(), folder / "ui" / "Sample.png");
    // Compares the pointers: a second Load must hand back the same atlas object, not an equal one.
    EXPECT_EQ(toolkit::Atlas::Load("ui/Sample"), atlas) << "loaded once";
}

TEST(SpriteTest, SimpleSlicedAndFilledGeometry) {
    HeadlessWorld world;
    auto& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto atlas = toolkit::Atlas::Parse("image a.png 100 100\nsprite frame 0 0 40 40 10 10 10 10\n",
                                       "a", ".");
    auto& sprite = ui.CreateChild("Frame").AddComponent<toolkit::Sprite>();
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName("frame");
    sprite.MakePixelPerfect();
    EXPECT_EQ(sprite.Width(), 40);
    ASSERT_EQ(sprite.Geometry().quads.size(), 1u);
    const auto& whole = sprite.Geometry().quads[0];
    EXPECT_FLOAT_EQ(whole.uv[1].y, 0) << "the frame's top is the image's top row";
    // The sprite is 40 rows of a 100-row picture, so its bottom edge is at 0.4. Corner 0 is at the
    // bottom, corner 1 at the top, and the texture's y grows downwards.
    EXPECT_FLOAT_EQ(whole.uv[0].y, 0.4f);

    sprite.SetType(toolkit::SpriteType::Sliced);
    sprite.SetSize(200, 60);
    const auto& nine = sprite.Geometry().quads;
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_FLOAT_EQ(nine[0].position[2].x - nine[0].position[0].x, 10) << "corners keep their size";
    // The middle piece takes what the two 10-wide borders leave: 200 - 10 - 10 = 180.
    EXPECT_FLOAT_EQ(nine[1].position[2].x - nine[1].position[0].x, 180);

    sprite.SetType(toolkit::SpriteType::Filled);
    sprite.SetFillAmount(0.25f);
    const auto& part = sprite.Geometry().quads.at(0);
    // A quarter of the width 200. The texture is cut by the same share, 40 / 100 * 0.25 = 0.1, so
    // the picture is cropped rather than squeezed.
    EXPECT_FLOAT_EQ(part.position[2].x - part.position[0].x, 50);
    EXPECT_FLOAT_EQ(part.uv[2].x, 0.1f);
    sprite.SetFillAmount(0);
    EXPECT_TRUE(sprite.Geometry().quads.empty());

    sprite.SetSpriteName("nope");
    EXPECT_TRUE(sprite.Geometry().quads.empty());
    EXPECT_TRUE(world.Log().HasFragment("has no sprite nope"));
}
