/*
 * Adds sprite swapping and click dispatch to the tinting base class, with a simpler component
 * beside it that swaps sprites alone. A button's state changes go through SetState, which lets the
 * base record the state and tint the widget before ShowSprite picks the matching name. The
 * interactable flag gates clicks here and presses through the base's input check.
 */
#include "toolkit/Button.h"

#include <exception>

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "toolkit/Sprite.h"

namespace toolkit {

Button* Button::current = nullptr;

void Button::Awake() {
    ButtonColor::Awake();
    // A name set before Awake is kept; otherwise the sprite on show becomes the normal look to
    // return to.
    if (normalSprite_.empty()) {
        if (const Sprite* sprite = Target().GetComponent<Sprite>()) {
            normalSprite_ = sprite->SpriteName();
        }
    }
}

void Button::SetOnClick(std::function<void()> handler) {
    onClick.Clear();
    onClick.Add(std::move(handler));
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    SetState(interactable ? ButtonState::Normal : ButtonState::Disabled, true);
}

void Button::SetNormalSprite(const std::string& name) {
    normalSprite_ = name;
    if (State() == ButtonState::Normal) {
        ShowSprite(ButtonState::Normal);
    }
}

void Button::SetState(ButtonState state, bool immediate) {
    ButtonColor::SetState(state, immediate);
    ShowSprite(state);
}

void Button::ShowSprite(ButtonState state) {
    Sprite* sprite = Target().GetComponent<Sprite>();
    if (!sprite) {
        return;
    }
    // A state without a sprite name of its own falls back to the normal one; if that is empty too,
    // the sprite is left alone.
    const std::string* name = &normalSprite_;
    if (state == ButtonState::Hover && !hoverSprite.empty()) {
        name = &hoverSprite;
    } else if (state == ButtonState::Pressed && !pressedSprite.empty()) {
        name = &pressedSprite;
    } else if (state == ButtonState::Disabled && !disabledSprite.empty()) {
        name = &disabledSprite;
    }
    if (!name->empty()) {
        sprite->SetSpriteName(*name);
    }
}

void Button::OnClick() {
    if (!interactable_) {
        return;
    }
    // Saved and restored rather than cleared, so a handler that sets off another button's click
    // finds its own button current again afterwards.
    Button* previous = current;
    current = this;
    // Handlers are code of any object (they close pop-ups, rebuild lists): run them on the
    // guarded path so that whatever they destroy waits for the end of the frame.
    if (engine::Scene* scene = Owner().GetScene()) {
        scene->GuardedWork("Button: a click handler", Name(), [this] { onClick.Raise(); });
    } else {
        try {
            onClick.Raise();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Button: a click handler failed: ") + e.what(), Name());
        }
    }
    current = previous;
}

void ImageButton::SetInteractable(bool interactable) {
    interactable_ = interactable;
    Show(interactable ? normalSprite : disabledSprite);
}

void ImageButton::OnPress(bool isPressed) {
    if (interactable_) {
        Show(isPressed ? pressedSprite : normalSprite);
    }
}

void ImageButton::OnActivated() {
    Show(interactable_ ? normalSprite : disabledSprite);
}

void ImageButton::Show(const std::string& name) {
    // An empty name keeps whatever sprite is on show.
    if (Sprite* sprite = target.Get(); sprite && !name.empty()) {
        sprite->SetSpriteName(name);
    }
}

}  // namespace toolkit
