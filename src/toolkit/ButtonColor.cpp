/*
 * Keeps a default colour and shows each state as a multiple of it on the target's widget. SetState
 * either writes the colour at once or records a start and an end that Update blends between over
 * later frames. The default is read from the widget a single time, as a later read could pick up a
 * tinted colour.
 */
#include "toolkit/ButtonColor.h"

#include "engine/time/Time.h"
#include "toolkit/Widget.h"

namespace toolkit {
namespace {

Widget* TargetWidget(engine::SceneObject& target) {
    return target.GetComponent<Widget>();
}

}  // namespace

engine::SceneObject& ButtonColor::Target() const {
    engine::SceneObject* target = tweenTarget.Get();
    return target ? *target : Owner();
}

void ButtonColor::Awake() {
    if (!defaultTaken_) {
        if (Widget* widget = TargetWidget(Target())) {
            defaultColor_ = widget->GetColor();
        }
        defaultTaken_ = true;
    }
}

engine::Color ButtonColor::ColorOf(ButtonState state) const {
    switch (state) {
        case ButtonState::Normal:
            return defaultColor_;
        case ButtonState::Hover:
            return defaultColor_ * hover;
        case ButtonState::Pressed:
            return defaultColor_ * pressed;
        case ButtonState::Disabled:
            return defaultColor_ * disabledColor;
    }
    return defaultColor_;
}

void ButtonColor::SetDefaultColor(const engine::Color& color) {
    defaultColor_ = color;
    // Marks the default as taken, so that a later Awake does not overwrite it with the widget's
    // colour.
    defaultTaken_ = true;
    SetState(state_, true);
}

void ButtonColor::SetState(ButtonState state, bool immediate) {
    state_ = state;
    Widget* widget = TargetWidget(Target());
    if (!widget) {
        return;
    }
    if (immediate || duration <= 0) {
        widget->SetColor(ColorOf(state));
        fading_ = false;
        return;
    }
    // Starts from the colour on show, so a change in the middle of a fade goes on without a jump.
    from_ = widget->GetColor();
    to_ = ColorOf(state);
    elapsed_ = 0;
    fading_ = true;
}

void ButtonColor::OnPress(bool isPressed) {
    if (!IsEnabledForInput()) {
        return;
    }
    SetState(isPressed ? ButtonState::Pressed : ButtonState::Normal, false);
}

void ButtonColor::Update() {
    if (!fading_) {
        return;
    }
    elapsed_ += static_cast<float>(engine::Time::RealDeltaTime());
    // With duration 0.2, an elapsed 0.05 gives t = 0.25; a long frame is clamped to 1, lands on
    // to_ and ends the fade.
    const float t = engine::Clamp01(elapsed_ / duration);
    if (Widget* widget = TargetWidget(Target())) {
        widget->SetColor({engine::Lerp(from_.r, to_.r, t), engine::Lerp(from_.g, to_.g, t),
                          engine::Lerp(from_.b, to_.b, t), engine::Lerp(from_.a, to_.a, t)});
    }
    fading_ = t < 1;
}

}  // namespace toolkit
