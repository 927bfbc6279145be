// TweenColor: blends the colour of the widget on its object from `from` to `to`, component by
// component (alpha included). The factor is clamped to [0, 1] first. The widget is found on
// first use and kept; an object without one logs one warning and is left alone.
#pragma once

#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "toolkit/ValueTween.h"

namespace toolkit {

class Widget;

class TweenColor : public ValueTween<TweenColor, engine::Color> {
public:
    TweenColor() : ValueTween(engine::Color::White()) {}

    // The widget's colour; white when there is none.
    engine::Color Value() const;
    void SetValue(const engine::Color& color);

    // Starts the colour tween on `object` from its colour now to `color`. A duration of 0 or
    // less applies `color` before the call returns; the tween then finishes on its next update.
    static TweenColor& Begin(engine::SceneObject& object, float duration,
                             const engine::Color& color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Widget* FindWidget() const;

    mutable engine::Ref<Widget> widget_;
    mutable bool warned_ = false;
};

}  // namespace toolkit
