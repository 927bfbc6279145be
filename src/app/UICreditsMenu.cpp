#include "app/UICreditsMenu.h"

#include "engine/core/SceneObject.h"

void UICreditsMenu::Show(bool show) {
    Owner().SetActive(show);
}
