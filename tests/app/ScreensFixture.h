// ScreensFixture: a small scene with every screen of the app, wired the way the real scene
// wires them: the controller with its screen references, the list entry template, the play
// menu's track player and favourite switch, the settings with their language, sound and music
// buttons, and every button bound to its handler. Tests set up the stored preferences first,
// then Build(), then tap buttons and move the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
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

class ScreensFixture : public ::testing::Test {
protected:
    testing_support::TempFolder mirror_{"merrylarks-resources"};
    testing_support::HeadlessWorld world;

    // Makes the app find its resources in a copy of the build's that lacks `missing` (paths
    // such as "English/WhereHeLives.ogg"); the tables still come from the sources. Call before
    // Build.
    void UseResourcesWithout(const std::vector<std::string>& missing);

    // Builds the scene; the controller starts the app as it joins it.
    void Build();

    // What a tap on the button does, then a frame.
    void Click(const Ref<toolkit::Button>& button);
    void Click(toolkit::Button* button);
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

    // Main menu.
    Ref<toolkit::Label> favoriteCount;
    Ref<toolkit::Button> gumption, imagination, education, favorite, creditsButton, options;
    // Selection menu.
    Ref<toolkit::Label> selectionTitle, selectionCount;
    Ref<toolkit::Sprite> selectionIcon;
    Ref<toolkit::Grid> selectionGrid;
    Ref<toolkit::Button> selectionBack;
    // Play menu.
    Ref<MusicPlayer> player;
    Ref<ReadAlong> readAlong;
    Ref<UIFavButton> fav;
    Ref<toolkit::Button> favButton, playButton, playBack;
    Ref<toolkit::Label> title, text, time;
    Ref<toolkit::ScrollView> textView;
    Ref<toolkit::Slider> slider;
    Ref<ObjectState> sliderState;
    Ref<engine::SceneObject> textViewWidget, nextViewWidget;
    Ref<toolkit::Grid> nextGrid;
    // Credits and settings.
    Ref<toolkit::Button> creditsBack, languageEN, languageLV, languageRU, settingsClose;
    Ref<UISoundButton> soundButton;
    Ref<UIMusicButton> musicButton;
    Ref<toolkit::Label> soundLabel, musicLabel;
};

}  // namespace screens_test
