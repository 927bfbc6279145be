// A broken font or atlas is reported once, leaves its widget empty, and the app goes on.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

TEST(BrokenResourcesTest, AreReportedOnceAndDrawNothing) {
    testing_support::HeadlessWorld world;
    const auto folder = world.DataFolder() / "res";
    std::filesystem::create_directories(folder / "Fonts");
    std::ofstream(folder / "Fonts" / "Broken.ttf") << "this is not a font";
    // The text is well formed, but Broken.png is never written, so the sprite it lists has no
    // image behind it.
    std::ofstream(folder / "Broken.atlas") << "image Broken.png 0 0\nsprite a 0 0 1 1\n";
    // Added after the world is built, since its constructor resets static state and sets up the
    // app's own resource folders.
    engine::Resources::AddFolder(folder);

    auto& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto& label = ui.CreateChild("Label").AddComponent<toolkit::Label>();
    label.SetFont(toolkit::Font::Load("Fonts/Broken"));
    label.SetText("Sveiki");
    auto& sprite = ui.CreateChild("Sprite").AddComponent<toolkit::Sprite>();
    sprite.SetAtlas(toolkit::Atlas::Load("Broken"));
    sprite.SetSpriteName("a");
    // Several frames run with the broken resources in use, so a report repeated per frame would
    // show in the counts below.
    world.Step(3);
    // Loading the same names again must give null again, and the later counts of 1 show that the
    // second attempt adds no second report.
    EXPECT_EQ(toolkit::Font::Load("Fonts/Broken"), nullptr);
    EXPECT_EQ(toolkit::Atlas::Load("Broken"), nullptr);

    int fontErrors = 0;
    int atlasErrors = 0;
    for (const auto& entry : world.Log().Entries()) {
        // Each comparison adds 0 or 1, so these count log entries that contain the text, not
        // occurrences within an entry.
        fontErrors += entry.text.find("Broken.ttf") != std::string::npos;
        atlasErrors += entry.text.find("Atlas Broken holds no usable sprites") != std::string::npos;
    }
    EXPECT_EQ(fontErrors, 1);
    EXPECT_EQ(atlasErrors, 1);
    EXPECT_EQ(label.Lines(), (std::vector<std::string>{"Sveiki"}))
        << "a label whose font is broken falls back to the interface font";
    // Unlike the label, the sprite has nothing to fall back on, so it produces no quads at all.
    EXPECT_TRUE(sprite.Geometry().quads.empty());
}
