// TweenLabelText: counts a number up or down in a label (scores, a countdown), as a plain
// number or, with `seconds`, as minutes and seconds ("2:05"). The count lives in
// `currentValue`, which the tween keeps between runs: a second Begin counts on from where the
// first stopped, whatever the label shows. With `format` set the number is put into it
// ("{0} pts").
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "toolkit/Tweener.h"

namespace toolkit {
class Label;
}

class TweenLabelText : public toolkit::Tweener {
public:
    int from = 0;
    int to = 0;
    int currentValue = 0;
    // A composite format whose {0} takes the number; empty: the number alone.
    std::string format;
    bool seconds = false;

    // The label's text; empty without a label.
    std::string Text();
    // The label shows `value`, put through `format` when there is one.
    void SetText(const std::string& value);

    // From `currentValue` to `finalValue`, easing out, with no delay. A duration of 0 or less
    // shows the end before the call returns.
    static TweenLabelText& Begin(engine::SceneObject& object, float duration, int finalValue);

    void SetStartToCurrentValue() override { from = currentValue; }
    void SetEndToCurrentValue() override { to = currentValue; }
    void SetCurrentValueToStart() override { Show(from); }
    void SetCurrentValueToEnd() override { Show(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    // `currentValue` becomes `value` and the label shows it.
    void Show(int value);
    toolkit::Label* CachedLabel();

    engine::Ref<toolkit::Label> label_;
    bool warned_ = false;
};
