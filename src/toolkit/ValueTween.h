// ValueTween: what every tween of one value shares: `from` and `to`, the four hooks that read
// and write the value through the tween's own Value() and SetValue(), and the start of a run
// from the value now towards a target.
#pragma once

#include "toolkit/Tweener.h"

namespace toolkit {

template <class Self, class T>
class ValueTween : public Tweener {
public:
    T from;
    T to;

    void SetStartToCurrentValue() override { from = Me().Value(); }
    void SetEndToCurrentValue() override { to = Me().Value(); }
    void SetCurrentValueToStart() override { Me().SetValue(from); }
    void SetCurrentValueToEnd() override { Me().SetValue(to); }

protected:
    explicit ValueTween(T initial = T{}) : from(initial), to(initial) {}

    // For the tweens' Begin, after Tweener::Begin: from the value now to `target`. A duration
    // of 0 or less applies `target` before it returns; the tween then finishes on its next
    // update.
    Self& RunTowards(T target) {
        from = Me().Value();
        to = target;
        if (duration <= 0) {
            Sample(1, true);
        }
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace toolkit
