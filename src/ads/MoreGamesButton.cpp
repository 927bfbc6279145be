/*
 * Connects the button on this object to the manager's pop-up. The manager is looked up at each
 * tap, not kept, so the button may exist before the manager has started or after it is gone.
 */
#include "ads/MoreGamesButton.h"

#include "ads/MoreGamesManager.h"
#include "engine/Log.h"
#include "toolkit/Button.h"

void MoreGamesButton::Awake() {
    if (auto* button = GetComponent<toolkit::Button>()) {
        const engine::Ref<MoreGamesButton> self(*this);
        button->onClick.Add([self] {
            if (self) {
                self->ButtonEvent_OnClicked();
            }
        });
    } else {
        engine::Log::Error("MoreGamesButton: Missing [Button] component !");
    }
}

void MoreGamesButton::ButtonEvent_OnClicked() {
    MoreGamesManager* manager = MoreGamesManager::Instance();
    if (manager && manager->IsMoreGamesPopupReadyToShow()) {
        manager->ShowMoreGamesPopup();
    } else {
        engine::Log::Warning("MoreGamesButton: More games pop up is still loading !");
    }
}
