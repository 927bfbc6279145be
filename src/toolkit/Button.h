// Button: a tappable control with a list of click handlers and a look for each state: the
// tint of ButtonColor plus, when set, a sprite name for the normal, hover, pressed and
// disabled looks (shown on the target's Sprite).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "toolkit/ButtonColor.h"

namespace toolkit {

class Button : public ButtonColor {
public:
    // The button whose click handlers are running now; nullptr otherwise.
    static Button* current;

    engine::Event<> onClick;
    // Makes `handler` the only click handler.
    void SetOnClick(std::function<void()> handler);

    // Whether it takes taps and shows its normal look rather than its disabled one. (Enabling
    // the component is another thing: a disabled component gets no frame calls at all.)
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);

    const std::string& NormalSprite() const { return normalSprite_; }
    // Also shows it at once when the button rests.
    void SetNormalSprite(const std::string& name);
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;

    void SetState(ButtonState state, bool immediate) override;
    void OnClick() override;
    void Awake() override;

protected:
    bool IsEnabledForInput() const override { return interactable_; }

private:
    void ShowSprite(ButtonState state);

    bool interactable_ = true;
    std::string normalSprite_;
};

// An older kind of button that only swaps the sprite of its target by state.
class ImageButton : public engine::Component {
public:
    engine::Ref<class Sprite> target;
    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    void OnPress(bool isPressed) override;
    void OnActivated() override;

private:
    void Show(const std::string& name);
    bool interactable_ = true;
};

}  // namespace toolkit
