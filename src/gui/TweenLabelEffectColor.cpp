/*
 * Blends a label's effect colour between two colours. Begin hands the target to RunTowards, and
 * each update mixes `from` and `to` and writes the result through SetValue, with the label coming
 * from a lookup made once.
 */
#include "gui/TweenLabelEffectColor.h"

#include "toolkit/Label.h"

toolkit::Label* TweenLabelEffectColor::CachedLabel() const {
    if (!cached_) {
        // Marked before the search, so a failed one is not repeated on every update.
        cached_ = true;
        label_ = GetComponent<toolkit::Label>();
    }
    return label_.Get();
}

engine::Color TweenLabelEffectColor::Value() const {
    const toolkit::Label* label = CachedLabel();
    return label ? label->EffectColor() : engine::Color::Black();
}

void TweenLabelEffectColor::SetValue(const engine::Color& color) {
    if (toolkit::Label* label = CachedLabel()) {
        label->SetEffectColor(color);
    }
}

TweenLabelEffectColor& TweenLabelEffectColor::Begin(engine::SceneObject& object, float duration,
                                                    const engine::Color& color) {
    return Tweener::Begin<TweenLabelEffectColor>(object, duration).RunTowards(color);
}

void TweenLabelEffectColor::OnUpdate(float factor, bool /*isFinished*/) {
    if (CachedLabel()) {
        SetValue(Mix(from, to, engine::Clamp01(factor)));
    }
}
