// ButtonColor: tints a target widget by the state of the button it belongs to: its default
// colour normally, the pressed colour while held, the disabled colour when switched off.
// Changes fade over `duration` seconds of real time, or happen at once when asked.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class ButtonColor : public engine::Component {
public:
    // The object whose widget is tinted; the button's own object when empty.
    engine::Ref<engine::SceneObject> tweenTarget;
    engine::Color hover{0.88f, 0.88f, 0.88f, 1};
    engine::Color pressed{0.72f, 0.72f, 0.72f, 1};
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;

    const engine::Color& DefaultColor() const { return defaultColor_; }
    // The resting colour; applied at once when the button rests.
    void SetDefaultColor(const engine::Color& color);

    ButtonState State() const { return state_; }
    virtual void SetState(ButtonState state, bool immediate);

    void Awake() override;
    void OnPress(bool isPressed) override;
    void Update() override;

protected:
    virtual bool IsEnabledForInput() const { return true; }
    engine::SceneObject& Target() const;
    engine::Color ColorOf(ButtonState state) const;

private:
    engine::Color defaultColor_;
    bool defaultTaken_ = false;
    ButtonState state_ = ButtonState::Normal;
    engine::Color from_;
    engine::Color to_;
    float elapsed_ = 0;
    bool fading_ = false;
};

}  // namespace toolkit
