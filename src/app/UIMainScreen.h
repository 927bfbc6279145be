// UIMainScreen: the main controller. It starts the app (catalogue, favourites, interface
// language, analytics), shows the start screen and then the main menu, and carries the
// handlers of every navigation button; each handler reports an analytics event.
//
// The scene sets the screen references before the controller wakes; the start-up runs in
// Awake, before the first frame.
#pragma once

#include <string>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Label;
}
class UIWelcomeMenu;
class UISelectionMenu;
class UIPlayMenu;
class UICreditsMenu;
class UISettingsScreen;
class UIFavButton;
class MusicPlayer;

class UIMainScreen : public engine::Component {
public:
    // The running controller; the selection menu reaches it through here.
    static engine::Ref<UIMainScreen> instance;

    // The screens, set in the scene.
    engine::Ref<engine::SceneObject> menuStart;
    engine::Ref<UIWelcomeMenu> menuWelcome;
    engine::Ref<engine::SceneObject> menuMain;
    engine::Ref<UISelectionMenu> menuSelection;
    engine::Ref<UIPlayMenu> menuPlay;
    engine::Ref<UICreditsMenu> menuCredits;
    engine::Ref<UISettingsScreen> settingsScreen;
    // The play menu's favourite switch and track player.
    engine::Ref<UIFavButton> favButton;
    engine::Ref<MusicPlayer> musicPlayer;
    // Optional: the main menu's number of favourite games.
    engine::Ref<toolkit::Label> _menuFavoriteGameCountLabel;

    // Seconds of game time the start screen stays before the main menu opens by itself.
    float welcomeScreenDelay = 2;
    bool startScreenPassed = false;

    void OnBtnClickToWelcomeMenu();
    void OnBtnClickToMainMenu();
    void OnBtnClickBackToMainMenu();
    void OnBtnClickPlayGumption();
    void OnBtnClickPlayImagination();
    void OnBtnClickPlayEducation();
    void OnBtnClickPlayFavorite();
    void PlayGame(GameType gameType);
    // A game picked in the selection menu, with its own kind and its index in the list the
    // menu built it from.
    void OnBtnClickPlayMenu(GameType gameType, int index, DataRecodPtr dataRecod);
    void OnBtnClickBackToSelectionMenu();
    void OnBtnClickCredits();
    void OnBtnClickBackFromCreditsMenu();
    void OnBtnClickOptions();
    void OnBtnClickPlayMusic();
    void ShowHouseAds() {}
    void HideHouseAds() {}

    void DisableAllScreens();
    void ShowMainMenu();
    void FavoriteCount();
    // The number with the word for games in the interface language, in the form the number
    // takes ("1 game", "3 games"; "21 игра", "22 игры", "25 игр"; "21 spēle", "11 spēles").
    static std::string GamesCountText(int count);

    // Writes the event to the log and reports it to the analytics kit.
    static void LogEvent(const std::string& eventName);
    void InitCallback();
    // The analytics kit hides the app (false) or shows it again (true): game time stands
    // still while it is hidden.
    void OnHideApp(bool isGameShown);

    void Awake() override;
    void Start() override;
    void OnDestroyed() override;

private:
    static void UnmuteEffectsIfEnabled();

    engine::ScopedConnection onLanguageChanged_;
};
