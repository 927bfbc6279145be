#include "app/UIPlayMenu.h"

#include "app/MusicPlayer.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "engine/core/ObjectTemplate.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/ScrollView.h"

void UIPlayMenu::Show(bool show) {
    Owner().SetActive(show);
    if (!show) {
        return;
    }
    SetData(Session::selectedGameType);
    if (SoundManager::SoundsEnabled()) {
        SoundManager::SetSoundMute(true);
    }
}

void UIPlayMenu::SetData(GameType gameType) {
    if (!uiGrid) {
        return;
    }
    uiGrid->Clear();
    FillView(gameType);
    uiGrid->onReposition = [view = uiScrollView] {
        if (view) {
            view->ResetPosition();
        }
    };
    uiGrid->Reposition();
}

void UIPlayMenu::FillView(GameType gameType) {
    if (!uiGrid || !selectionMenuItem) {
        return;
    }
    // For Favorite the catalogue has no list, so the next-games list stays empty.
    const auto list = Config::ListByType(gameType);
    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
        const DataRecodPtr& game = (*list)[static_cast<std::size_t>(i)];
        if (!SoundManager::LoadAudioClipFromResources(SelectableSongItem::ClipPath(*game))) {
            continue;
        }
        engine::SceneObject* entry = engine::Clone(*selectionMenuItem, &uiGrid->Owner());
        if (!entry) {
            return;
        }
        entry->SetActive(true);
        if (auto* button = entry->GetComponentInChildren<toolkit::Button>(true)) {
            button->SetOnClick([player = musicPlayer, i] {
                if (player) {
                    player->PlayNext(i);
                }
            });
        }
        if (auto* item = entry->GetComponentInChildren<SelectableSongItem>(true)) {
            item->SetData(game);
        }
    }
}
