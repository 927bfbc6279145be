/*
 * Shows or hides the welcome screen; each showing sets the text's key again and scrolls back to
 * the start.
 */
#include "app/UIWelcomeMenu.h"

#include "app/LabelKey.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollView.h"

void UIWelcomeMenu::Show(bool show) {
    Owner().SetActive(show);
    if (!show) {
        return;
    }
    SetLabelKey(labelText.Get(), "menuWelcome.labelText");
    if (uiScrollViewText) {
        uiScrollViewText->ResetPosition();
    }
}
