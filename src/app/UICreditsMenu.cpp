#include "app/UICreditsMenu.h"

#include "engine/SceneObject.h"

void UICreditsMenu::Show(bool show) {
    Owner().SetActive(show);
}
