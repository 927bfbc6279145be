/*
 * Drives the app from start-up through navigation. Awake prepares the data, hides the screens,
 * shows the start screen and schedules the main menu; from then on the button handlers move
 * between screens. A handler that changes screen usually logs its event, calls DisableAllScreens
 * and opens its target, while the settings open on top of what is there. The chosen kind is kept
 * in Session, so that leaving a game reopens the list it came from.
 */
#include "app/UIMainScreen.h"

#include "app/MusicPlayer.h"
#include "app/ScreenFade.h"
#include "app/Session.h"
#include "app/UICreditsMenu.h"
#include "app/UIFavButton.h"
#include "app/UIPlayMenu.h"
#include "app/UISelectionMenu.h"
#include "app/UISettingsScreen.h"
#include "app/UIWelcomeMenu.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/time/Time.h"
#include "localization/CustomLocalization.h"
#include "localization/LanguageUtils.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"

engine::Ref<UIMainScreen> UIMainScreen::instance;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::App, "UIMainScreen",
                                 [] { UIMainScreen::instance.Reset(); });

// Every event goes out under this name, with the app's own name as its one parameter.
constexpr const char* kAnalyticsEventName = "fb_mobile_spent_credits";

}  // namespace

void UIMainScreen::Awake() {
    instance = *this;
    // The catalogue is built once per run: a start-up component that already built it wins.
    if (!Config::instance()) {
        Config::Init();
    }
    FavManager::Initialization();
    toolkit::LocalizationTable::SetLanguage(CustomLocalization::DetectLanguage({}));
    // This hides the start screen too, so it has to run before menuStart is switched on below.
    DisableAllScreens();
    CallAfter(welcomeScreenDelay, [this] { OnBtnClickToWelcomeMenu(); });
    if (menuStart) {
        menuStart->SetActive(true);
    }
    FavoriteCount();
    // The count is worded in the interface language, which the settings change over the menu.
    onLanguageChanged_ = Session::onSettingsLanguageChanged().Connect([this] { FavoriteCount(); });
    // A kit that is already running only needs activating; otherwise activation waits for
    // InitCallback.
    if (engine::AnalyticsKit::IsInitialized()) {
        engine::AnalyticsKit::ActivateApp();
    } else {
        // Both callbacks hold a Ref instead of a bare pointer, so a call that comes after this
        // controller is gone does nothing.
        const engine::Ref<UIMainScreen> self(this);
        engine::AnalyticsKit::Init(
            [self] {
                if (self) {
                    self->InitCallback();
                }
            },
            [self](bool isGameShown) {
                if (self) {
                    self->OnHideApp(isGameShown);
                }
            });
    }
}

void UIMainScreen::Start() {
    UnmuteEffectsIfEnabled();
}

void UIMainScreen::OnDestroyed() {
    // The handler captures a bare this, so the connection must be cut before the object goes.
    onLanguageChanged_.Disconnect();
    // If another controller has since taken over the static reference in Awake, destroying this
    // one must not clear it.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

// Only ever lifts the mute: with sounds disabled it changes nothing.
void UIMainScreen::UnmuteEffectsIfEnabled() {
    if (SoundManager::SoundsEnabled()) {
        SoundManager::SetSoundMute(false);
    }
}

void UIMainScreen::OnBtnClickToWelcomeMenu() {
    LogEvent("Event-OnBtnClickToWelcomeMenu");
    // The timer set in Awake calls this as well, so a second call must not pull the user back to
    // the main menu from another screen. It is still logged.
    if (startScreenPassed) {
        return;
    }
    DisableAllScreens();
    OnBtnClickToMainMenu();
    startScreenPassed = true;
}

void UIMainScreen::OnBtnClickToMainMenu() {
    LogEvent("Event-OnBtnClickToMainMenu");
    DisableAllScreens();
    ShowMainMenu();
}

void UIMainScreen::OnBtnClickBackToMainMenu() {
    LogEvent("Event-OnBtnClickBackToMainMenu");
    DisableAllScreens();
    // The favourites may have changed since the menu was last shown, so they are counted again
    // before it appears.
    FavoriteCount();
    ShowMainMenu();
}

void UIMainScreen::OnBtnClickPlayGumption() {
    LogEvent("Event-OnBtnClickPlayGumption");
    PlayGame(GameType::Gumption);
}

void UIMainScreen::OnBtnClickPlayImagination() {
    LogEvent("Event-OnBtnClickPlayImagination");
    PlayGame(GameType::Imagination);
}

void UIMainScreen::OnBtnClickPlayEducation() {
    LogEvent("Event-OnBtnClickPlayEducation");
    PlayGame(GameType::Education);
}

void UIMainScreen::OnBtnClickPlayFavorite() {
    LogEvent("Event-OnBtnClickPlayFavorite");
    PlayGame(GameType::Favorite);
}

void UIMainScreen::PlayGame(GameType gameType) {
    LogEvent("PlayGame-" + std::string(GameTypeName(gameType)));
    // Kept for OnBtnClickBackToSelectionMenu, which reopens the list with this kind.
    Session::selectedGameType = gameType;
    DisableAllScreens();
    if (menuSelection) {
        menuSelection->Show(true, gameType);
    }
}

// The kind passed here is the game's own, while Session keeps the kind of the list. A Gumption
// game opened from the favourites gives Gumption to the switch and the player, yet the way back
// leads to Favorite.
void UIMainScreen::OnBtnClickPlayMenu(GameType gameType, int index, DataRecodPtr dataRecod) {
    LogEvent("Event-OnBtnClickPlayMenu");
    LogEvent("PlayMenu-" + std::string(GameTypeName(gameType)) + "-" + std::to_string(index));
    if (menuSelection) {
        menuSelection->Show(false, GameType::None);
    }
    if (menuPlay) {
        menuPlay->Show(true);
    }
    if (favButton) {
        favButton->SetData(gameType, dataRecod);
    }
    if (musicPlayer) {
        // The reset comes before SetData, so that it cannot undo what the new game sets up.
        musicPlayer->Reset();
        musicPlayer->SetData(gameType, index, dataRecod, false);
    }
}

void UIMainScreen::OnBtnClickBackToSelectionMenu() {
    LogEvent("Event-OnBtnClickBackToSelectionMenu");
    DisableAllScreens();
    if (musicPlayer) {
        // Playback is stopped before the player is reset and the list comes back.
        musicPlayer->Stop();
        musicPlayer->Reset();
    }
    if (menuSelection) {
        menuSelection->Show(true, Session::selectedGameType);
    }
    UnmuteEffectsIfEnabled();
}

void UIMainScreen::OnBtnClickCredits() {
    LogEvent("Event-OnBtnClickCredits");
    DisableAllScreens();
    engine::Log::Info("Press OnBtnClickCredits!", Name());
    if (menuCredits) {
        menuCredits->Show(true);
    }
}

void UIMainScreen::OnBtnClickBackFromCreditsMenu() {
    LogEvent("Event-OnBtnClickBackFromCreditsMenu");
    DisableAllScreens();
    engine::Log::Info("Press OnBtnClickBackFromCreditsMenu!", Name());
    ShowMainMenu();
}

void UIMainScreen::OnBtnClickOptions() {
    LogEvent("Event-OnBtnClickOptions");
    engine::Log::Info("Press OnBtnClickOptions!", Name());
    // Over the current screen, which stays visible beneath it.
    if (settingsScreen) {
        settingsScreen->Show(true);
    }
}

void UIMainScreen::OnBtnClickPlayMusic() {
    LogEvent("Event-OnBtnClickPlayMusic");
    engine::Log::Info("Press OnBtnClickPlayMusic!", Name());
    if (musicPlayer) {
        musicPlayer->Play();
    }
}

// Each reference is optional, and a scene that leaves one unset just skips that screen. The
// settings are included, so navigating elsewhere closes them too.
void UIMainScreen::DisableAllScreens() {
    if (menuStart) {
        menuStart->SetActive(false);
    }
    if (menuWelcome) {
        menuWelcome->Show(false);
    }
    if (menuPlay) {
        menuPlay->Show(false);
    }
    if (menuMain) {
        menuMain->SetActive(false);
    }
    if (menuSelection) {
        menuSelection->Show(false, GameType::None);
    }
    if (menuCredits) {
        menuCredits->Show(false);
    }
    if (settingsScreen) {
        settingsScreen->Show(false);
    }
}

void UIMainScreen::ShowMainMenu() {
    // A menu that is already active is left alone, so it does not fade in twice.
    if (menuMain && !menuMain->ActiveSelf()) {
        menuMain->SetActive(true);
        ScreenFade::In(*menuMain);
    }
}

std::string UIMainScreen::GamesCountText(int count) {
    return LanguageUtils::GetUnits(count, "Games", "{0} {1}");
}

void UIMainScreen::FavoriteCount() {
    if (!_menuFavoriteGameCountLabel) {
        return;
    }
    int count = 0;
    // Sums over all kinds: 2 games under one and 3 under another are shown as 5.
    for (const auto& [kind, games] : FavManager::GetFavDict()) {
        count += static_cast<int>(games.size());
    }
    _menuFavoriteGameCountLabel->SetText(GamesCountText(count));
}

void UIMainScreen::LogEvent(const std::string& eventName) {
    engine::Log::Info("Logging event: " + eventName, "UIMainScreen");
    engine::AnalyticsKit::LogAppEvent(kAnalyticsEventName, std::nullopt, {{"event", eventName}});
}

void UIMainScreen::InitCallback() {
    // The callback is given no result, so success is read from the kit itself.
    if (engine::AnalyticsKit::IsInitialized()) {
        engine::AnalyticsKit::ActivateApp();
    } else {
        engine::Log::Warning("Failed to initialize the analytics kit", Name());
    }
}

void UIMainScreen::OnHideApp(bool isGameShown) {
    // Scale 0 stops game time, but the ScreenFade motions ignore the time scale and run on.
    engine::Time::SetScale(isGameShown ? 1 : 0);
}
