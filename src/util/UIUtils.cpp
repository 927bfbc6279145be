/*
 * Changes the look of toolkit widgets and runs short animations and delayed calls. Nothing is
 * stored here between calls: the state lives in the components, the tweens and the coroutines that
 * are started. The button operations look for controls on the given object and follow each to its
 * target, which may be another object. The ghost animations clone an icon, start several tweens
 * side by side and hang the cleanup on one of them. Coroutines that touch an object hold it
 * through a reference and test that again after waiting, since it may be gone by then.
 */
#include "util/UIUtils.h"

#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "toolkit/Anchor.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/Slider.h"
#include "toolkit/Sprite.h"
#include "toolkit/Texture.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenColor.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/TweenScale.h"
#include "util/CustomUpdateBehaviour.h"
#include "util/SdUtils.h"
#include "util/Timer.h"

namespace {

// The object a button (or button colour) tints: its target, or its own object without one.
const engine::SceneObject& TintedObject(const toolkit::ButtonColor& button) {
    const engine::SceneObject* target = button.tweenTarget.Get();
    return target ? *target : button.Owner();
}

toolkit::ButtonState ToolkitState(UiButtonState state) {
    switch (state) {
        case UiButtonState::Normal:
            return toolkit::ButtonState::Normal;
        case UiButtonState::Hover:
            return toolkit::ButtonState::Hover;
        case UiButtonState::Press:
            return toolkit::ButtonState::Pressed;
        case UiButtonState::Disabled:
            return toolkit::ButtonState::Disabled;
    }
    // Only a number cast to the enumeration without a matching enumerator gets here, since each of
    // the four has its own case.
    throw std::out_of_range("state");
}

const std::string& ImageButtonSprite(const toolkit::ImageButton& button, UiButtonState state) {
    switch (state) {
        case UiButtonState::Normal:
            return button.normalSprite;
        case UiButtonState::Hover:
            return button.hoverSprite;
        case UiButtonState::Press:
            return button.pressedSprite;
        case UiButtonState::Disabled:
            return button.disabledSprite;
    }
    throw std::out_of_range("state");
}

// A copy's taps belong to the original: switch off every touch target on it.
void StopTakingTaps(engine::SceneObject& object) {
    for (toolkit::Widget* widget : object.GetComponentsInChildren<toolkit::Widget>(true)) {
        widget->SetHitTarget(false);
    }
}

// Used once, by the tween that ends a copy's animation: the copy goes, then the caller hears.
std::function<void()> DestroyCurrentTweenObject(std::function<void()> onFinished) {
    // The closure holds no pointer to the copy: it asks the toolkit which tween is finishing at
    // the moment it runs, and destroys that tween's owner. It therefore has to be installed on a
    // tween that sits on the copy itself.
    return [onFinished = std::move(onFinished)] {
        if (toolkit::Tweener* finishing = toolkit::Tweener::current) {
            engine::Destroy(finishing->Owner());
        }
        if (onFinished) {
            onFinished();
        }
    };
}

}  // namespace

// ---- buttons, labels and sprites ---------------------------------------------------------------

void UIUtils::SetEnabled(toolkit::Button* button, bool enabled) {
    if (!button) {
        engine::Log::Warning(std::string("No UIButton found for setting:") +
                             (enabled ? "True" : "False"));
        return;
    }
    SetEnabled(button->Owner(), enabled);
}

void UIUtils::SetEnabled(engine::SceneObject& object, bool enabled) {
    // The three kinds of control are handled independently, so an object that carries several of
    // them has each one switched.
    for (toolkit::Slider* slider : object.GetComponents<toolkit::Slider>()) {
        if (engine::SceneObject* thumb = slider->Thumb()) {
            thumb->SetActive(enabled);
        }
    }
    for (toolkit::ImageButton* button : object.GetComponents<toolkit::ImageButton>()) {
        button->SetInteractable(enabled);
        toolkit::Sprite* target = button->target.Get();
        if (!target) {
            engine::Log::Warning("Image button with no target:" + object.Name());
        } else if (enabled) {
            target->SetSpriteName(button->normalSprite);
        } else if (!button->disabledSprite.empty()) {
            target->SetSpriteName(button->disabledSprite);
        }
    }
    for (toolkit::Button* button : object.GetComponents<toolkit::Button>()) {
        // Colour and sprite are written after the interactable flag, so the values set below are
        // the last ones this call leaves on the target. A button without a target is still
        // switched, but has nothing to recolour.
        button->SetInteractable(enabled);
        engine::SceneObject* target = button->tweenTarget.Get();
        if (!target) {
            continue;
        }
        if (auto* widget = target->GetComponent<toolkit::Widget>()) {
            widget->SetColor(enabled ? button->DefaultColor() : button->disabledColor);
        }
        if (auto* sprite = target->GetComponent<toolkit::Sprite>()) {
            if (enabled) {
                sprite->SetSpriteName(button->NormalSprite());
            } else if (!button->disabledSprite.empty()) {
                sprite->SetSpriteName(button->disabledSprite);
            }
        }
    }
    // Only enabling needs this pass: it puts the resting colour back on whatever the target draws
    // with, be it a sprite, a label or a texture.
    if (enabled) {
        for (toolkit::ButtonColor* tint : object.GetComponents<toolkit::ButtonColor>()) {
            engine::SceneObject* target = tint->tweenTarget.Get();
            if (!target) {
                continue;
            }
            // A colour tween left on the target would tint it again after this.
            if (auto* tween = target->GetComponent<toolkit::TweenColor>()) {
                // Switching the tween off stops it without depending on when the destruction takes
                // effect.
                tween->SetEnabled(false);
                engine::Destroy(*tween);
            }
            if (auto* sprite = target->GetComponent<toolkit::Sprite>()) {
                sprite->SetColor(tint->DefaultColor());
            }
            if (auto* label = target->GetComponent<toolkit::Label>()) {
                label->SetColor(tint->DefaultColor());
            }
            if (auto* texture = target->GetComponent<toolkit::Texture>()) {
                texture->SetColor(tint->DefaultColor());
            }
        }
    }
}

// Asks for a look only: unlike SetEnabled it does not touch the interactable flag itself. Image
// buttons have no state call here, so their sprite is swapped by hand, while ordinary buttons work
// out their own look.
void UIUtils::SetState(engine::SceneObject& object, UiButtonState state) {
    const toolkit::ButtonState look = ToolkitState(state);  // throws before anything changes
    for (toolkit::ImageButton* button : object.GetComponents<toolkit::ImageButton>()) {
        if (toolkit::Sprite* target = button->target.Get()) {
            target->SetSpriteName(ImageButtonSprite(*button, state));
        }
    }
    for (toolkit::Button* button : object.GetComponents<toolkit::Button>()) {
        button->SetState(look, true);
    }
}

void UIUtils::Localize(engine::SceneObject& object, const std::string& key) {
    toolkit::Label* label = object.GetComponent<toolkit::Label>();
    if (!label) {
        // The object's own label wins; only without one does the search go below, inactive
        // children included.
        label = object.GetComponentInChildren<toolkit::Label>(true);
    }
    if (!label) {
        return;
    }
    engine::SceneObject& owner = label->Owner();
    // The localizing component belongs on the label's object, which may be a child of `object`. An
    // existing one is reused, so repeated calls change its key instead of adding a second
    // component that would write the same label.
    toolkit::Localize* localize = owner.GetComponent<toolkit::Localize>();
    if (!localize) {
        localize = &owner.AddComponent<toolkit::Localize>();
    }
    localize->SetKey(key);
    // Has to follow SetKey, so that the text shown now is that of the new key.
    localize->Refresh();
}

void UIUtils::Localize(toolkit::Label* label, const std::string& key) {
    if (!label) {
        engine::Log::Error("Label is null for translating to key: " + key);
        return;
    }
    Localize(label->Owner(), key);
}

void UIUtils::SetSpriteName(engine::SceneObject& findChild, const std::string& spriteName) {
    toolkit::Sprite* sprite = findChild.GetComponent<toolkit::Sprite>();
    toolkit::Button* button = findChild.GetComponent<toolkit::Button>();
    if (!button) {
        toolkit::Button* above = findChild.GetComponentInParent<toolkit::Button>();
        // A button higher up counts only when this object is the one it tints. For an icon inside
        // a button whose target is the background, the button is ignored and keeps the
        // background's names.
        if (above && &TintedObject(*above) == &findChild) {
            button = above;
        }
    }
    if (!sprite) {
        return;
    }
    // Tested before any name is written, so the button's pictures survive the hiding. A later call
    // with a real name does not activate the object again; that is left to the caller.
    if (spriteName.empty()) {
        sprite->Owner().SetActive(false);
        return;
    }
    sprite->SetSpriteName(spriteName);
    // Tested again because a button found on the object itself may have another object as its
    // target. Its names describe that other picture and must not be overwritten. When it does tint
    // this sprite, all four names change together, or the next hover or press would bring the old
    // picture back.
    if (button && &TintedObject(*button) == &sprite->Owner()) {
        button->SetNormalSprite(spriteName);
        button->hoverSprite = spriteName;
        button->pressedSprite = spriteName;
        button->disabledSprite = spriteName;
    }
}

bool UIUtils::SpriteExists(const toolkit::Sprite* icon, std::string_view spriteName) {
    if (!icon || !icon->GetAtlas()) {
        return false;
    }
    return icon->GetAtlas()->Find(spriteName) != nullptr;
}

void UIUtils::SetPosition(toolkit::Widget& widget, engine::Vector2 newPos) {
    SdUtils::SetPosition(widget.GetTransform(), newPos);
}

// ---- colours and animation ---------------------------------------------------------------------

engine::Color UIUtils::SetAlpha(engine::Color effectColor, float startEffectAlpha) {
    effectColor.a = startEffectAlpha;
    return effectColor;
}

engine::Color UIUtils::SetColorAlpha(engine::Color color, int a) {
    color.a = static_cast<float>(a);
    return color;
}

void UIUtils::AnimateColorTo(toolkit::Widget* widget, engine::Color target, float time) {
    if (!widget) {
        return;
    }
    // The widget runs the routine itself, so the fade is tied to the widget's life. Each call
    // starts another routine and does not stop an earlier fade.
    widget->StartRoutine(AnimateColorToInner(widget, target, time));
}

engine::Routine UIUtils::AnimateColorToInner(engine::Ref<toolkit::Widget> widget,
                                             engine::Color target, float time) {
    // The parameter is a reference object rather than a plain pointer because the routine outlives
    // the call that started it, and the widget can be destroyed between two frames.
    if (!widget) {
        co_return;
    }
    const engine::Color start = widget->GetColor();
    const float duration = std::abs(time);
    // No time to fade in: the target at once, rather than a 0 / 0 share of the way.
    if (duration > 0) {
        // The step is added after the wait, so it is the new frame's time. With a duration of 0.5
        // s and frames of 0.2 s the shares are 0, 0.4 and 0.8; then t is 0.6 and the loop ends.
        for (float t = 0; t <= duration; t += static_cast<float>(engine::Time::DeltaTime())) {
            const float share = engine::Clamp01(t / duration);
            widget->SetColor(
                {start.r + (target.r - start.r) * share, start.g + (target.g - start.g) * share,
                 start.b + (target.b - start.b) * share, start.a + (target.a - start.a) * share});
            co_await engine::NextFrame{};
            if (!widget) {
                co_return;
            }
        }
    }
    // The loop usually steps past the duration without reaching a share of 1, so the exact target
    // is set here.
    widget->SetColor(target);
}

void UIUtils::AnimateGhost(engine::SceneObject& icon, float scale, float animTime,
                           engine::SceneObject* iconGhost, std::function<void()> onFinished) {
    // A ghost passed in is treated like a clone from here on, including its destruction at the
    // end, so the caller must not expect to use it again.
    engine::SceneObject* ghost = iconGhost;
    if (!ghost) {
        ghost = engine::Clone(icon, icon.Parent());
        if (!ghost) {
            return;  // logged by Clone: the icon was not built from a template
        }
    }
    toolkit::Panel* panel = ghost->GetComponent<toolkit::Panel>();
    // A ghost with no widget on its root gets a panel of its own, which can then be given a depth.
    // A ghost that has a widget but no panel skips the depth step below.
    if (!ghost->GetComponent<toolkit::Widget>() && !panel) {
        panel = &ghost->AddComponent<toolkit::Panel>();
    }
    if (panel) {
        // Above the icon's own panel, so the ghost is drawn over the icon.
        for (toolkit::Widget* widget : icon.GetComponentsInChildren<toolkit::Widget>(true)) {
            // The first widget drawn by some other panel decides: if that panel has depth 3, the
            // ghost's gets 4.
            if (toolkit::Panel* iconPanel = widget->GetPanel(); iconPanel && iconPanel != panel) {
                panel->SetDepth(iconPanel->Depth() + 1);
                break;
            }
        }
    }
    StopTakingTaps(*ghost);
    engine::Transform& transform = ghost->GetTransform();
    // Local values are copied, so the ghost covers the icon only when both have the same parent. A
    // clone is created that way; a ghost passed in must already be placed so.
    transform.SetLocalPosition(icon.GetTransform().LocalPosition());
    transform.SetLocalScale(icon.GetTransform().LocalScale());

    // Grows from the scale just copied: an icon at 1.5 with `scale` 2 ends at 3.
    auto& grow = toolkit::TweenScale::Begin(*ghost, animTime, transform.LocalScale() * scale);
    grow.method = toolkit::Easing::EaseOut;
    // The cleanup hangs on this tween alone. The fade below has the same length and no delay, so
    // it needs no callback of its own.
    grow.SetOnFinishedOnce(DestroyCurrentTweenObject(std::move(onFinished)));
    auto& fade = toolkit::TweenAlpha::Begin(*ghost, animTime, 0);
    // Starts slightly transparent, so the icon shows through the ghost from the first moment.
    fade.from = 0.8f;
    fade.method = toolkit::Easing::EaseOut;
    fade.delay = 0;
}

void UIUtils::AnimateGhostBack(engine::SceneObject& icon, float scale, float posScale,
                               float animTime, std::function<void()> onFinished) {
    engine::SceneObject* ghost = engine::Clone(icon, icon.Parent());
    if (!ghost) {
        return;  // logged by Clone
    }
    if (auto* widget = ghost->GetComponent<toolkit::Widget>()) {
        widget->SetColor(engine::Color::White());
    }
    if (auto* label = ghost->GetComponentInChildren<toolkit::Label>(true)) {
        // Only the first label found is switched off, inactive ones included in the search;
        // further labels stay as cloned.
        label->SetEnabled(false);
    }
    const engine::Vector3 p = icon.GetTransform().LocalPosition();

    auto& shrink = toolkit::TweenScale::Begin(*ghost, animTime, engine::Vector3::One());
    shrink.from = {scale, scale, scale};
    auto& fade = toolkit::TweenAlpha::Begin(*ghost, animTime, 1);
    fade.from = 0;
    fade.delay = 0;
    auto& fly = toolkit::TweenPosition::Begin(*ghost, animTime, p);
    // x is stretched on its own side and y is stretched and flipped: an icon at (100, 50) with
    // `posScale` 2 sends its copy from (200, -100) to (100, 50). The distances count from the
    // parent's origin, so an icon at that origin does not travel.
    fly.from = {p.x * posScale, -(p.y * posScale), 0};
    // The flight carries the cleanup for all three tweens, which share `animTime`.
    fly.SetOnFinishedOnce(DestroyCurrentTweenObject(std::move(onFinished)));
}

void UIUtils::AnimateButtons(const std::vector<engine::SceneObject*>& list,
                             bool tweenVerticalPosition) {
    constexpr float kTime = 0.3f;
    constexpr float kStagger = 0.1f;
    constexpr float kDrop = 30;
    // Counts the objects shown, not the list positions, so a missing entry leaves no pause: for an
    // object, a gap and another object the delays are 0 and 0.1 s.
    int shown = 0;
    for (engine::SceneObject* object : list) {
        if (!object) {
            continue;
        }
        const float delay = static_cast<float>(shown) * kStagger;
        ++shown;
        object->SetActive(true);
        if (tweenVerticalPosition) {
            // The present position is taken as the resting place, so the objects must be at rest
            // when this is called. One at y = 100 starts at 130 and drops back to 100.
            const engine::Vector3 place = object->GetTransform().LocalPosition();
            auto& drop = toolkit::TweenPosition::Begin(*object, kTime, place);
            drop.from = {place.x, place.y + kDrop, place.z};
            drop.method = toolkit::Easing::EaseOut;
            drop.delay = delay;
        }
        // The fade stops at 0.95, so the objects end just short of opaque.
        auto& fade = toolkit::TweenAlpha::Begin(*object, kTime, 0.95f);
        fade.from = 0;
        fade.delay = delay;
    }
}

// ---- delayed calls -----------------------------------------------------------------------------

engine::SceneObject* UIUtils::SetTimeout(std::function<void()> callBack, int milliseconds,
                                         const std::string& name, bool ignoreTimescale,
                                         bool dontDestroy) {
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) {
        engine::Log::Warning("UIUtils: no scene to wait in for " + name);
        return nullptr;
    }
    engine::SceneObject& host =
        scene->CreateRoot("TimeoutCallback" + std::to_string(milliseconds) + name);
    // This component is here to carry the routine; no update action is given to it.
    auto& runner = host.AddComponent<CustomUpdateBehaviour>();
    if (dontDestroy) {
        host.KeepAcrossSceneChange();
    }
    // The cast comes before the division, so 250 ms becomes 0.25 s; dividing the integers would
    // give 0.
    runner.StartRoutine(TimeoutCoroutine(static_cast<float>(milliseconds) / 1000,
                                         std::move(callBack), ignoreTimescale, host));
    // The host is destroyed when the time is up, so a caller that keeps it for cancelling should
    // hold it in a Ref rather than as a plain pointer.
    return &host;
}

engine::Routine UIUtils::TimeoutCoroutine(float seconds, std::function<void()> callBack,
                                          bool ignoreTimescale,
                                          engine::Ref<engine::SceneObject> timeoutObject) {
    if (!ignoreTimescale) {
        co_await engine::Seconds{seconds};
    } else {
        // The end is fixed once on the real clock and compared each time the wait is checked, so a
        // time scale of 0 does not hold it up and frame lengths do not add up to an error.
        const double end = engine::Time::RealTime() + seconds;
        co_await engine::Until{[end] { return engine::Time::RealTime() >= end; }};
    }
    // The host goes before the callback runs, so a callback that throws leaves no host behind. The
    // callback itself is kept in the coroutine's parameter, not on the host.
    if (engine::SceneObject* host = timeoutObject.Get()) {
        engine::Destroy(*host);
    }
    if (callBack) {
        callBack();
    }
}

engine::Routine UIUtils::TimeoutCoroutineWithProgress(float seconds,
                                                      std::function<void(float)> setProgress,
                                                      std::function<void()> callBack) {
    const RealTimer timer(seconds);
    while (true) {
        // Read before the percentage, because the clock may move between the two calls. Once
        // `ended` is true the later reading is 1, so the routine cannot finish without having
        // reported 1. In the other order the last report could be 0.99. With zero seconds the
        // first pass reports 1 and calls back without waiting a frame.
        const bool ended = timer.IsEnded();
        if (setProgress) {
            setProgress(timer.GetCompletePercent());
        }
        if (ended) {
            if (callBack) {
                callBack();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// ---- queries and layout ------------------------------------------------------------------------

engine::Vector2 UIUtils::GetPivotOffset(toolkit::Pivot pv) {
    return toolkit::Widget::PivotFraction(pv);
}

bool UIUtils::CorrectUrl(std::string_view url) {
    // A plain, case-sensitive search of the whole text, so "pic.gif?size=2" is refused as well.
    return !url.empty() && url.find(".gif") == std::string_view::npos;
}

bool UIUtils::IsIPhonePlayer() {
    return engine::Platform::Current().Facts().platform == engine::RuntimePlatform::IPhone;
}

bool UIUtils::IsObjectOnScene(const engine::SceneObject& object) {
    // Activity alone is enough, whatever the scene is called; the scene's name decides only for
    // inactive objects.
    if (object.ActiveInHierarchy()) {
        return true;
    }
    const engine::Scene* scene = object.GetScene();
    return scene && !scene->Name().empty();
}

void UIUtils::UpdateChildrenAnchors(engine::SceneObject& object) {
    // The search lists an object before its children, so an anchor nested below another is placed
    // after the outer one has moved.
    for (toolkit::Anchor* anchor : object.GetComponentsInChildren<toolkit::Anchor>(true)) {
        anchor->Place();
    }
}

void UIUtils::UpdateChildrenAnchors(toolkit::Widget& widget) {
    UpdateChildrenAnchors(widget.Owner());
}
