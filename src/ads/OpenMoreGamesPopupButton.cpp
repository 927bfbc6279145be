/*
 * Opens the more-games pop-up on a click, provided its manager exists and reports itself ready.
 */
#include "ads/OpenMoreGamesPopupButton.h"

#include "ads/MoreGamesManager.h"
#include "engine/Log.h"

void OpenMoreGamesPopupButton::OnClick() {
    // Leaving here drops the whole click: a disabled button runs neither its handlers nor the
    // pop-up.
    if (!interactable) {
        return;
    }
    toolkit::canvas::Button::OnClick();
    TryToOpenMoreGamesPopup();
}

void OpenMoreGamesPopupButton::TryToOpenMoreGamesPopup() {
    MoreGamesManager* manager = MoreGamesManager::Instance();
    if (manager && manager->IsMoreGamesPopupReadyToShow()) {
        manager->ShowMoreGamesPopup();
    } else {
        engine::Log::Warning("OpenMoreGamesPopupButton: More games popup not yet ready !");
    }
}
