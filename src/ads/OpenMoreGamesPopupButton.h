// OpenMoreGamesPopupButton: a button of the pop-ups' layer that, after its own click
// handlers, opens the more-games pop-up once it is ready; before that it logs a warning.
#pragma once

#include "toolkit/canvas/Button.h"

class OpenMoreGamesPopupButton : public toolkit::canvas::Button {
public:
    void OnClick() override;
    void TryToOpenMoreGamesPopup();
};
