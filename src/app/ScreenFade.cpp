#include "app/ScreenFade.h"

#include "toolkit/Panel.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenScale.h"

namespace {

// The motion runs on real time: a screen shown while game time stands still (the app behind
// an ad) must not stay invisible.
void Configure(toolkit::Tweener& tween) {
    tween.method = toolkit::Easing::EaseOut;
    tween.ignoreTimeScale = true;
}

}  // namespace

void ScreenFade::In(engine::SceneObject& screen) {
    auto* panel = screen.GetComponent<toolkit::Panel>();
    if (!panel) {
        panel = &screen.AddComponent<toolkit::Panel>();
    }
    auto& fade = toolkit::TweenAlpha::Begin(screen, kDuration, 1);
    Configure(fade);
    // From nothing even when an earlier fade was cut short; shown at once, not a frame later.
    fade.from = 0;
    fade.Sample(0, false);
}

void ScreenFade::PopIn(engine::SceneObject& popUp) {
    In(popUp);
    popUp.GetTransform().SetLocalScale(engine::Vector3::One() * kPopUpStartScale);
    Configure(toolkit::TweenScale::Begin(popUp, kDuration, engine::Vector3::One()));
}
