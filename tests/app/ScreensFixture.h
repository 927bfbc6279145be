// ScreensFixture: the app's own start scene in a headless world, with handles on the parts
// the screen tests look at. Tests set up the stored preferences (and the screen's shape) first,
// then Build(), then tap the screens as a person would and move the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/KeyboardShortcuts.h"
#include "app/MusicPlayer.h"
#include "app/ObjectState.h"
#include "app/ReadAlong.h"
#include "app/SelectableSongItem.h"
#include "app/UICreditsMenu.h"
#include "app/UIFavButton.h"
#include "app/UIMainScreen.h"
#include "app/UIPlayMenu.h"
#include "app/UISelectionMenu.h"
#include "app/UISettingsScreen.h"
#include "app/UIWelcomeMenu.h"
#include "audio/SoundManager.h"
#include "audio/UIMusicButton.h"
#include "audio/UISoundButton.h"
#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Ref.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"
#include "toolkit/Sprite.h"
#include "toolkit/UiCamera.h"

namespace screens_test {

using engine::Ref;

// A rectangle on the screen, in pixels, y down.
struct ScreenRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    bool Overlaps(const ScreenRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};
std::ostream& operator<<(std::ostream& out, const ScreenRect& rect);

class ScreensFixture : public ::testing::Test {
protected:
    testing_support::TempFolder mirror_{"merrylarks-resources"};
    testing_support::HeadlessWorld world;

    // Makes the app find its resources in a copy of the build's that lacks `missing` (paths
    // such as "English/WhereHeLives.ogg"); the tables still come from the sources. Call before
    // Build.
    void UseResourcesWithout(const std::vector<std::string>& missing);
    // The screen's size in pixels; call before Build (the scene lays out for its shape).
    void UseScreen(int width, int height);

    // Loads the app's start scene; the controller starts the app as it joins it.
    void Build();

    // A tap on the button's widget, at its centre on the screen, through the UI camera, then
    // a frame. Fails when something else would take the tap there (covered, or out of sight).
    // A list entry is scrolled into its window first, as a finger would. A test's own button
    // that is on no screen (no widget) is clicked directly.
    void Click(const Ref<toolkit::Button>& button);
    void Click(toolkit::Button* button);
    // A press and release at a point of the screen, then a frame.
    void TapAt(engine::Vector2 screen);
    // A finger drag from `from` to `to` (screen pixels) in `steps` moves, a frame each.
    void DragOnScreen(engine::Vector2 from, engine::Vector2 to, int steps = 10);
    // The names of the screens shown, in the controller's order.
    std::vector<std::string> VisibleScreens() const;
    // The analytics events the controller reported ("event" of each), and those since `from`.
    static std::vector<std::string> Events(std::size_t from = 0);
    // The active entries of a list grid, in order.
    static std::vector<engine::SceneObject*> Entries(const Ref<toolkit::Grid>& grid);
    static toolkit::Button& EntryButton(engine::SceneObject& entry);
    static SelectableSongItem& EntryItem(engine::SceneObject& entry);
    // From the main menu: the kind's list, then its entry `index` (by list position).
    void OpenGame(GameType kind, int entry);
    // The whole way to the play menu of WhatIf (the ninth Imagination game), which has a
    // long text with cues in every language.
    void OpenWhatIf() {
        Build();
        ToMainMenu();
        OpenGame(GameType::Imagination, 8);
        ASSERT_EQ(player->trackId, "config.TrackId_WhatIf");
    }
    // Lets `seconds` of a track play in frames of a tenth of a second: long stretches of a
    // track need not be drawn sixty times a second.
    void PlayOn(double seconds);
    // The main menu, past the start screen.
    void ToMainMenu();

    // Where a widget is on the screen.
    static ScreenRect RectOf(const toolkit::Widget& widget);
    // The window of a clipping panel on the screen.
    static ScreenRect ClipOf(const toolkit::ScrollView& view);
    // The screen rectangle around four corners in the root's world.
    static ScreenRect ScreenBounds(const std::array<engine::Vector3, 4>& corners);
    // The screen painted as it is now, in memory.
    sdl::OffscreenScreen& Paint();
    // The screen pixels (x, y) that `label` paints: those that change by a visible step when
    // it is made transparent, the screen painted with it and without it (one frame between;
    // its alpha is put back after).
    std::vector<std::pair<int, int>> PixelsPaintedBy(toolkit::Label& label);

    // The controller and its screens.
    Ref<UIMainScreen> main;
    Ref<KeyboardShortcuts> keys;
    Ref<engine::SceneObject> start, mainMenu;
    Ref<UIWelcomeMenu> welcome;
    Ref<UISelectionMenu> selection;
    Ref<UIPlayMenu> play;
    Ref<UICreditsMenu> credits;
    Ref<UISettingsScreen> settings;
    Ref<toolkit::UiCamera> camera;

    // Start screen: a tap anywhere.
    Ref<toolkit::Button> startSkip;
    // Main menu.
    Ref<toolkit::Label> favoriteCount;
    Ref<toolkit::Button> gumption, imagination, education, favorite, creditsButton, options;
    // Selection menu.
    Ref<toolkit::Label> selectionTitle, selectionCount;
    Ref<toolkit::Sprite> selectionIcon;
    Ref<toolkit::Grid> selectionGrid;
    Ref<toolkit::ScrollView> selectionView;
    Ref<toolkit::Button> selectionBack, selectionOptions;
    // Play menu.
    Ref<MusicPlayer> player;
    Ref<ReadAlong> readAlong;
    Ref<UIFavButton> fav;
    Ref<toolkit::Button> favButton, playButton, playBack, nextGamesButton, playOptions;
    Ref<toolkit::Label> title, text, time;
    Ref<toolkit::ScrollView> textView, nextView;
    Ref<toolkit::Slider> slider;
    Ref<ObjectState> sliderState;
    Ref<engine::SceneObject> textViewWidget, nextViewWidget;
    Ref<toolkit::Grid> nextGrid;
    // Credits and settings.
    Ref<toolkit::Button> creditsBack, languageEN, languageLV, languageRU, settingsClose;
    Ref<UISoundButton> soundButton;
    Ref<UIMusicButton> musicButton;
    Ref<toolkit::Label> soundLabel, musicLabel;

private:
    std::unique_ptr<sdl::OffscreenScreen> screen_;
};

}  // namespace screens_test
