// UISelectionMenu: the list of one kind's games, rebuilt each time it is shown and when the
// user changes the language over it: the kind's icon and title, the number of games, and one
// entry per game with a track in the current language. For Favorite the list is the user's
// favourites of every kind.
#pragma once

#include <string>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace toolkit

class UISelectionMenu : public engine::Component {
public:
    static engine::Ref<UISelectionMenu> instance;

    // The entry template: built from an object template (entries are clones of it), carrying
    // a button and a SelectableSongItem. It stays inactive.
    engine::Ref<engine::SceneObject> _selectionMenuItem;
    // The list: the widget that holds it, the grid the entries are children of, its scroll view.
    engine::Ref<engine::SceneObject> _listWidget;
    engine::Ref<toolkit::Grid> _uiGrid;
    engine::Ref<toolkit::ScrollView> _uiScrollView;
    engine::Ref<toolkit::Label> _selectionMenuSelectGameTypeLabel;
    engine::Ref<toolkit::Label> _selectionMenuSelectGameCountLabel;
    engine::Ref<toolkit::Sprite> _icon;

    // The kind's icon sprite; empty for a kind that leaves the icon as it is.
    static std::string IconOf(GameType gameType);
    // The tint of the kind's entries; yellow for anything but the three game kinds.
    static engine::Color TintOf(GameType gameType);

    void Show(bool show, GameType gameType);
    void SetData(GameType gameType);
    void FillView(GameType gameType);
    // Adds an entry for each game of `dataRecords` from `startIndex` on that has a track; the
    // index an entry passes on is the game's position in `dataRecords`.
    void Fill(GameType gameType, const DataRecodList& dataRecords, int startIndex,
              toolkit::Grid& uiGrid);

    void Awake() override;
    void OnDestroyed() override;

private:
    // The kind the list shows.
    GameType shownType_ = GameType::None;
    engine::ScopedConnection onLanguageChanged_;
};
