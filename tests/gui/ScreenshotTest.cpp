// Screenshots: the file's name and the counter that keeps two shots of one second apart, the
// pop-up's slide and flash, and the Scroll Lock key of the template holder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/ScreenCapture.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/Screenshot.h"
#include "gui/ScreenshotEditor.h"
#include "localization/The.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenPosition.h"

using engine::SceneObject;
using testing_support::HeadlessWorld;

namespace {

// Writes the scale it was asked for into the file, so a test sees what would be saved.
struct FileCapture : engine::ScreenCapture {
    bool SaveFrame(const std::filesystem::path& file, int scale) override {
        // A real file has to appear, because the tests look files up by name and count them in the
        // folder.
        std::ofstream(file) << scale;
        return true;
    }
};

// 31 January 2024, 14:05:09 UTC.
constexpr std::time_t kMoment = 1706709909;

// Builds the pop-up by hand: a card that slides and a flash that fades. Both tweens start switched
// off and the card hidden, so nothing plays until a shot is asked for.
void BuildPopup(SceneObject& root) {
    SceneObject& card = root.CreateChild("XRoot");
    card.AddComponent<toolkit::Sprite>();
    auto& slide = card.AddComponent<toolkit::TweenPosition>();
    slide.duration = 0.5f;
    slide.SetEnabled(false);
    card.SetActive(false);
    SceneObject& flash = root.CreateChild("Flash");
    flash.AddComponent<toolkit::Sprite>();
    auto& fade = flash.AddComponent<toolkit::TweenAlpha>();
    fade.from = 0.8f;
    fade.to = 0;
    fade.SetEnabled(false);
    // The two tween references are not filled in here. The slide test expects the cloned pop-up to
    // have found them by itself.
    auto& popup = root.AddComponent<Screenshot>();
    popup.XRoot = card;
    popup.Flash = flash;
    popup.showAnimation = true;
}

struct ScreenshotTest : ::testing::Test {
    HeadlessWorld world;
    testing_support::TempFolder pictures{"merrylarks-pictures"};
    FileCapture capture;

    // Pins down whatever goes into a file name, namely time zone, scene, language, screen size and
    // clock, so the tests can compare whole names.
    ScreenshotTest() {
        // The expected names hold 14-05-09, which is the UTC time of kMoment. In the machine's own
        // zone the hour, and perhaps the date, would differ.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Scene::RegisterScene("Shots", [](engine::Scene&) {});
        world.GetScene().LoadNow("Shots");
        world.Facts().screenWidth = 1080;
        world.Facts().screenHeight = 1920;
        The::languageSetup().CurrentLanguage = Language::Latvian;
        // The folder and the clock belong to the class, not to one pop-up, so they are set anew
        // for each test, the folder to that test's own temporary one.
        Screenshot::folder = pictures.Path();
        Screenshot::clock = [] { return kMoment; };
        engine::ScreenCapture::Install(&capture);
    }
    // The installed pointer leads to a member of this fixture. The destructor's body runs before
    // the members are destroyed, so it is taken out while capture still exists.
    ~ScreenshotTest() override { engine::ScreenCapture::Install(nullptr); }

    // Gives back the scale that FileCapture wrote, or an empty string if the file cannot be read.
    static std::string Scale(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string text;
        in >> text;
        return text;
    }
};

}  // namespace

TEST_F(ScreenshotTest, TheNameCarriesSceneLanguageSizeAndTime) {
    EXPECT_EQ(Screenshot::GenerateFilenameForScreenshot(1080, 1920),
              "Screen_ShotsLatvian__1080x1920_2024-01-31_14-05-09.png");
    SceneObject& editor = world.GetScene().CreateRoot("Editor");
    EXPECT_EQ(editor.AddComponent<ScreenshotEditor>().GenerateFilenameForScreenshot(),
              "Screenshot_Editor_2024-01-31_14-05-09.png");
    // Without a child the editor's name uses its own object, and once there is a child, the
    // child's name takes that place.
    editor.CreateChild("Menu");
    EXPECT_EQ(editor.GetComponent<ScreenshotEditor>()->GenerateFilenameForScreenshot(),
              "Screenshot_Menu_2024-01-31_14-05-09.png");
}

// The clock stands still, so all three shots ask for the same name. The first gets it plain and
// the next two get _2 and _3 before the extension.
TEST_F(ScreenshotTest, ShotsOfOneSecondKeepTheNameAndCountOnInsteadOfOverwriting) {
    Screenshot& popup = world.GetScene().CreateRoot("Popup").AddComponent<Screenshot>();
    const std::string name = "Screen_ShotsLatvian__1080x1920_2024-01-31_14-05-09";
    std::vector<std::filesystem::path> saved;
    for (int i = 0; i < 3; ++i) {
        saved.push_back(popup.CaptureScreenshot());
    }
    EXPECT_EQ(saved, (std::vector<std::filesystem::path>{pictures.Path() / (name + ".png"),
                                                         pictures.Path() / (name + "_2.png"),
                                                         pictures.Path() / (name + "_3.png")}));
    for (const auto& file : saved) {
        EXPECT_EQ(Scale(file), "2") << "enlarged twice each way";
    }
    // The log line carries the name without the counter, so the same text is found three times.
    EXPECT_EQ(world.Log().Count("!Capturing screenshot: " + name + ".png"), 3);
}

// XRoot is left unset here. The request then switches showAnimation off by itself, yet still saves
// the file within the call, with no frame stepped.
TEST_F(ScreenshotTest, APopupWithoutItsRootCapturesButNeverAnimates) {
    Screenshot& popup = world.GetScene().CreateRoot("Popup").AddComponent<Screenshot>();
    popup.showAnimation = true;
    popup.StartScreenshot();
    EXPECT_FALSE(popup.showAnimation);
    // The delayed callback would show up in the scene as an object of this name, so finding none
    // proves that it was never scheduled.
    EXPECT_EQ(world.GetScene().Find("TimeoutCallback300ScreenshotPlaySound"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(pictures.Path() /
                                        "Screen_ShotsLatvian__1080x1920_2024-01-31_14-05-09.png"));
}

TEST_F(ScreenshotTest, ThePopupSlidesInWithTheCaptureAndGoesWhenItsSlideEnds) {
    engine::Resources::RegisterTemplate("test/Popup", BuildPopup);
    SceneObject& root = *engine::Clone(*engine::Resources::LoadTemplate("test/Popup"), nullptr);
    Screenshot& popup = *root.GetComponent<Screenshot>();
    ASSERT_TRUE(popup.tweenPosition);
    ASSERT_TRUE(popup.tweenAlpha);
    popup.StartScreenshot();
    EXPECT_TRUE(popup.XRoot->ActiveSelf()) << "shown in the frame of the request";
    EXPECT_TRUE(popup.tweenPosition->Enabled());
    EXPECT_TRUE(popup.tweenAlpha->Enabled());
    // BuildPopup sets no end points for the slide, so these values come from StartScreenshot.
    EXPECT_EQ(popup.tweenPosition->from, (engine::Vector3{150, -260, -100}));
    EXPECT_EQ(popup.tweenPosition->to, (engine::Vector3{0, 0, -100}));
    // The slide lasts 0.5 seconds: after 0.3 the card is still there, and after 0.6 in all it has
    // ended and the card is hidden.
    world.Advance(0.3);
    EXPECT_TRUE(popup.XRoot->ActiveSelf());
    world.Advance(0.3);
    EXPECT_FALSE(popup.XRoot->ActiveSelf());
    // The next shot rewinds and plays it again.
    popup.StartScreenshot();
    EXPECT_TRUE(popup.XRoot->ActiveSelf());
    // The slide had run to its end, so a factor of 0 shows that it was rewound and not just
    // switched on again.
    EXPECT_FLOAT_EQ(popup.tweenPosition->Factor(), 0);
}

TEST_F(ScreenshotTest, ScrollLockAloneTakesAShotWithOnePopupMadeOnce) {
    engine::Resources::RegisterTemplate("test/Popup", BuildPopup);
    SceneObject& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    SceneObject& patterns = ui.CreateChild("Templates");
    // The pattern's parent is inactive, so the pop-up cloned below it serves as a template and
    // does not run as a live one.
    patterns.SetActive(false);
    auto& prefabs = ui.AddComponent<GuiBasePrefabs>();
    prefabs.uiRoot2D = ui.GetComponent<toolkit::Root>();
    prefabs.screenShotPopupPrefab =
        engine::Clone(*engine::Resources::LoadTemplate("test/Popup"), &patterns)
            ->GetComponent<Screenshot>();
    // Presses the keys together in one frame and releases them in the next. The keys are captured
    // by value, because the loop keeps the input step beyond the statement that sets it.
    const auto press = [&](std::vector<engine::KeyCode> keys) {
        world.Backend().Loop().SetInputStep([keys] {
            for (engine::KeyCode key : keys) {
                engine::Input::KeyPressed(key);
            }
        });
        world.Step();
        world.Backend().Loop().SetInputStep([keys] {
            for (engine::KeyCode key : keys) {
                engine::Input::KeyReleased(key);
            }
        });
        world.Step();
        // Without this the release step would run again in later frames.
        world.Backend().Loop().SetInputStep(nullptr);
    };
    const auto shots = [&] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(pictures.Path())) {
            ++n;
        }
        return n;
    };
    press({engine::KeyCode::LeftControl, engine::KeyCode::ScrollLock});
    EXPECT_EQ(shots(), 0u) << "not with Control held";
    // Nothing has been made yet: the pop-up is created with the first real shot, not when the
    // holder is set up.
    EXPECT_FALSE(prefabs.screenShotPopup);
    press({engine::KeyCode::ScrollLock});
    EXPECT_EQ(shots(), 1u);
    ASSERT_TRUE(prefabs.screenShotPopup);
    // The address is kept to tell a reused pop-up from a second one that merely looks the same.
    const Screenshot* made = prefabs.screenShotPopup.Get();
    EXPECT_EQ(made->Owner().Parent(), &ui) << "made under the popup parent";
    // The clock has not moved, so this shot's plain name is taken. The count reaches 2 because the
    // file gets a counter instead of replacing the first.
    press({engine::KeyCode::ScrollLock});
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(prefabs.screenShotPopup.Get(), made) << "the pop-up is reused";
}
