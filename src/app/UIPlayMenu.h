// UIPlayMenu: the screen of one game: its track player, its text, and the next-games list of
// the selected kind, whose entries start their game at once.
#pragma once

#include "catalogue/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Grid;
class ScrollView;
}  // namespace toolkit
class MusicPlayer;

class UIPlayMenu : public engine::Component {
public:
    // The next-games entry template (built from an object template, with a button and a
    // SelectableSongItem).
    engine::Ref<engine::SceneObject> selectionMenuItem;
    engine::Ref<toolkit::Grid> uiGrid;
    engine::Ref<toolkit::ScrollView> uiScrollView;
    engine::Ref<MusicPlayer> musicPlayer;

    // Shown, the next-games list is rebuilt and the effects channel falls silent while the
    // track is the thing to hear.
    void Show(bool show);
    void SetData(GameType gameType);
    void FillView(GameType gameType);
};
