/*
 * Covers the helpers around showing a house ad: switching off input behind it, opening its link,
 * escaping a request parameter and parsing whole numbers. The input switch keeps state between
 * calls, since turning input back on must restore just the widgets that the earlier call turned
 * off. The other helpers are checked with tables of inputs and expected results.
 */
#include "ads/HouseAdUtils.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

// Re-enabling gives back only what the ad took: a control that was off before stays off.
TEST(HouseAdUtilsTest, InputBehindTheAdComesBackAsItWas) {
    testing_support::HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto& on = ui.CreateChild("on").AddComponent<toolkit::Sprite>();
    on.SetHitTarget(true);
    // Its hit target is never switched on here, so it stands for a control that was off before the
    // ad came.
    auto& off = ui.CreateChild("off").AddComponent<toolkit::Sprite>();
    engine::SceneObject& hidden = ui.CreateChild("hidden");
    auto& inHidden = hidden.AddComponent<toolkit::Sprite>();
    inHidden.SetHitTarget(true);
    // Made inactive before input is switched off, so the search for widgets has to include
    // inactive objects.
    hidden.SetActive(false);

    HouseAdUtils::SetInputBehindTheAdState(false);
    EXPECT_FALSE(on.HitTarget());
    EXPECT_FALSE(off.HitTarget());
    EXPECT_FALSE(inHidden.HitTarget());  // an inactive panel that opens under the ad stays dead

    HouseAdUtils::SetInputBehindTheAdState(true);
    EXPECT_TRUE(on.HitTarget());
    EXPECT_FALSE(off.HitTarget());
    EXPECT_TRUE(inHidden.HitTarget());

    // A second "on" changes nothing; a widget gone meanwhile is skipped.
    HouseAdUtils::SetInputBehindTheAdState(false);
    // From here the reference on is dangling and must not be read; the later check uses inHidden
    // only.
    engine::DestroyNow(on.Owner());
    HouseAdUtils::SetInputBehindTheAdState(true);
    HouseAdUtils::SetInputBehindTheAdState(true);
    EXPECT_TRUE(inHidden.HitTarget());
}

TEST(HouseAdUtilsTest, OnlyWebAndStoreLinksAreOpened) {
    testing_support::HeadlessWorld world;
    struct Case {
        const char* link;
        bool opens;
    } cases[] = {{"https://example.org/a?b=c", true},
                 {"HTTP://example.org", true},
                 {"market://details?id=com.fernlake.a", true},
                 {"itms-apps://apps.example/app/id1", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"intent://x#Intent;end", false},
                 {"https://", false},
                 {"", false},
                 {"https://example.org/a b", false},
                 {"https://example.org/\nmarket://x", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HouseAdUtils::OpenLink(c.link, "Test"), c.opens) << c.link;
    }
    // Four addresses reached the platform, matching the four cases marked true; refused links
    // never get there.
    EXPECT_EQ(engine::Platform::Current().OpenedUrls().size(), 4u);
    EXPECT_TRUE(world.Log().Has("Test: Link not opened - \"javascript:alert(1)\""));
}

TEST(HouseAdUtilsTest, ValuesStayOneParameterAndNumbersAreWhole) {
    struct Escape {
        const char* value;
        // Letters, digits and - . _ ~ pass unchanged, and every other byte becomes % with two
        // uppercase hex digits. Escaping & and = keeps "7&bid=evil" from adding a second
        // parameter. Escapes go by byte, not by character: ž is two bytes in UTF-8 and gives
        // %C5%BE.
        const char* wire;
    } escapes[] = {{"com.fernlake.merry_larks-2~", "com.fernlake.merry_larks-2~"},
                   {"6595A1B2c3d4e5f6", "6595A1B2c3d4e5f6"},
                   {"7&bid=evil", "7%26bid%3Devil"},
                   {"a b#c?d/e%f+", "a%20b%23c%3Fd%2Fe%25f%2B"},
                   {"ž", "%C5%BE"}};
    for (const Escape& e : escapes) {
        EXPECT_EQ(HouseAdUtils::EscapeParameter(e.value), e.wire);
    }
    struct Number {
        const char* text;
        bool ok;
        int value;
    } numbers[] = {{"30", true, 30},        {"-5", true, -5},  {"+5", true, 5},
                   {"", false, 0},          {"ten", false, 0}, {"3.5", false, 0},
                   {"30 ", false, 0},       {"+-5", false, 0}, {"2147483647", true, 2147483647},
                   {"2147483648", false, 0}};
    for (const Number& n : numbers) {
        // Reset for each case, so a failed parse must leave 0 here and not a partial result such
        // as the 3 of "3.5".
        int value = 0;
        EXPECT_EQ(HouseAdUtils::ParseInt32(n.text, value), n.ok) << n.text;
        EXPECT_EQ(value, n.value) << n.text;
    }
}
