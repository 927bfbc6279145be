/*
 * Keeps the favourite icon in step with one game's mark. SetData stores the game and redraws; a
 * click toggles the game in FavManager, redraws and then floats the change. The icon is decided by
 * asking FavManager each time, not by a flag held here.
 */
#include "app/UIFavButton.h"

#include "catalogue/FavManager.h"
#include "engine/core/Transform.h"
#include "gui/GuiBase.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/TextAnimation.h"
#include "toolkit/Button.h"

void UIFavButton::Start() {
    if (buttonFaw) {
        // The handler holds a Ref and checks it before use, so a click that outlives this
        // component does nothing.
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
        // With no game set, the icon is the "off" one.
        const bool favourite = dataRecod && FavManager::Containts(gameType, dataRecod);
        buttonFaw->SetNormalSprite(favourite ? FAV_ON_ICON : FAV_OFF_ICON);
    }
}

void UIFavButton::OnBtnClickUpdateFawList() {
    if (!dataRecod) {
        return;  // no game opened yet
    }
    // Asked before the change, because afterwards the answer is reversed; ShowChange needs to know
    // which way it went.
    const bool adding = !FavManager::Containts(gameType, dataRecod);
    if (adding) {
        FavManager::Add(gameType, dataRecod);
    } else {
        FavManager::Delete(gameType, dataRecod);
    }
    UpdateFawState();
    ShowChange(adding);
}

void UIFavButton::ShowChange(bool added) {
    // Screens built without the interface's templates simply show no text.
    const GuiBasePrefabs* prefabs = GuiBase::GuiPrefabs();
    if (!prefabs || !prefabs->floatingTextPrefab) {
        return;
    }
    TextAnimation* text = GuiBase::GetFloatingText();
    if (!text) {
        return;
    }
    // Under the heart, rising onto it as it fades: clear of the title and of the screen's top.
    text->SetPosition(GetTransform().Position() + engine::Vector3{0, -80, 0});
    text->SetColor(added ? kColorAdded : kColorRemoved);
    text->StartAnimation(false);
    text->SetText(added ? "+1" : "-1", true);
}
