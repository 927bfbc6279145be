#include "gui/GuiBasePrefabs.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Input.h"
#include "gui/GuiBase.h"
#include "gui/Screenshot.h"
#include "toolkit/UiCamera.h"
#include "util/platform/PlatformUtils.h"

void GuiBasePrefabs::Awake() {
    GuiBase::SetGuiPrefabs(this);
    ManualAwakePrivate();
}

void GuiBasePrefabs::ManualAwakePrivate() {
    // The UI root stays where it is: this app's interface is its only world, so there is no
    // scene content to move it away from.
    if (!GuiCamera) {
        return;
    }
    GuiBase::ResetFloatingTextList();
    GuiBase::SetGuiCamera(GuiCamera.Get());
}

void GuiBasePrefabs::Update() {
    if (PlatformUtils::GetKeyDown(engine::KeyCode::ScrollLock)) {
        TakeScreenshot();
    }
}

void GuiBasePrefabs::OnDestroyed() {
    if (GuiBase::guiPrefabs.Get() == this) {
        GuiBase::SetGuiPrefabs(nullptr);
    }
}

void GuiBasePrefabs::TakeScreenshot() {
    if (!screenShotPopup && screenShotPopupPrefab) {
        if (engine::SceneObject* copy =
                engine::Clone(screenShotPopupPrefab->Owner(), GuiBase::GetPopupParent())) {
            copy->SetActive(true);
            screenShotPopup = copy->GetComponent<Screenshot>();
        }
    }
    if (Screenshot* popup = screenShotPopup.Get()) {
        popup->StartScreenshot();
    }
}
