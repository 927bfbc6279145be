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

void Button::OnClick() {
    if (interactable) {
        onClick.Raise();
    }
}

}  // namespace toolkit::canvas
