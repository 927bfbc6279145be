/*
 * Builds the list of games to play next and keeps it in step with the music player. Show and a
 * language change both go through SetData, which empties the grid, clones an entry for each game
 * with a track, lays the grid out and marks the loaded game. Update compares the player's game
 * with marked_ on each frame, so a game started elsewhere moves the mark too, and then the
 * centring. A rebuild, or the list going out of sight, clears centred_, which makes Update centre
 * again.
 */
#include "app/UIPlayMenu.h"

#include "app/MusicPlayer.h"
#include "app/ScreenFade.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "app/UIFavButton.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/core/ObjectTemplate.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"
#include "toolkit/SpringPanel.h"
#include "util/UICenterOnClick.h"

void UIPlayMenu::Awake() {
    // The entries show each track's length and leave out games without a track: both change
    // with the language.
    onLanguageChanged_ = Session::onSettingsLanguageChanged().Connect([this] {
        // A hidden screen can skip the rebuild, because Show calls SetData when it next opens.
        if (Owner().ActiveSelf()) {
            SetData(Session::selectedGameType);
        }
    });
}

void UIPlayMenu::Update() {
    // This runs before the centring below, so a newly loaded game is marked and scrolled to in the
    // same frame.
    if (musicPlayer && musicPlayer->LoadedGame() != marked_) {
        MarkPlaying();
    }
    // The list opens on the game playing, and follows when another one starts.
    toolkit::ScrollView* view = uiScrollView.Get();
    if (!view || !view->Owner().ActiveInHierarchy()) {
        centred_ = false;
        return;
    }
    // If A was centred and B gets loaded, centredOn_ is A and marked_ is B, so the list scrolls
    // once for B. Both fields change only on success: a false result leaves them alone and the
    // next frame tries again.
    if ((!centred_ || centredOn_ != marked_) && marked_ && CenterOnPlaying(true)) {
        centred_ = true;
        centredOn_ = marked_;
    }
}

bool UIPlayMenu::CenterOnPlaying(bool instant) {
    if (!uiGrid || !marked_) {
        return false;
    }
    engine::SceneObject& grid = uiGrid->Owner();
    for (std::size_t i = 0; i < grid.ChildCount(); ++i) {
        engine::SceneObject& entry = grid.Child(i);
        const auto* item = entry.GetComponent<SelectableSongItem>();
        if (!item || item->Data() != marked_ || !entry.ActiveSelf()) {
            continue;
        }
        auto* center = entry.GetComponentInChildren<UICenterOnClick>(true);
        if (!center || !center->GetPanel()) {
            return false;  // not started yet: the next frame
        }
        center->Center(instant);
        // The first and last games cannot sit in the middle: once there, the list is pulled
        // back to its ends.
        if (auto* spring = center->GetPanel()->Owner().GetComponent<toolkit::SpringPanel>()) {
            // The spring finishes later, when the view may be gone, so the handler keeps a Ref and
            // tests it.
            spring->onFinished = [view = uiScrollView] {
                if (view) {
                    view->RestrictWithinBounds(true);
                }
            };
        }
        return true;
    }
    return false;
}

void UIPlayMenu::MarkPlaying() {
    marked_ = musicPlayer ? musicPlayer->LoadedGame() : nullptr;
    if (!uiGrid) {
        return;
    }
    engine::SceneObject& grid = uiGrid->Owner();
    for (std::size_t i = 0; i < grid.ChildCount(); ++i) {
        engine::SceneObject& entry = grid.Child(i);
        const auto* item = entry.GetComponent<SelectableSongItem>();
        if (engine::SceneObject* icon = entry.Find("IconPlaying"); icon && item) {
            // Without the first test, an entry with no game would match an empty marked_ and show
            // its icon while nothing is loaded.
            icon->SetActive(marked_ && item->Data() == marked_);
        }
    }
}

void UIPlayMenu::OnDestroyed() {
    // The handler captures this, so it must not stay connected once the menu is gone.
    onLanguageChanged_.Disconnect();
}

void UIPlayMenu::Show(bool show) {
    // Read before SetActive changes the flag. Calling Show(true) on a visible screen rebuilds the
    // list but does not fade it in again.
    const bool opening = show && !Owner().ActiveSelf();
    Owner().SetActive(show);
    if (opening) {
        ScreenFade::In(Owner());
    }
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
    MarkPlaying();
    // The entries are new and the list goes back to its start, so the playing game has to be
    // centred again even if it has not changed.
    centred_ = false;
}

void UIPlayMenu::FillView(GameType gameType) {
    if (gameType != GameType::Favorite) {
        AddEntries(gameType, *Config::ListByType(gameType));
        return;
    }
    // A copy: marking or unmarking the game on screen leaves the list it came from as it was.
    const FavManager::FavDict favourites = FavManager::GetFavDict();
    for (const auto& [kind, games] : favourites) {
        AddEntries(kind, games);
    }
}

void UIPlayMenu::AddEntries(GameType kind, const DataRecodList& games) {
    if (!uiGrid || !selectionMenuItem) {
        return;
    }
    for (int i = 0; i < static_cast<int>(games.size()); ++i) {
        const DataRecodPtr& game = games[static_cast<std::size_t>(i)];
        // A skipped game still uses up its index: if the second of three games has no track, the
        // entries carry 0 and 2. The index is thus the position in the list, not in the grid.
        if (!game || !SelectableSongItem::LoadTrack(*game)) {
            continue;
        }
        engine::SceneObject* entry = engine::Clone(*selectionMenuItem, &uiGrid->Owner());
        if (!entry) {
            return;
        }
        entry->SetActive(true);
        if (auto* button = entry->GetComponentInChildren<toolkit::Button>(true)) {
            // A tapped entry scrolls to the middle of the list.
            button->Owner().AddComponent<UICenterOnClick>();
            // The pointer to the game is copied, since for favourites the list itself is a local
            // of FillView and is gone by the time of a tap.
            button->SetOnClick([player = musicPlayer, fav = favButton, kind, i, game] {
                if (fav) {
                    fav->SetData(kind, game);
                }
                if (player) {
                    player->PlayGame(i, game);
                }
            });
        }
        if (auto* item = entry->GetComponentInChildren<SelectableSongItem>(true)) {
            item->SetData(game);
        }
    }
}
