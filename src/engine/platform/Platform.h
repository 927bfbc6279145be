// Platform: the facts about the device and screen that the app reads, and the few requests
// it makes of the operating system.
//
// The backend installs one Platform at start-up and keeps its facts current (the SDL backend
// updates the screen size when the window changes; the headless backend keeps what it was
// given). Tests change facts directly through Facts(). The base class is a complete, quiet
// platform: requests are logged and otherwise ignored, which is what a headless run wants.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace engine {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, MacDesktop, Android, IPhone };
// The device's orientation as the system reads it; the numbers are the system's own.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct PlatformFacts {
    int screenWidth = 720;  // pixels
    int screenHeight = 1280;
    float dpi = 96;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    // The part of the screen that no notch or rounded corner covers, in pixels from the
    // bottom-left corner; empty means the whole screen.
    ScreenRect safeArea;
    bool fullScreen = false;
    bool touchScreen = false;
    bool gameController = false;  // a game controller is the main input
    RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
    std::string deviceModel = "Desktop";
    SystemLanguage systemLanguage = SystemLanguage::English;
    // The address the app was launched from (a web page or a deep link); empty when none.
    std::string launchAddress;
    // The project is open in the authoring tools rather than running as the shipped app.
    bool authoring = false;
    // The app is running (not merely being edited); always true in a built app.
    bool playing = true;
};

class Platform {
public:
    virtual ~Platform() = default;

    PlatformFacts& Facts() { return facts_; }
    const PlatformFacts& Facts() const { return facts_; }

    // The safe area, or the whole screen when the backend set none.
    ScreenRect SafeArea() const;

    // Asks the system to open `url` in its browser. Called on the main thread.
    virtual void OpenUrl(const std::string& url);
    // Changes the window or display mode; the base just records the new facts.
    virtual void SetResolution(int width, int height, bool fullScreen);
    // Keeps the display on while a track plays.
    virtual void SetKeepScreenAwake(bool awake);
    // The display's own resolution (full-screen mode uses it).
    virtual void DisplayResolution(int& width, int& height) const;
    // Turns the simulated device a quarter: width and height swap, portrait becomes landscape
    // and back, and the safe area turns with the screen (a notch at the top ends on the left).
    virtual void Rotate();

    // What was asked of the base platform, for tests and headless reports.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    bool KeepScreenAwake() const { return keepAwake_; }

    // The installed platform; a quiet default until a backend installs its own.
    static Platform& Current();
    // Installs `platform` (not owned; it must outlive its use) or, with nullptr, the default.
    static void Install(Platform* platform);

protected:
    PlatformFacts facts_;

private:
    std::vector<std::string> openedUrls_;
    bool keepAwake_ = false;
};

}  // namespace engine
