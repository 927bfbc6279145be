#include "app/UIFavButton.h"

#include "catalogue/FavManager.h"
#include "toolkit/Button.h"

void UIFavButton::Start() {
    if (buttonFaw) {
        buttonFaw->SetOnClick([self = engine::Ref<UIFavButton>(this)] {
            if (self) {
                self->OnBtnClickUpdateFawList();
            }
        });
    }
}

void UIFavButton::SetData(GameType kind, DataRecodPtr game) {
    gameType = kind;
    dataRecod = std::move(game);
    UpdateFawState();
}

void UIFavButton::UpdateFawState() {
    if (buttonFaw) {
        const bool favourite = dataRecod && FavManager::Containts(gameType, dataRecod);
        buttonFaw->SetNormalSprite(favourite ? FAV_ON_ICON : FAV_OFF_ICON);
    }
}

void UIFavButton::OnBtnClickUpdateFawList() {
    if (!dataRecod) {
        return;  // no game opened yet
    }
    if (FavManager::Containts(gameType, dataRecod)) {
        FavManager::Delete(gameType, dataRecod);
    } else {
        FavManager::Add(gameType, dataRecod);
    }
    UpdateFawState();
}
