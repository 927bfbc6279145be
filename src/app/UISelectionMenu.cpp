/*
 * Fills the selection screen with the games of one kind, or with the favourites of every kind.
 * Show leads to SetData, which clears the grid, has FillView set the header and call Fill for the
 * entries, then lays the grid out. A tap on an entry goes to UIMainScreen with the game, its kind
 * and its index. shownType_ keeps the last kind asked for, so that a language change can rebuild
 * the same list.
 */
#include "app/UISelectionMenu.h"

#include <algorithm>

#include "app/LabelKey.h"
#include "app/ScreenFade.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "app/UIMainScreen.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Sprite.h"

engine::Ref<UISelectionMenu> UISelectionMenu::instance;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::App, "UISelectionMenu",
                                 [] { UISelectionMenu::instance.Reset(); });

}  // namespace

std::string UISelectionMenu::IconOf(GameType gameType) {
    switch (gameType) {
        case GameType::Gumption:
            return "type_gumption_icon_01";
        case GameType::Imagination:
            return "type_imagination_icon_01";
        case GameType::Education:
            return "type_educational_icon_01";
        case GameType::Favorite:
            return "fav-icon1";
        default:
            return {};
    }
}

// In the favourites list the entries keep the colours of their own kinds, because FillView passes
// each group's kind to Fill rather than Favorite.
engine::Color UISelectionMenu::TintOf(GameType gameType) {
    switch (gameType) {
        case GameType::Gumption:
            return engine::Color::FromBytes(252, 197, 56);
        case GameType::Imagination:
            return engine::Color::FromBytes(30, 171, 153);
        case GameType::Education:
            return engine::Color::FromBytes(11, 187, 239);
        default:
            return engine::Color::FromBytes(255, 235, 4);
    }
}

void UISelectionMenu::Awake() {
    instance = *this;
    // The template would otherwise show up as an extra entry; Fill switches each clone on.
    if (_selectionMenuItem) {
        _selectionMenuItem->SetActive(false);
    }
    // The count is worded in the language, the entries show each track's length and leave out
    // games without a track: all of it changes with the language.
    onLanguageChanged_ = Session::onSettingsLanguageChanged().Connect([this] {
        // None means that no list has been asked for yet. A hidden menu is left alone, since Show
        // rebuilds it anyway.
        if (Owner().ActiveSelf() && shownType_ != GameType::None) {
            SetData(shownType_);
        }
    });
}

void UISelectionMenu::OnDestroyed() {
    onLanguageChanged_.Disconnect();
    // Another menu may have put itself in instance since, and that one must stay.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

void UISelectionMenu::Show(bool show, GameType gameType) {
    // Read before SetActive changes the flag, so only a hidden menu fades in; a visible one just
    // changes its list.
    const bool opening = show && !Owner().ActiveSelf();
    Owner().SetActive(show);
    if (opening) {
        ScreenFade::In(Owner());
    }
    if (!show) {
        return;
    }
    if (_listWidget) {
        _listWidget->SetActive(true);
    }
    SetData(gameType);
}

void UISelectionMenu::SetData(GameType gameType) {
    // Stored before the grid is checked, so the kind is remembered even when there is nothing to
    // fill.
    shownType_ = gameType;
    if (!_uiGrid) {
        engine::Log::Warning("UISelectionMenu: no grid for the list", Name());
        return;
    }
    _uiGrid->Clear();
    FillView(gameType);
    // Set before Reposition, so the handler is in place when the grid lays out the new entries and
    // the list starts from its beginning. It holds a Ref because it stays on the grid and may run
    // after the view is gone.
    _uiGrid->onReposition = [view = _uiScrollView] {
        if (view) {
            view->ResetPosition();
        }
    };
    _uiGrid->Reposition();
}

void UISelectionMenu::FillView(GameType gameType) {
    if (const std::string icon = IconOf(gameType); !icon.empty() && _icon) {
        _icon->SetSpriteName(icon);
    }
    // The kind's name is appended to the prefix: a kind named X asks for
    // "menuSelection.labelSelectedGameX". A new kind therefore needs its own text in the table.
    SetLabelKey(_selectionMenuSelectGameTypeLabel.Get(),
                "menuSelection.labelSelectedGame" + std::string(GameTypeName(gameType)));
    if (!_uiGrid) {
        return;
    }
    std::size_t count = 0;
    if (gameType != GameType::Favorite) {
        const auto list = Config::ListByType(gameType);
        // This counts the games in the list, not the entries: with 10 games of which 2 have no
        // track, the header says 10 above 8 entries.
        count = list->size();
        Fill(gameType, *list, 0, *_uiGrid);
    } else {
        // A copy: filling must not see the favourites change under it.
        const FavManager::FavDict favourites = FavManager::GetFavDict();
        for (const auto& [kind, games] : favourites) {
            // Each kind is filled from 0, so an entry's index is its place among the favourites of
            // its own kind, not in the whole list.
            Fill(kind, games, 0, *_uiGrid);
            count += games.size();
        }
    }
    if (_selectionMenuSelectGameCountLabel) {
        _selectionMenuSelectGameCountLabel->SetText(
            UIMainScreen::GamesCountText(static_cast<int>(count)));
    }
}

void UISelectionMenu::Fill(GameType gameType, const DataRecodList& dataRecords, int startIndex,
                           toolkit::Grid& uiGrid) {
    if (!_selectionMenuItem) {
        engine::Log::Warning("UISelectionMenu: no entry template", Name());
        return;
    }
    const engine::Color tint = TintOf(gameType);
    // A negative start counts as 0, and a start at or past the end adds nothing. Games left out
    // below still use up their index.
    for (int i = std::max(startIndex, 0); i < static_cast<int>(dataRecords.size()); ++i) {
        const DataRecodPtr& game = dataRecords[static_cast<std::size_t>(i)];
        // Loaded once for the entry: whether it shows, and the length it shows.
        const auto track = game ? SelectableSongItem::LoadTrack(*game) : nullptr;
        if (!track) {
            continue;
        }
        engine::SceneObject* entry = engine::Clone(*_selectionMenuItem, &uiGrid.Owner());
        if (!entry) {
            return;  // not built from a template: logged by Clone
        }
        entry->SetActive(true);
        if (auto* button = entry->GetComponentInChildren<toolkit::Button>(true)) {
            button->SetDefaultColor(tint);
            // The values are copied, as the list passed in may be gone when the tap comes. The
            // main screen is looked up at the tap, not now.
            button->SetOnClick([gameType, i, game] {
                if (UIMainScreen::instance) {
                    UIMainScreen::instance->OnBtnClickPlayMenu(gameType, i, game);
                }
            });
        }
        if (auto* item = entry->GetComponentInChildren<SelectableSongItem>(true)) {
            item->SetData(game, track);
        }
    }
}
