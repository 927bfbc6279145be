// Every screen in every language on a tall and a wide screen, painted into the build tree
// (shots/<screen>-<language>-<shape>.png) for people to look at, and checked for text that
// does not fit.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scene/MainScene.h"
#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"
#include "toolkit/Root.h"

TEST(ScreenShotsTest, EveryScreenInEveryLanguageAndShape) {
    const std::filesystem::path shots = std::filesystem::path(MERRYLARKS_BUILD_DIR) / "shots";
    struct Shape {
        const char* name;
        int width;
        int height;
    };
    for (const Shape& shape : {Shape{"tall", 720, 1280}, Shape{"wide", 1280, 720}}) {
        for (const char* language : {"English", "Latvian", "Russian"}) {
            testing_support::HeadlessWorld world;
            world.Facts().screenWidth = shape.width;
            world.Facts().screenHeight = shape.height;
            auto screen = sdl::OffscreenScreen::Create(shape.width, shape.height);
            ASSERT_NE(screen, nullptr);
            toolkit::LocalizationTable::SetLanguage(language);
            engine::SceneObject& ui = world.GetScene().AddRoot(scene::BuildInterface());
            std::vector<engine::SceneObject*> screens;
            for (std::size_t i = 0; i < ui.ChildCount(); ++i) {
                engine::SceneObject& child = ui.Child(i);
                if (child.Name() != "Background" && child.Name() != "Pattern") {
                    screens.push_back(&child);
                }
            }
            for (engine::SceneObject* shown : screens) {
                for (engine::SceneObject* other : screens) {
                    other->SetActive(other == shown);
                }
                world.Step(2);
                const std::string name = shown->Name() + "-" + language + "-" + shape.name + ".png";
                ASSERT_TRUE(screen->SaveFrame(shots / name)) << name;
                for (toolkit::Label* label : shown->GetComponentsInChildren<toolkit::Label>()) {
                    if (auto* localize = label->GetComponent<toolkit::Localize>();
                        localize && !localize->Key().empty()) {
                        EXPECT_NE(label->Text(), localize->Key())
                            << label->Owner().Path() << " has no text in " << language;
                    }
                    EXPECT_GE(label->FinalFontSize(), label->FontSize() * 2 / 3)
                        << label->Owner().Path() << " had to shrink too far in " << language;
                }
            }
        }
    }
}
