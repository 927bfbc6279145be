// UIPlayMenu: the screen of one game: its track player, its text, and the next-games list of
// the list the game came from (the selected kind's games, or the favourites), whose entries
// start their game at once.
#pragma once

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Grid;
class ScrollView;
}  // namespace toolkit
class MusicPlayer;
class UIFavButton;

class UIPlayMenu : public engine::Component {
public:
    // The next-games entry template (built from an object template, with a button and a
    // SelectableSongItem).
    engine::Ref<engine::SceneObject> selectionMenuItem;
    engine::Ref<toolkit::Grid> uiGrid;
    engine::Ref<toolkit::ScrollView> uiScrollView;
    engine::Ref<MusicPlayer> musicPlayer;
    // The favourite switch: it follows the game a next-games entry starts.
    engine::Ref<UIFavButton> favButton;

    // Shown, the next-games list is rebuilt and the effects channel falls silent while the
    // track is the thing to hear.
    void Show(bool show);
    void SetData(GameType gameType);
    // The kind's games; for Favorite the favourites of every kind, in the order the
    // favourites list shows them.
    void FillView(GameType gameType);

    void Awake() override;
    void Update() override;
    void OnDestroyed() override;

    // The next-games entry of the game the player has loaded shows its "IconPlaying".
    void MarkPlaying();
    // Scrolls the next-games list so that the playing game's entry sits in its middle (as far
    // as the list goes); false while the list or the entry is not ready.
    bool CenterOnPlaying(bool instant);

private:
    void AddEntries(GameType kind, const DataRecodList& games);

    DataRecodPtr marked_;
    // The list was centred on this game since it last came into sight.
    bool centred_ = false;
    DataRecodPtr centredOn_;

    engine::ScopedConnection onLanguageChanged_;
};
