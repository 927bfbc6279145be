// TweenLabelEffectAlpha: fades a label's shadow or outline (both effect colours, top and
// bottom) while the glyphs stay as they are; floating texts lose their shadow this way. The
// factor is clamped to [0, 1]. The label is looked up once, on first use: an object without
// one is left alone.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/ValueTween.h"

namespace toolkit {
class Label;
}

class TweenLabelEffectAlpha : public toolkit::ValueTween<TweenLabelEffectAlpha, float> {
public:
    TweenLabelEffectAlpha() : ValueTween(1) {}

    // The alpha of the label's effect colour; 1 without a label.
    float Value() const;
    // Both effect colours take `alpha`, keeping their red, green and blue.
    void SetValue(float alpha);

    // From the effect's alpha now to `alpha`, with no delay. A duration of 0 or less applies
    // `alpha` before the call returns.
    static TweenLabelEffectAlpha& Begin(engine::SceneObject& object, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    toolkit::Label* CachedLabel() const;

    mutable bool cached_ = false;
    mutable engine::Ref<toolkit::Label> label_;
};
