// TweenSliderValue: runs the value of a progress bar or slider, and the fill of a filled
// sprite, from `from` to `to` (unclamped factor), and hides each while its value is almost
// zero, so an empty bar draws nothing. The targets are found when the component wakes and
// again at every Begin: the progress bar on the object or below it, and the filled sprite
// on the object or below it. Whatever is present is written; a missing one is no fault.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "toolkit/Tweener.h"

namespace toolkit {
class ProgressBar;
class Sprite;
}  // namespace toolkit

class TweenSliderValue : public toolkit::Tweener {
public:
    // At or below this a target counts as empty and is switched off.
    static constexpr float kVisibleAbove = 0.01f;

    float from = 0;
    float to = 0;

    // Looks the targets up again (see above).
    void GetTweenComponents();

    // The cached target, or a fresh search of the object and its descendants (any sprite, for
    // the second); when nothing is found it logs "TweenSliderValue needs an UISlider to work
    // with" or "... an UISprite ..." and the tween disables itself.
    toolkit::ProgressBar* UiSlider();
    toolkit::Sprite* UiFilledSprite();

    // The progress bar's value, else the sprite's fill, else 0.
    float Value() const;
    // Every present target takes `value`.
    void SetValue(float value);

    // Starts on `object` with no delay, from the value now to `targetSliderValue`;
    // `whenFinished`, when given, runs once at the end. A duration of 0 or less is left to the
    // tween: the end comes with its next update.
    static TweenSliderValue& Begin(engine::SceneObject& object, float duration,
                                   float targetSliderValue,
                                   std::function<void()> whenFinished = {});

    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

    void Awake() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Ref<toolkit::ProgressBar> slider_;
    engine::Ref<toolkit::Sprite> filledSprite_;
};
