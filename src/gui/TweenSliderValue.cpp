/*
 * Drives a progress bar and a filled sprite with one interpolated value. GetTweenComponents fills
 * the two cached references, which Value, SetValue and OnUpdate then use directly, so an absent
 * target is skipped without a log entry. UiSlider and UiFilledSprite are the stricter way in: they
 * search again when the reference is empty, and log an error and disable the tween if that fails.
 */
#include "gui/TweenSliderValue.h"

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Sprite.h"

namespace {

// Accepts null, so the result of a component lookup can be passed straight in.
bool IsFilled(const toolkit::Sprite* sprite) {
    return sprite && sprite->Type() == toolkit::SpriteType::Filled;
}

toolkit::Sprite* FirstFilledSprite(const engine::SceneObject& object) {
    for (toolkit::Sprite* sprite : object.GetComponentsInChildren<toolkit::Sprite>()) {
        if (IsFilled(sprite)) {
            return sprite;
        }
    }
    return nullptr;
}

}  // namespace

void TweenSliderValue::Awake() {
    GetTweenComponents();
}

void TweenSliderValue::GetTweenComponents() {
    slider_ = Owner().GetComponentInChildren<toolkit::ProgressBar>();
    toolkit::Sprite* own = GetComponent<toolkit::Sprite>();
    // A filled sprite on the object itself wins over those below it. With no filled sprite at all
    // the reference becomes empty, even if one was held before.
    filledSprite_ = IsFilled(own) ? own : FirstFilledSprite(Owner());
}

toolkit::ProgressBar* TweenSliderValue::UiSlider() {
    if (!slider_) {
        slider_ = Owner().GetComponentInChildren<toolkit::ProgressBar>();
        if (!slider_) {
            engine::Log::Error("TweenSliderValue needs an UISlider to work with", Name());
            SetEnabled(false);
        }
    }
    return slider_.Get();
}

toolkit::Sprite* TweenSliderValue::UiFilledSprite() {
    if (!filledSprite_) {
        filledSprite_ = Owner().GetComponentInChildren<toolkit::Sprite>();
        if (!filledSprite_) {
            engine::Log::Error("TweenSliderValue needs an UISprite to work with", Name());
            SetEnabled(false);
        }
    }
    return filledSprite_.Get();
}

float TweenSliderValue::Value() const {
    // With both targets present the bar's value is the one reported, so it also sets where a run
    // begins.
    if (slider_) {
        return slider_->Value();
    }
    if (filledSprite_) {
        return filledSprite_->FillAmount();
    }
    return 0;
}

void TweenSliderValue::SetValue(float value) {
    if (slider_) {
        slider_->SetValue(value);
    }
    if (filledSprite_) {
        filledSprite_->SetFillAmount(value);
    }
}

TweenSliderValue& TweenSliderValue::Begin(engine::SceneObject& object, float duration,
                                          float targetSliderValue,
                                          std::function<void()> whenFinished) {
    auto& tween = Tweener::Begin<TweenSliderValue>(object, duration);
    // The targets must be refreshed before the next line, since Value reads from them.
    tween.GetTweenComponents();
    tween.from = tween.Value();
    tween.to = targetSliderValue;
    if (whenFinished) {
        // Registered for one finish only, so a later run on the same component does not call it
        // again.
        tween.AddOnFinishedOnce(std::move(whenFinished));
    }
    return tween;
}

void TweenSliderValue::OnUpdate(float factor, bool /*isFinished*/) {
    const float value = (1 - factor) * from + factor * to;
    if (slider_) {
        SetValue(value);
        // The value is read back from the bar, so what the bar actually holds decides whether it
        // shows. A held value of 0.01 hides it and 0.02 shows it again.
        slider_->SetEnabled(slider_->Value() > kVisibleAbove);
    }
    if (filledSprite_) {
        // SetValue writes both targets, so this repeats the write above when a bar is present, and
        // is the only one when there is just a sprite.
        SetValue(value);
        filledSprite_->SetEnabled(filledSprite_->FillAmount() > kVisibleAbove);
    }
}
