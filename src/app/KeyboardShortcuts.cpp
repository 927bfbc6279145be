/*
 * Gives each frame's key presses to a single layer, the topmost one showing. Update() tries the
 * layers from top to bottom, and a layer that shows ends the search even when it has no use for
 * the key, so nothing leaks to the screens beneath. The order of the tests must therefore match
 * the order in which the layers cover one another. On the app's own screens Escape calls the same
 * kind of OnBtnClick handler as a button.
 */
#include "app/KeyboardShortcuts.h"

#include "ads/HouseAdUtils.h"
#include "ads/HouseAdsManager.h"
#include "ads/MoreGamesManager.h"
#include "app/MusicPlayer.h"
#include "app/UICreditsMenu.h"
#include "app/UIGalleryScreen.h"
#include "app/UIMainScreen.h"
#include "app/UIPlayMenu.h"
#include "app/UISelectionMenu.h"
#include "app/UISettingsScreen.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"

namespace {

// For screens held as components; the overload below takes bare scene objects. Both count an unset
// reference as not shown.
template <class T>
bool Shown(const engine::Ref<T>& screen) {
    return screen && screen->Owner().ActiveSelf();
}

bool Shown(const engine::Ref<engine::SceneObject>& screen) {
    return screen && screen->ActiveSelf();
}

}  // namespace

void KeyboardShortcuts::Update() {
    UIMainScreen* main = mainScreen ? mainScreen.Get() : UIMainScreen::instance.Get();
    if (!main) {
        return;
    }
    using engine::Input;
    using engine::KeyCode;
    // Read once for the layers below that use it; the main menu does not, so Escape does nothing
    // there.
    const bool escape = Input::GetKeyDown(KeyCode::Escape);

    // A full-screen ad or the more-games pop-up covers everything: Escape closes it as its
    // close button does, and no key reaches the screens behind it.
    if (HouseAdUtils::InputBehindTheAdIsOff()) {
        MoreGamesManager* moreGames = MoreGamesManager::Instance();
        // The pop-up is tried before the ad, so if both are up, one press closes the pop-up alone.
        if (escape && moreGames && moreGames->IsOpen()) {
            moreGames->CloseMoreGamesPopup();
        } else if (escape && HouseAdsManager::Instance()) {
            HouseAdsManager::Instance()->HideInterstitialAd();
        }
        return;
    }

    // The gallery lies over every screen.
    if (gallery && gallery->Shown()) {
        if (escape) {
            gallery->Show(false);
        } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
            gallery->NextPage();
        } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            gallery->PreviousPage();
        }
        return;
    }

    // The settings lie over the screen beneath: they take the keys while open.
    if (Shown(main->settingsScreen)) {
        if (escape) {
            main->settingsScreen->OnBtnClickClose();
        }
        return;
    }
    if (Shown(main->menuPlay)) {
        if (escape) {
            main->OnBtnClickBackToSelectionMenu();
        } else if (Input::GetKeyDown(KeyCode::Space)) {
            main->OnBtnClickPlayMusic();
        } else if (main->musicPlayer && Input::GetKeyDown(KeyCode::LeftArrow)) {
            // Without a music player the arrows do nothing, while Space still goes to the main
            // screen's handler.
            main->musicPlayer->SeekBy(-kSeekSeconds);
        } else if (main->musicPlayer && Input::GetKeyDown(KeyCode::RightArrow)) {
            main->musicPlayer->SeekBy(kSeekSeconds);
        }
        return;
    }
    if (Shown(main->menuSelection)) {
        if (escape) {
            main->OnBtnClickBackToMainMenu();
        }
        return;
    }
    if (Shown(main->menuCredits)) {
        if (escape) {
            main->OnBtnClickBackFromCreditsMenu();
        }
        return;
    }
    if (Shown(main->menuMain)) {
        // One chain, so of several digits pressed in the same frame only the lowest counts.
        if (Input::GetKeyDown(KeyCode::Alpha1)) {
            main->OnBtnClickPlayGumption();
        } else if (Input::GetKeyDown(KeyCode::Alpha2)) {
            main->OnBtnClickPlayImagination();
        } else if (Input::GetKeyDown(KeyCode::Alpha3)) {
            main->OnBtnClickPlayEducation();
        } else if (Input::GetKeyDown(KeyCode::Alpha4)) {
            main->OnBtnClickPlayFavorite();
        }
    }
}
