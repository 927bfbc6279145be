/*
 * Saves the screen under an unused file name and can then play a pop-up animation. StartScreenshot
 * runs the whole sequence: CaptureScreenshot hides the pop-up, builds the name, makes the folder
 * and writes the file; then the pop-up is shown, its tweens are rewound, and the end of the slide
 * hides it again. Awake has to find the tweens first, on the XRoot and Flash objects. The static
 * folder and clock are shared by all instances.
 */
#include "gui/Screenshot.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "localization/Language.h"
#include "localization/The.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenPosition.h"
#include "util/UIUtils.h"

std::filesystem::path Screenshot::folder;
std::function<std::time_t()> Screenshot::clock;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "Screenshot", [] {
    Screenshot::folder.clear();
    Screenshot::clock = nullptr;
});

}  // namespace

void Screenshot::Awake() {
    if (engine::SceneObject* root = XRoot.Get()) {
        tweenPosition = root->GetComponent<toolkit::TweenPosition>();
    }
    if (engine::SceneObject* flash = Flash.Get()) {
        tweenAlpha = flash->GetComponent<toolkit::TweenAlpha>();
    }
    if (!XRoot) {
        showAnimation = false;
    }
}

std::string Screenshot::TimeText() {
    const std::time_t now = clock ? clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The text has 19 characters, so it fits the buffer with its terminator, and it contains no
    // colon, which some file systems refuse in names.
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// Scene and language are joined without a separator: scene Menu at 1080 x 1920 gives Screen_Menu,
// the language name, then __1080x1920_ and the time. With no active scene that part is empty.
std::string Screenshot::GenerateFilenameForScreenshot(int width, int height) {
    const engine::Scene* scene = engine::Scene::Active();
    const std::string sceneName = scene ? scene->Name() : std::string();
    const std::string language(LanguageName(The::languageSetup().CurrentLanguage));
    return "Screen_" + sceneName + language + "__" + std::to_string(width) + "x" +
           std::to_string(height) + "_" + TimeText() + ".png";
}

std::filesystem::path Screenshot::UniqueFile(const std::filesystem::path& in,
                                             const std::string& name) {
    // An empty folder leaves just the name, a path relative to the current folder. The loop only
    // looks for a free name and creates nothing, so the file must be written before the next name
    // is asked for.
    std::filesystem::path file = in / name;
    const std::string stem = std::filesystem::path(name).stem().string();
    const std::string extension = std::filesystem::path(name).extension().string();
    for (int counter = 2; std::filesystem::exists(file); ++counter) {
        file = in / (stem + "_" + std::to_string(counter) + extension);
    }
    return file;
}

std::filesystem::path Screenshot::CaptureScreenshot() {
    // Checked again after Awake because XRoot is public and may have been cleared since.
    if (!XRoot) {
        showAnimation = false;
    }
    // Hidden before the save, so that a pop-up still sliding from the last shot is kept out of the
    // picture.
    HideRoot();
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    const std::string name = GenerateFilenameForScreenshot(facts.screenWidth, facts.screenHeight);
    engine::Log::Info("!Capturing screenshot: " + name);
    if (!folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails the save, which says so
        std::filesystem::create_directories(folder, ignored);
    }
    const std::filesystem::path file = UniqueFile(folder, name);
    if (!engine::ScreenCapture::Save(file, scale)) {
        return {};
    }
    engine::Log::Info("Screenshot saved to " + std::filesystem::absolute(file).string());
    return file;
}

void Screenshot::StartScreenshot() {
    CaptureScreenshot();
    // Read after the capture, which may just have switched it off. Returning here leaves the
    // pop-up hidden.
    if (!showAnimation) {
        return;
    }
    ShowRoot();
    ResetTweens();
    if (toolkit::TweenPosition* slide = tweenPosition.Get()) {
        // Holds a reference instead of a bare this, since the component may be gone when the slide
        // ends.
        slide->AddOnFinishedOnce([self = engine::Ref<Screenshot>(this)] {
            if (self) {
                self->HideRoot();
            }
        });
    }
    UIUtils::SetTimeout(
        [self = engine::Ref<Screenshot>(this)] {
            if (self) {
                self->PlaySound();
            }
        },
        300, "ScreenshotPlaySound");
}

void Screenshot::ShowRoot() {
    if (engine::SceneObject* root = XRoot.Get()) {
        root->SetActive(true);
    }
}

void Screenshot::HideRoot() {
    if (engine::SceneObject* root = XRoot.Get()) {
        root->SetActive(false);
    }
}

void Screenshot::ResetTweens() {
    if (toolkit::TweenPosition* slide = tweenPosition.Get()) {
        slide->from = {150, -260, -100};
        slide->to = {0, 0, -100};
        // Rewound before playing, so that a second shot starts from the beginning instead of from
        // the finished position. The slide's ends are set here, while the flash keeps the ones it
        // already has.
        slide->SetFactor(0);
        slide->PlayForward();
        slide->SetEnabled(true);
    }
    if (toolkit::TweenAlpha* flash = tweenAlpha.Get()) {
        flash->SetFactor(0);
        flash->PlayForward();
        flash->SetEnabled(true);
    }
}
