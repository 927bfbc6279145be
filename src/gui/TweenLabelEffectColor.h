// TweenLabelEffectColor: moves a label's shadow or outline colour (the top one; the bottom
// colour of a two-colour effect is left alone) from `from` to `to`, with the factor clamped
// to [0, 1]. The label is looked up once, on first use: an object without one is left alone.
#pragma once

#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "toolkit/ValueTween.h"

namespace toolkit {
class Label;
}

class TweenLabelEffectColor : public toolkit::ValueTween<TweenLabelEffectColor, engine::Color> {
public:
    TweenLabelEffectColor() : ValueTween(engine::Color::White()) {}

    // The label's effect colour; opaque black without a label.
    engine::Color Value() const;
    void SetValue(const engine::Color& color);
    // The same value under the name the screens use for it.
    engine::Color GetColor() const { return Value(); }
    void SetColor(const engine::Color& color) { SetValue(color); }

    // From the effect colour now to `color`, with no delay. A duration of 0 or less applies
    // `color` before the call returns.
    static TweenLabelEffectColor& Begin(engine::SceneObject& object, float duration,
                                        const engine::Color& color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    toolkit::Label* CachedLabel() const;

    mutable bool cached_ = false;
    mutable engine::Ref<toolkit::Label> label_;
};
