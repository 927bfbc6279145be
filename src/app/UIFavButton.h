// UIFavButton: the play menu's switch that marks the opened game as a favourite or unmarks
// it; its sprite shows which, and a floating "+1" or "-1" shows each change.
#pragma once

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Button;
}

class UIFavButton : public engine::Component {
public:
    static constexpr const char* FAV_ON_ICON = "fav-icon1";
    static constexpr const char* FAV_OFF_ICON = "fav-icon0";
    // The floating text's colour kinds: the accent for a game kept, a pale one for one let go.
    static constexpr int kColorAdded = 0;
    static constexpr int kColorRemoved = 1;

    engine::Ref<toolkit::Button> buttonFaw;
    // The game the switch acts on, with its own kind.
    GameType gameType = GameType::None;
    DataRecodPtr dataRecod;

    void SetData(GameType gameType, DataRecodPtr dataRecod);
    void UpdateFawState();
    void OnBtnClickUpdateFawList();
    // A small "+1" or "-1" that rises from under the switch, so the change is seen.
    void ShowChange(bool added);

    void Start() override;
};
