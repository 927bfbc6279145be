// TweenLabelSpacing: widens or narrows a label's character and line spacing. Each axis runs
// only while its flag is set; the factor is used as eased, so overshooting easings overshoot
// the spacing too. Begin only ever sets the flags: an axis that an earlier run moved keeps
// being written (with its unchanged value) by later runs on the same component.
#pragma once

#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "toolkit/Tweener.h"

namespace toolkit {
class Label;
}

class TweenLabelSpacing : public toolkit::Tweener {
public:
    float fromX = 0;
    float toX = 20;
    bool tweenX = false;
    float fromY = 0;
    float toY = 0;
    bool tweenY = false;

    // Starts on the label's object with no delay, from the label's spacing now to
    // `newSpacing`; an axis whose spacing changes gets its flag set. A duration of 0 or less
    // applies the end before the call returns.
    static TweenLabelSpacing& Begin(toolkit::Label& label, float duration,
                                    engine::Vector2 newSpacing);

    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart() override;
    void SetCurrentValueToEnd() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    // The label on this object; warns once when there is none.
    toolkit::Label* CachedLabel();

    engine::Ref<toolkit::Label> label_;
    bool warned_ = false;
};
