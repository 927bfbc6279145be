/*
 * Fades a widget, or failing that a panel, through its alpha. Begin restarts the tween and passes
 * the end value to RunTowards; later samples reach OnUpdate, which mixes and writes through
 * SetValue. Reads and writes both go through FindTarget, which caches its result.
 */
#include "toolkit/TweenAlpha.h"

#include "engine/Log.h"
#include "toolkit/Panel.h"
#include "toolkit/Widget.h"

namespace toolkit {

bool TweenAlpha::FindTarget() const {
    if (widget_ || panel_) {
        return true;
    }
    if (Widget* widget = GetComponent<Widget>()) {
        widget_ = widget;
        return true;
    }
    if (Panel* panel = GetComponent<Panel>()) {
        panel_ = panel;
        return true;
    }
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("TweenAlpha needs a widget or a panel to work with", Name());
    }
    return false;
}

float TweenAlpha::Value() const {
    if (!FindTarget()) {
        return 1;
    }
    // A true FindTarget means at least one ref is set, so panel_ can be used whenever widget_ is
    // empty.
    return widget_ ? widget_->Alpha() : panel_->Alpha();
}

void TweenAlpha::SetValue(float alpha) {
    if (!FindTarget()) {
        return;
    }
    if (widget_) {
        widget_->SetAlpha(alpha);
    } else {
        panel_->SetAlpha(alpha);
    }
}

TweenAlpha& TweenAlpha::Begin(engine::SceneObject& object, float duration, float alpha) {
    return Tweener::Begin<TweenAlpha>(object, duration).RunTowards(alpha);
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Mix(from, to, engine::Clamp01(factor)));
}

}  // namespace toolkit
