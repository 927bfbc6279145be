/*
 * Takes a floating text through its life: the label rises, grows and fades while a timer decides
 * when the text is idle again. Awake records the label's alphas, StartStep arms the timer, and
 * Update closes the text when it ends, which runs the finish action. Reset restarts only the
 * timer; SetText with resetAlpha restarts the fades, and StartAnimation the movement and scale.
 * All of them read animDuration when called, so it has to be set first.
 */
#include "gui/TextAnimation.h"

#include <algorithm>

#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gui/TweenLabelEffectAlpha.h"
#include "toolkit/Label.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/TweenScale.h"
#include "toolkit/Widget.h"

int TextAnimation::count = 0;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "TextAnimation",
                                 [] { TextAnimation::count = 0; });

constexpr float kFadeTime = 0.4f;
constexpr float kRise = 70;

// A fade of `object`'s alpha from `from` to 0 over the last 0.4 s of a life of `life`.
toolkit::TweenAlpha& FadeAtEnd(engine::SceneObject& object, float from, float life) {
    // A life of 1 waits 0.6 s and then fades for 0.4 s. A life under 0.4 s gets no delay, so its
    // fade outlasts it.
    auto& fade = toolkit::Tweener::Begin<toolkit::TweenAlpha>(object, kFadeTime,
                                                              std::max(0.0f, life - kFadeTime));
    fade.from = from;
    fade.to = 0;
    return fade;
}

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

void TextAnimation::Awake() {
    if (toolkit::Label* label = textLabel.Get()) {
        // Must be read before a fade touches the label, as ResetAlpha returns to these values.
        startEffectAlpha = label->EffectColor().a;
        startAlpha = label->Alpha();
    }
}

void TextAnimation::Start() {
    StartStep();
}

void TextAnimation::StartStep() {
    destroyTimer = Timer(animDuration);
    alive = true;
}

void TextAnimation::Update() {
    if (alive && destroyTimer.IsEnded()) {
        Close();
    }
}

void TextAnimation::OnDestroyed() {
    // A text destroyed in mid-life still runs its finish action; one already closed does not close
    // twice.
    if (alive) {
        Close();
    }
}

void TextAnimation::Close() {
    // Cleared before the action runs, so that an action calling Reset leaves the text alive.
    alive = false;
    Finish();
}

// Reached from both the end of the fade and Close. Whichever comes first runs the action; the
// other finds it empty.
void TextAnimation::Finish() {
    // Cleared before the call, so that the action may hand this text a new one.
    if (std::function<void()> action = std::move(onFinished)) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        onFinished = nullptr;
        action();
    }
}

void TextAnimation::SetText(const std::string& newText, bool resetAlpha) {
    if (resetAlpha) {
        ResetAlpha();
    }
    if (toolkit::Label* label = textLabel.Get()) {
        label->SetText(newText);
    }
}

void TextAnimation::ResetAlpha() {
    toolkit::Label* label = textLabel.Get();
    // With alphaAnimations off no fade is started, and the finish action waits for Close.
    if (!alphaAnimations || !label) {
        return;
    }
    label->SetAlpha(startAlpha);
    label->SetEffectColor(WithAlpha(label->EffectColor(), startEffectAlpha));
    label->SetEffectColorBottom(WithAlpha(label->EffectColorBottom(), startEffectAlpha));
    engine::SceneObject& labelObject = label->Owner();
    auto& fade = FadeAtEnd(labelObject, startAlpha, animDuration);
    if (toolkit::Widget* background = back.Get()) {
        // The background fades from the label's starting alpha, not from its own.
        FadeAtEnd(background->Owner(), startAlpha, animDuration);
    }
    auto& effectFade = toolkit::Tweener::Begin<TweenLabelEffectAlpha>(
        labelObject, kFadeTime, std::max(0.0f, animDuration - kFadeTime));
    effectFade.from = startEffectAlpha;
    effectFade.to = 0;
    fade.AddOnFinishedOnce([self = engine::Ref<TextAnimation>(this)] {
        if (self) {
            self->Finish();
        }
    });
    label->SetAlpha(startAlpha);
}

engine::Vector3 TextAnimation::StaggerOffset() const {
    // The four steps of count give -12, -4, 4 and 12, and each colorKind adds 12. Count 5 with
    // colorKind 1 gives 8 - 12 + 12 = 8, before offsetMultiply.
    const float y = static_cast<float>((count % 4) * 8 - 12 + colorKind * 12);
    return {0, offsetMultiply * y, 0};
}

void TextAnimation::StartAnimation(bool follow) {
    followTarget = follow;
    // Counted before the offset is taken: the first text after a reset uses count 1 and, with
    // colorKind 0 and offsetMultiply 1, rises from y -4 to 66.
    ++count;
    const engine::Vector3 offset = StaggerOffset();
    toolkit::Label* label = textLabel.Get();
    if (!label) {
        return;
    }
    engine::SceneObject& labelObject = label->Owner();
    labelObject.GetTransform().SetLocalPosition(offset);
    auto& rise = toolkit::TweenPosition::Begin(labelObject, animDuration,
                                               offset + engine::Vector3{0, kRise, 0});
    rise.from = offset;
    labelObject.GetTransform().SetLocalScale({0, 0, 0});
    auto& pop = toolkit::TweenScale::Begin(labelObject, kFadeTime, {1, 1, 1});
    pop.from = {0, 0, 0};
    pop.method = toolkit::Easing::BounceIn;
}

void TextAnimation::SetPosition(engine::Vector3 position) {
    // The interface is the only world this app draws: a scene point is already where the
    // interface shows it.
    engine::Transform& transform = GetTransform();
    transform.SetPosition(position);
    engine::Vector3 local = transform.LocalPosition();
    // Zeroed after the world position is set, because that step works out the local z anew.
    local.z = 0;
    transform.SetLocalPosition(local);
}

void TextAnimation::SetColor(int newColor) {
    // Stored even when no colour can be applied, since StaggerOffset uses it too.
    colorKind = newColor;
    toolkit::Label* label = textLabel.Get();
    if (colors.empty() || !label) {
        return;
    }
    // Numbers past the end wrap round: 7 with five colours picks index 2. The remainder of a
    // negative number can be negative, as -1 gives -1, hence the check below.
    const int index = newColor % static_cast<int>(colors.size());
    if (index < 0) {
        return;
    }
    label->SetGradient(true, label->GradientTop(), colors[static_cast<std::size_t>(index)]);
}

void TextAnimation::SetFontSize(float f) {
    toolkit::Label* label = textLabel.Get();
    if (!label) {
        return;
    }
    // The cast drops the fraction: 24.9 becomes 24.
    label->SetFontSize(static_cast<int>(f));
    engine::SceneObject& labelObject = label->Owner();
    labelObject.GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
    auto& pop = toolkit::TweenScale::Begin(labelObject, 1, {1, 1, 1});
    pop.from = {1.3f, 1.3f, 1.3f};
    pop.method = toolkit::Easing::BounceIn;
}
