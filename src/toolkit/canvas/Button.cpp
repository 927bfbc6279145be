/*
 * Darkens the object's graphics on press, restores them on release and raises the click list on a
 * tap. Both steps multiply the live colour, so shaded_ makes sure that each shading is undone
 * exactly once.
 */
#include "toolkit/canvas/Button.h"

#include "engine/core/SceneObject.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit::canvas {

void Button::SetOnClick(std::function<void()> handler) {
    onClick.Clear();
    onClick.Add(std::move(handler));
}

void Button::Awake() {
    for (Graphic* graphic : Owner().GetComponents<Graphic>()) {
        graphic->takesTaps = true;
    }
}

void Button::OnPress(bool pressed) {
    // A release passes even when not interactable, so a button disabled while held still gets its
    // colour back.
    if (pressed == shaded_ || (pressed && !interactable)) {
        return;
    }
    shaded_ = pressed;
    const float factor = pressed ? pressedShade : 1 / pressedShade;
    for (Graphic* graphic : Owner().GetComponents<Graphic>()) {
        graphic->color.r *= factor;
        graphic->color.g *= factor;
        graphic->color.b *= factor;
    }
}

void Button::OnClick() {
    if (interactable) {
        onClick.Raise();
    }
}

}  // namespace toolkit::canvas
