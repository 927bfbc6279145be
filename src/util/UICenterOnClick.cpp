/*
 * Turns a tap into a spring on the panel found at start: the entry's position in panel
 * coordinates, negated, becomes the panel's target position. An entry at x = 300 thus asks for a
 * panel at x = -300, which brings it to the parent's origin when the panel is neither scaled nor
 * rotated.
 */
#include "util/UICenterOnClick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"
#include "toolkit/SpringPanel.h"

namespace {
// A spring this strong arrives on its first frame.
constexpr float kInstantStrength = 10000000;
constexpr float kSpringStrength = 6;
}  // namespace

void UICenterOnClick::Start() {
    panel_ = Owner().GetComponentInParent<toolkit::Panel>();
}

void UICenterOnClick::OnClick() {
    Center(false);
}

void UICenterOnClick::Center(bool instant) {
    toolkit::Panel* panel = panel_.Get();
    if (!panel || panel->GetClipping() == toolkit::Clipping::None) {
        return;
    }
    engine::SceneObject& panelObject = panel->Owner();
    const engine::Transform& panelTransform = panelObject.GetTransform();
    const engine::Vector3 v = panelTransform.InverseTransformPoint(GetTransform().Position());
    const engine::Vector3 now = panelTransform.LocalPosition();
    const toolkit::ScrollView* view = panelObject.GetComponent<toolkit::ScrollView>();
    // An axis the view cannot move keeps the panel's present coordinate; without a scroll view
    // both x and y do.
    const engine::Vector3 target{view && view->CanMoveHorizontally() ? -v.x : now.x,
                                 view && view->CanMoveVertically() ? -v.y : now.y, -v.z};
    toolkit::SpringPanel::Begin(panelObject, target, instant ? kInstantStrength : kSpringStrength);
}
