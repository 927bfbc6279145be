// TweenAlpha: fades the widget on its object from `from` to `to` (alpha, 0 to 1), or the
// panel on it when the object has no widget. The factor is clamped to [0, 1] first, so
// overshooting easings stop at the ends. The target is found on first use and kept; an object
// with neither logs one warning and is left alone.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/ValueTween.h"

namespace toolkit {

class Widget;
class Panel;

class TweenAlpha : public ValueTween<TweenAlpha, float> {
public:
    TweenAlpha() : ValueTween(1) {}

    // The alpha of the widget (or panel); 1 when there is neither.
    float Value() const;
    void SetValue(float alpha);

    // Starts the alpha tween on `object` from its alpha now to `alpha`. A duration of 0 or
    // less applies `alpha` before the call returns; the tween then finishes on its next update.
    static TweenAlpha& Begin(engine::SceneObject& object, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    // Looks the target up when none is cached; false when the object has neither.
    bool FindTarget() const;

    mutable engine::Ref<Widget> widget_;
    mutable engine::Ref<Panel> panel_;
    mutable bool warned_ = false;
};

}  // namespace toolkit
