/*
 * Blends a widget's colour over time. Begin restarts the tween and passes the end colour to
 * RunTowards; OnUpdate then mixes each sample and writes it through SetValue, which, like Value,
 * gets its widget from FindWidget.
 */
#include "toolkit/TweenColor.h"

#include "engine/Log.h"
#include "toolkit/Widget.h"

namespace toolkit {

Widget* TweenColor::FindWidget() const {
    // The ref is empty again once its widget is destroyed, and then the search is repeated.
    if (!widget_) {
        widget_ = GetComponent<Widget>();
    }
    if (!widget_ && !warned_) {
        warned_ = true;
        engine::Log::Warning("TweenColor needs a widget to work with", Name());
    }
    return widget_.Get();
}

engine::Color TweenColor::Value() const {
    const Widget* widget = FindWidget();
    return widget ? widget->GetColor() : engine::Color::White();
}

void TweenColor::SetValue(const engine::Color& color) {
    if (Widget* widget = FindWidget()) {
        widget->SetColor(color);
    }
}

TweenColor& TweenColor::Begin(engine::SceneObject& object, float duration,
                              const engine::Color& color) {
    return Tweener::Begin<TweenColor>(object, duration).RunTowards(color);
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Mix(from, to, engine::Clamp01(factor)));
}

}  // namespace toolkit
