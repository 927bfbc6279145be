/*
 * Checks small lookups and per-frame state of the platform layer: locale strings to languages, the
 * safe area's fallback, key names to key codes, and how key presses turn into one-frame edges.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemLanguage.h"

using engine::SystemLanguage;

TEST(SystemLanguageTest, LocalesMapToLanguageNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Both separators are taken, and an encoding or @ suffix is ignored. For Chinese the region or
    // the script decides: TW gives Traditional, Hans gives Simplified. "C" and an empty locale
    // name no language.
    for (const Case& c :
         {Case{"lv_LV.UTF-8", SystemLanguage::Latvian}, Case{"ru", SystemLanguage::Russian},
          Case{"en-GB", SystemLanguage::English}, Case{"de_DE@euro", SystemLanguage::German},
          Case{"zh_TW", SystemLanguage::ChineseTraditional},
          Case{"zh-Hans-CN", SystemLanguage::ChineseSimplified},
          Case{"nb_NO", SystemLanguage::Norwegian}, Case{"C", SystemLanguage::Unknown},
          Case{"", SystemLanguage::Unknown}}) {
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::German), "German");
    EXPECT_EQ(engine::SystemLanguageFromName("Latvian"), SystemLanguage::Latvian);
    // Language names are matched by exact case, unlike the key names below, where "left" and "f12"
    // are found.
    EXPECT_EQ(engine::SystemLanguageFromName("latvian"), std::nullopt);
}

TEST(PlatformTest, SafeAreaDefaultsToTheWholeScreen) {
    engine::Platform platform;
    platform.Facts().screenWidth = 1080;
    platform.Facts().screenHeight = 2340;
    // While no safe area has been set, it is worked out from the screen's size.
    EXPECT_EQ(platform.SafeArea(), (engine::ScreenRect{0, 0, 1080, 2340}));
    platform.Facts().safeArea = {0, 60, 1080, 2200};
    EXPECT_EQ(platform.SafeArea(), (engine::ScreenRect{0, 60, 1080, 2200}));
}

TEST(InputTest, KeyNamesAndEdges) {
    EXPECT_EQ(engine::KeyCodeFromName("Space"), engine::KeyCode::Space);
    EXPECT_EQ(engine::KeyCodeFromName("left"), engine::KeyCode::LeftArrow);
    EXPECT_EQ(engine::KeyCodeFromName("4"), engine::KeyCode::Alpha4);
    EXPECT_EQ(engine::KeyCodeFromName("f12"), engine::KeyCode::F12);
    EXPECT_EQ(engine::KeyCodeFromName("f13"), std::nullopt);
    // A number too large for an int must give no key, as f13 does, and not an exception or a
    // wrapped value.
    EXPECT_EQ(engine::KeyCodeFromName("f99999999999"), std::nullopt);
    EXPECT_EQ(engine::KeyCodeFromName("hyper"), std::nullopt);

    engine::Input::Reset();
    engine::Input::BeginFrame();
    engine::Input::KeyPressed(engine::KeyCode::Escape);
    engine::Input::KeyPressed(engine::KeyCode::Escape);  // auto-repeat
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    // A new frame clears the down edge but keeps the key held, so GetKey stays true until the
    // release.
    engine::Input::BeginFrame();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Escape));
    engine::Input::KeyReleased(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
    // Input's state is static and would otherwise carry over into later tests.
    engine::Input::Reset();
}
