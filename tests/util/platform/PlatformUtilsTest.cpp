/*
 * Checks the helpers that touch the outside world: file copying, device facts, full screen, time
 * scale and keys. Each test sets up the state the helper reads, in a temporary folder, the
 * platform facts or the input of the current frame, then looks at the result and often at the log.
 * The order of steps matters, since log entries, screen mode and held keys carry over from one
 * step to the next within a test.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "support/TempFolder.h"
#include "util/UtilsTestFixture.h"

namespace {

using PlatformUtilsTest = util_test::UtilsTest;

using engine::KeyCode;
using engine::LogLevel;

TEST_F(PlatformUtilsTest, CopyLogsFailuresAndNeverThrows) {
    testing_support::TempFolder folder;
    const std::string source = (folder.Path() / "a.csv").string();
    const std::string target = (folder.Path() / "b.csv").string();
    const auto write = [](const std::string& path, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the copy starts. Binary mode keeps line ends unchanged.
        std::ofstream(path, std::ios::binary) << text;
    };
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(source, "new");

    Utils::Copy(source, target, false);
    EXPECT_EQ(read(target), "new");
    EXPECT_TRUE(log_.Entries().empty());

    // The target now exists and overwriting is off, so the old text must survive. The failure
    // gives two error lines: the two paths, then the cause.
    write(target, "old");
    Utils::Copy(source, target, false);
    EXPECT_EQ(read(target), "old");
    ASSERT_EQ(log_.Entries().size(), 2u);
    EXPECT_EQ(log_.Entries()[0].text, source + " -> " + target);
    EXPECT_EQ(log_.CountAt(LogLevel::Error), 2);

    Utils::Copy(source, target, true);
    EXPECT_EQ(read(target), "new");

    log_.Clear();
    const std::string missing = (folder.Path() / "missing.csv").string();
    EXPECT_NO_THROW(Utils::Copy(missing, target, true));
    ASSERT_EQ(log_.Entries().size(), 2u);
    EXPECT_EQ(log_.Entries()[0].text, missing + " -> " + target);
    // The wording of the cause may vary with the system, so it need only be present.
    EXPECT_FALSE(log_.Entries()[1].text.empty());
}

TEST_F(PlatformUtilsTest, DeviceFacts) {
    Facts().deviceModel = "Pixel 7";
    EXPECT_EQ(Utils::GetDeviceName(), "Pixel 7");
    EXPECT_EQ(Utils::GetDeviceType(true), "Pixel 7");

    Facts().platform = engine::RuntimePlatform::LinuxDesktop;
    EXPECT_EQ(Utils::GetPlatformSDKLevel(), "");
    EXPECT_TRUE(log_.Entries().empty());
    Facts().platform = engine::RuntimePlatform::Android;
    // The returned text is empty on both platforms here, so it is the log that shows the Android
    // branch ran.
    EXPECT_EQ(Utils::GetPlatformSDKLevel(), "");
    EXPECT_TRUE(log_.Has("RELEASE: "));
}

// A platform whose display is larger than its window, so that full screen shows a change.
class WindowedPlatform : public engine::Platform {
public:
    void DisplayResolution(int& width, int& height) const override {
        width = 1920;
        height = 1080;
    }
};

TEST_F(PlatformUtilsTest, FullscreenSwitchesOnlyOnChange) {
    // This object is local and gone before TearDown runs, which is why TearDown installs the
    // default platform before it touches any facts. Its sizes live in its own facts, not in those
    // the fixture saves.
    WindowedPlatform platform;
    platform.Facts().screenWidth = 800;
    platform.Facts().screenHeight = 600;
    engine::Platform::Install(&platform);

    // The window is not in full screen yet, so asking for that state changes nothing and logs
    // nothing.
    Utils::SetFullscreen(false);
    EXPECT_TRUE(log_.Entries().empty());

    Utils::ToggleFullscreen();
    EXPECT_TRUE(Utils::IsFullscreen());
    EXPECT_EQ(platform.Facts().screenWidth, 1920);
    EXPECT_EQ(platform.Facts().screenHeight, 1080);
    // A repeated request must add no second line, so the count stays at 1.
    Utils::SetFullscreen(true);
    EXPECT_EQ(log_.Count("Set full screen to: True"), 1);

    Utils::SetFullscreen(false);
    EXPECT_FALSE(Utils::IsFullscreen());
    // Leaving full screen keeps the display's width; the 800 from the start is not brought back.
    EXPECT_EQ(platform.Facts().screenWidth, 1920);
    EXPECT_TRUE(log_.Has("Set full screen to: False"));
}

TEST_F(PlatformUtilsTest, TimeScaleIsClampedAndPauseHasATolerance) {
    // The scale is held between 0 and 100.
    const std::pair<float, double> cases[] = {
        {0.5f, 0.5}, {-3.0f, 0.0}, {250.0f, 100.0}, {100.0f, 100.0}, {0.0f, 0.0}};
    for (const auto& [scale, expected] : cases) {
        Utils::SetTimeScale(scale);
        EXPECT_DOUBLE_EQ(engine::Time::Scale(), expected) << scale;
    }
    // Paused means close to zero, not equal to it: 0.00005 still counts and 0.0002 no longer does.
    Utils::SetTimeScale(0.00005f);
    EXPECT_TRUE(Utils::IsPaused());
    Utils::SetTimeScale(0.0002f);
    EXPECT_FALSE(Utils::IsPaused());
    Utils::SetTimeScale(0.0f);
    EXPECT_TRUE(Utils::IsPaused());
}

TEST_F(PlatformUtilsTest, GetKeyDownNeedsExactlyTheGivenModifiers) {
    using engine::Input;
    Input::BeginFrame();
    Input::KeyPressed(KeyCode::S);
    EXPECT_TRUE(Utils::GetKeyDown(KeyCode::S));
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S, true));
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::A));

    Input::BeginFrame();  // S is still held but no longer went down
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S));

    struct Case {
        KeyCode modifier;
        bool control, alt, shift;
    };
    // The left and right keys are interchangeable, and AltGr counts as Alt.
    const Case cases[] = {
        {KeyCode::LeftControl, true, false, false}, {KeyCode::RightControl, true, false, false},
        {KeyCode::LeftAlt, false, true, false},     {KeyCode::RightAlt, false, true, false},
        {KeyCode::AltGr, false, true, false},       {KeyCode::LeftShift, false, false, true},
        {KeyCode::RightShift, false, false, true}};
    for (const Case& c : cases) {
        // Without the reset, the modifier of the previous row would still be held and spoil the
        // exact match.
        Input::Reset();
        Input::KeyPressed(c.modifier);
        Input::KeyPressed(KeyCode::S);
        EXPECT_TRUE(Utils::GetKeyDown(KeyCode::S, c.control, c.alt, c.shift));
        // A held modifier that was not asked for blocks the match, and so does one asked for but
        // not held, as the next line shows.
        EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S));
        EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S, true, true, true));
    }
}

TEST_F(PlatformUtilsTest, BackButtonIsEscapeWithoutModifiers) {
    using engine::Input;
    Input::BeginFrame();
    EXPECT_FALSE(Utils::BackButtonWasPressed());
    Input::KeyPressed(KeyCode::Escape);
    EXPECT_TRUE(Utils::BackButtonWasPressed());
    // Escape still counts as pressed in this frame; the added Shift alone turns the answer to
    // false.
    Input::KeyPressed(KeyCode::LeftShift);
    EXPECT_FALSE(Utils::BackButtonWasPressed());
}

}  // namespace
