/*
 * Fades a label's effect by rewriting only the alpha of its effect colours. Begin hands the target
 * alpha to RunTowards, and each update blends `from` and `to` and passes the result to SetValue.
 * Reads and writes share one cached label lookup.
 */
#include "gui/TweenLabelEffectAlpha.h"

#include "engine/Math.h"
#include "toolkit/Label.h"

toolkit::Label* TweenLabelEffectAlpha::CachedLabel() const {
    if (!cached_) {
        // Set whatever the search finds, so a miss is remembered too and a label added later is
        // not picked up.
        cached_ = true;
        label_ = GetComponent<toolkit::Label>();
    }
    return label_.Get();
}

float TweenLabelEffectAlpha::Value() const {
    const toolkit::Label* label = CachedLabel();
    return label ? label->EffectColor().a : 1;
}

void TweenLabelEffectAlpha::SetValue(float alpha) {
    toolkit::Label* label = CachedLabel();
    if (!label) {
        return;
    }
    // Both colours are read first, because each keeps its own red, green and blue.
    engine::Color top = label->EffectColor();
    engine::Color bottom = label->EffectColorBottom();
    top.a = alpha;
    bottom.a = alpha;
    label->SetEffectColor(top);
    label->SetEffectColorBottom(bottom);
}

TweenLabelEffectAlpha& TweenLabelEffectAlpha::Begin(engine::SceneObject& object, float duration,
                                                    float alpha) {
    return Tweener::Begin<TweenLabelEffectAlpha>(object, duration).RunTowards(alpha);
}

void TweenLabelEffectAlpha::OnUpdate(float factor, bool /*isFinished*/) {
    if (CachedLabel()) {
        SetValue(Mix(from, to, engine::Clamp01(factor)));
    }
}
