/*
 * Fits a background sprite to the size of a label plus a padding. Start takes the label from its
 * own object when none was set, and SetSize then either resizes or, while authoring beside an
 * anchor, removes the component.
 */
#include "gui/LabelSizeListener.h"

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Anchor.h"

// The padding is the total for an axis, not per side: paddingX 40 makes a label 100 wide give a
// background 140 wide.
void LabelSizeListener::SetButtonSize(toolkit::Sprite& buttonBack,
                                      const toolkit::Label& buttonLabel, int paddingX,
                                      int paddingY) {
    buttonBack.SetSize(static_cast<float>(paddingX) + buttonLabel.Width(),
                       static_cast<float>(paddingY) + buttonLabel.Height());
}

void LabelSizeListener::SetSize() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    if (facts.authoring && !facts.playing && GetComponent<toolkit::Anchor>()) {
        // An anchored label sizes itself; both at once would fight.
        engine::Log::Info("Removing size listener! - setting anchors!", Owner().Name());
        engine::DestroyNow(*this);
        return;
    }
    toolkit::Sprite* back = sprite.Get();
    const toolkit::Label* label = buttonLabel.Get();
    if (back && label) {
        SetButtonSize(*back, *label, paddingX, paddingY);
    }
}

void LabelSizeListener::Start() {
    if (!buttonLabel) {
        buttonLabel = GetComponent<toolkit::Label>();
    }
    SetSize();
}
