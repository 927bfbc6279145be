/*
 * Shows or hides the screen, reading its state before the switch so that only a real opening fades
 * in.
 */
#include "app/UICreditsMenu.h"

#include "app/ScreenFade.h"
#include "engine/core/SceneObject.h"

void UICreditsMenu::Show(bool show) {
    const bool opening = show && !Owner().ActiveSelf();
    Owner().SetActive(show);
    if (opening) {
        ScreenFade::In(Owner());
    }
}
