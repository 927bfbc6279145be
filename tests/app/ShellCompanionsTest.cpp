// The shell's small companions: the welcome text, the preloader, the web button and the
// click sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/ClickPlayer.h"
#include "app/ScreensFixture.h"
#include "app/UIPreloaderScreen.h"
#include "app/UIWebButton.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"
#include "toolkit/Root.h"
#include "toolkit/SoundVolume.h"

namespace screens_test {
namespace {

// Builds the fixture's screens, then works small helpers found in them or attached to objects
// created on the spot. Each is judged by what it leaves behind: object state, the log, opened
// addresses, analytics events or sound. Time moves only when a test calls Step or Advance, so the
// order of calls matters: a removed object is looked for after a step, and a playing sound is
// counted before time passes.
class ShellCompanionsTest : public ScreensFixture {};

TEST_F(ShellCompanionsTest, TheWelcomeScreenShowsItsTextFromTheTop) {
    Build();
    // Scrolls the text away first, so that the zero offset below proves that Show puts it back.
    welcome->uiScrollViewText->MoveRelative({0, 300});
    welcome->Show(true);
    EXPECT_TRUE(welcome->Owner().ActiveSelf());
    EXPECT_EQ(welcome->labelText->GetComponent<toolkit::Localize>()->Key(),
              "menuWelcome.labelText");
    EXPECT_EQ(welcome->labelText->Text(), toolkit::LocalizationTable::Get("menuWelcome.labelText"));
    EXPECT_EQ(welcome->uiScrollViewText->DragAmount().y, 0);
    welcome->Show(false);
    EXPECT_FALSE(welcome->Owner().ActiveSelf());
}

TEST_F(ShellCompanionsTest, ThePreloaderSpinsUnderTheUiRootUntilClosed) {
    engine::Resources::RegisterTemplate(
        UIPreloaderScreen::kTemplatePath, [](engine::SceneObject& root) {
            auto& preloader = root.AddComponent<UIPreloaderScreen>();
            preloader.indicator = root.CreateChild("Indicator").AddComponent<toolkit::Sprite>();
        });
    world.GetScene().CreateRoot("NoInterfaceYet");
    UIPreloaderScreen::Show();  // no UI root to show it under: logged, nothing shown
    EXPECT_TRUE(world.Log().Has("UIPreloaderScreen cteated!"));
    EXPECT_FALSE(UIPreloaderScreen::instance);
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Error), 1);

    Build();
    UIPreloaderScreen::Show();
    ASSERT_TRUE(UIPreloaderScreen::instance);
    // This reference turns false once the object is destroyed, so it can still be asked after the
    // preloader has gone.
    const Ref<engine::SceneObject> shown = UIPreloaderScreen::instance->Owner();
    EXPECT_TRUE(shown->Parent()->GetComponent<toolkit::Root>());
    world.Advance(0.9);
    const engine::Vector3 angles =
        UIPreloaderScreen::instance->indicator->GetTransform().LocalEulerAngles();
    // 0.9 seconds at 100 degrees a second is 90 degrees. Clockwise is negative around z, and the
    // angle is read back as 270 instead of -90.
    EXPECT_NEAR(angles.z, 360 - 90, 1.0) << "100 degrees a second, clockwise";

    UIPreloaderScreen::Close();
    // Close clears the instance at once, but the object itself is checked only after the next step
    // has destroyed it.
    EXPECT_FALSE(UIPreloaderScreen::instance);
    world.Step();
    EXPECT_FALSE(shown);
    UIPreloaderScreen::Close();  // nothing shown: nothing to do

    // Showing it again after closing must make a new object, and RemoveMe is the other way to take
    // it down.
    UIPreloaderScreen::Show();
    const Ref<engine::SceneObject> again = UIPreloaderScreen::instance->Owner();
    UIPreloaderScreen::instance->RemoveMe();
    world.Step();
    EXPECT_FALSE(again);
}

TEST_F(ShellCompanionsTest, TheWebButtonOpensItsAddress) {
    Build();
    auto& object = world.GetScene().CreateRoot("Web");
    auto& web = object.AddComponent<UIWebButton>();
    web.button = object.AddComponent<toolkit::Button>();
    // This handler fails the test if it ever runs, so the web button must replace the handlers and
    // not add its own beside them.
    web.button->onClick.Add([] { ADD_FAILURE() << "replaced by the web button"; });
    web.url = "https://www.example.org/merrylarks";
    // Gives the component a step to take over the button; the button and address are assigned
    // before it.
    world.Step();
    Click(web.button);
    EXPECT_EQ(engine::Platform::Current().OpenedUrls(),
              (std::vector<std::string>{"https://www.example.org/merrylarks"}));
    EXPECT_TRUE(world.Log().Has("Press url!"));
}

TEST_F(ShellCompanionsTest, AClickPlaysItsSoundAndReportsTheObject) {
    Build();
    world.Step();
    auto& object = world.GetScene().CreateRoot("ButtonCredits");
    auto& player = object.AddComponent<ClickPlayer>();
    player.clip = engine::AudioClip::Load("Sounds/click");
    ASSERT_TRUE(player.clip);
    player.OnClick();
    EXPECT_EQ(Events().back(), "Click-ButtonCredits");
    EXPECT_EQ(SoundManager::_instance->soundSource->OneShotsPlaying(), 1);

    SoundManager::SetMusicEnabled(false);  // the clicks follow the music channel's switch
    player.OnClick();
    // No time has passed, so the first click is still playing. A second sound would make this 2,
    // while the event is reported even with the channel off.
    EXPECT_EQ(SoundManager::_instance->soundSource->OneShotsPlaying(), 1);
    EXPECT_EQ(Events().size(), 2u);
}

// Each kind card of the main menu, tapped: its own click event and the click sound, as loud as
// the interface's sound volume says, and still the event when that is 0.
TEST_F(ShellCompanionsTest, EachKindCardClicksUnderItsOwnNameAtTheInterfaceVolume) {
    Build();
    ToMainMenu();
    float peak = 0;
    world.Backend().Audio().SetTap([&peak](const float* samples, int frames) {
        // Each frame holds two samples, one per channel, so the buffer is frames * 2 long.
        for (int i = 0; i < frames * 2; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
    });
    const std::pair<Ref<toolkit::Button>*, const char*> cards[] = {
        {&gumption, "Click-ButtonGumption"},
        {&imagination, "Click-ButtonImagination"},
        {&education, "Click-ButtonEducation"},
        {&favorite, "Click-ButtonFavorite"},
    };
    std::vector<float> loudest;
    // Full volume comes first because the other two peaks are measured against it.
    for (float volume : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(volume);
        toolkit::SoundVolume::Set(volume);
        loudest.push_back(0);
        for (const auto& [card, event] : cards) {
            SCOPED_TRACE(event);
            peak = 0;
            // Remembers how many events there were, so that only those of this tap are looked at.
            // The click must be the first of them, ahead of what opening the list reports.
            const std::size_t before = engine::AnalyticsKit::Events().size();
            Click(*card);
            EXPECT_EQ(Events(before).front(), event);
            // Counted before Advance, while the sound is still playing. At volume 0 none may be
            // started at all.
            EXPECT_EQ(SoundManager::_instance->soundSource->OneShotsPlaying(), volume > 0 ? 1 : 0);
            // Half a second of audio has to pass through the tap before the peak means anything.
            world.Advance(0.5);
            loudest.back() = std::max(loudest.back(), peak);
            Click(selectionBack);
        }
    }
    EXPECT_GT(loudest[0], 0.01f) << "the click is heard";
    // The volume scales samples linearly: half the setting gives half the peak, within 2 percent
    // of the full one.
    EXPECT_NEAR(loudest[1], loudest[0] / 2, loudest[0] * 0.02f);
    EXPECT_EQ(loudest[2], 0);
}

}  // namespace
}  // namespace screens_test
