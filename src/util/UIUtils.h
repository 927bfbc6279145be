// UIUtils: operations on widgets that any screen may call: component searches with filters,
// the enabled and disabled looks of buttons, a forced button look, localizing a label by key,
// sprite swaps that the button keeps, short pop and fade animations, delayed calls, and small
// queries.
//
// Failures are logged, never thrown, with one exception: SetState with a value that is no
// UiButtonState throws std::out_of_range("state"). The logged lines:
//   "No UIButton found for setting:" + "True" / "False"     (warning, SetEnabled on no button)
//   "Image button with no target:" + the object's name       (warning, SetEnabled)
//   "Label is null for translating to key: " + the key       (error, Localize on no label)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Widget.h"

namespace toolkit {
class Button;
class Label;
class Sprite;
}  // namespace toolkit

enum class UiButtonState { Normal = 0, Hover = 1, Press = 2, Disabled = 3 };

class UIUtils {
public:
    UIUtils() = delete;

    // ---- component search ------------------------------------------------------------------
    // In the engine's order: the object's own components, then its children depth first.
    // `includeInactive` also searches inactive objects; `skipThis` leaves out the object's own
    // components, `onlyThis` keeps only them (both together find nothing), `onlyChildren` keeps
    // only those of direct children, and `strict` drops components of kinds derived from T.

    template <class T>
    static std::vector<T*> GetComponentsInChildren(const engine::SceneObject& object,
                                                   bool includeInactive = true,
                                                   bool skipThis = false, bool strict = false,
                                                   bool onlyThis = false,
                                                   bool onlyChildren = false);
    // The first component on the object itself of exactly kind T (unless not `strict`).
    template <class T>
    static T* GetComponent(const engine::SceneObject& object, bool includeInactive = true,
                           bool strict = true);
    template <class T>
    static T* GetComponentInChildren(const engine::SceneObject& object, bool includeInactive = true,
                                     bool skipThis = false, bool strict = false,
                                     bool onlyChildren = false);
    // The object's components and then its ancestors', nearest first.
    template <class T>
    static std::vector<T*> GetComponentsInParent(const engine::SceneObject& object,
                                                 bool includeInactive = true,
                                                 bool skipThis = false);
    template <class T>
    static T* GetComponentInParent(const engine::SceneObject& object, bool includeInactive = true,
                                   bool skipThis = false);

    // ---- buttons, labels and sprites -------------------------------------------------------

    // SetEnabled on the button's object; a missing button is logged.
    static void SetEnabled(toolkit::Button* button, bool enabled);
    // Switches the controls on the object between their enabled and disabled look and input:
    // slider thumbs shown or hidden, image and ordinary buttons made interactable or not with
    // their normal or disabled sprite and colour, and, when enabling, tints left by colour
    // tweens replaced by the resting colour.
    static void SetEnabled(engine::SceneObject& object, bool enabled);
    // Shows the look of `state` at once on every button and image button of the object.
    static void SetState(engine::SceneObject& object, UiButtonState state);

    // The label on the object (or else the first one below it) shows the text of `key` now
    // and whenever the language changes; nothing without a label.
    static void Localize(engine::SceneObject& object, const std::string& key);
    static void Localize(toolkit::Label* label, const std::string& key);

    // The sprite on the object shows `spriteName`, and the button that tints it (on the object,
    // or above it with the object as its target) keeps that picture in every state. An empty
    // name hides the sprite's object instead and leaves the button's names alone.
    static void SetSpriteName(engine::SceneObject& findChild, const std::string& spriteName);
    // Whether the sprite's atlas has a sprite of that name; false without sprite or atlas.
    static bool SpriteExists(const toolkit::Sprite* icon, std::string_view spriteName);
    // Moves the widget within its parent, keeping its depth (z).
    static void SetPosition(toolkit::Widget& widget, engine::Vector2 newPos);

    // ---- colours and animation -------------------------------------------------------------

    static engine::Color SetAlpha(engine::Color effectColor, float startEffectAlpha);
    // The alpha is the number as it is: 1 is opaque, 255 is not made 1.
    static engine::Color SetColorAlpha(engine::Color color, int a);
    // Fades the widget's colour to `target` over |time| seconds of game time, as a routine on
    // the widget (deactivating it stops the fade where it is). A time of 0 sets `target` at
    // once.
    static void AnimateColorTo(toolkit::Widget* widget, engine::Color target, float time);
    static engine::Routine AnimateColorToInner(engine::Ref<toolkit::Widget> widget,
                                               engine::Color target, float time);
    // A copy of `icon` (or `iconGhost`, when given) beside it grows to `scale` times its size
    // and fades out over `animTime`, then destroys itself and calls `onFinished`. The icon must
    // have been built from an object template, as every copy is.
    static void AnimateGhost(engine::SceneObject& icon, float scale = 2, float animTime = 0.5f,
                             engine::SceneObject* iconGhost = nullptr,
                             std::function<void()> onFinished = {});
    // A white copy of `icon` flies in from its mirrored place, `posScale` times as far out,
    // shrinking from `scale` to its size and fading in, then destroys itself.
    static void AnimateGhostBack(engine::SceneObject& icon, float scale = 2, float posScale = 2,
                                 float animTime = 0.5f, std::function<void()> onFinished = {});
    // Shows the objects one after the other, 0.1 s apart: each fades in (and drops 30 units
    // into place, with `tweenVerticalPosition`) over 0.3 s. Missing entries are skipped.
    static void AnimateButtons(const std::vector<engine::SceneObject*>& list,
                               bool tweenVerticalPosition = true);

    // ---- delayed calls ---------------------------------------------------------------------

    // Calls `callBack` once, `milliseconds` later (real time unless not `ignoreTimescale`),
    // from a host object "TimeoutCallback" + milliseconds + `name`, which goes first.
    // Destroying the host earlier (a scene change, unless `dontDestroy`) drops the call. The
    // host; nullptr without an active scene.
    static engine::SceneObject* SetTimeout(std::function<void()> callBack, int milliseconds,
                                           const std::string& name = "",
                                           bool ignoreTimescale = true, bool dontDestroy = false);
    static engine::Routine TimeoutCoroutine(float seconds, std::function<void()> callBack,
                                            bool ignoreTimescale,
                                            engine::Ref<engine::SceneObject> timeoutObject);
    // For the caller to start: reports the completed share (0 to 1, real time) every frame,
    // the last report being 1, then calls `callBack`.
    static engine::Routine TimeoutCoroutineWithProgress(float seconds,
                                                        std::function<void(float)> setProgress,
                                                        std::function<void()> callBack);

    // ---- queries and layout ----------------------------------------------------------------

    // Where the pivot sits in its rectangle: x 0, 0.5, 1 from left to right, y 0, 0.5, 1
    // from bottom to top.
    static engine::Vector2 GetPivotOffset(toolkit::Pivot pv);
    // False for an empty address or one that names a .gif anywhere (the ads cannot show them).
    static bool CorrectUrl(std::string_view url);
    static bool IsIPhonePlayer();
    // Active in the scene, or at least in a named scene (not a template's bare tree).
    static bool IsObjectOnScene(const engine::SceneObject& object);
    // Places every anchor on the object and below it again, inactive ones too.
    static void UpdateChildrenAnchors(engine::SceneObject& object);
    static void UpdateChildrenAnchors(toolkit::Widget& widget);

private:
    template <class T>
    static bool Passes(const T* component, const engine::SceneObject& object, bool skipThis,
                       bool strict, bool onlyThis, bool onlyChildren);
};

template <class T>
bool UIUtils::Passes(const T* component, const engine::SceneObject& object, bool skipThis,
                     bool strict, bool onlyThis, bool onlyChildren) {
    const engine::SceneObject& owner = component->Owner();
    if (skipThis && &owner == &object) {
        return false;
    }
    if (strict && typeid(*component) != typeid(T)) {
        return false;
    }
    if (onlyThis && &owner != &object) {
        return false;
    }
    if (onlyChildren && owner.Parent() != &object) {
        return false;
    }
    return true;
}

template <class T>
std::vector<T*> UIUtils::GetComponentsInChildren(const engine::SceneObject& object,
                                                 bool includeInactive, bool skipThis, bool strict,
                                                 bool onlyThis, bool onlyChildren) {
    std::vector<T*> found = object.GetComponentsInChildren<T>(includeInactive);
    std::erase_if(found, [&](const T* component) {
        return !Passes(component, object, skipThis, strict, onlyThis, onlyChildren);
    });
    return found;
}

template <class T>
T* UIUtils::GetComponent(const engine::SceneObject& object, bool includeInactive, bool strict) {
    const auto found =
        GetComponentsInChildren<T>(object, includeInactive, false, strict, true, false);
    return found.empty() ? nullptr : found.front();
}

template <class T>
T* UIUtils::GetComponentInChildren(const engine::SceneObject& object, bool includeInactive,
                                   bool skipThis, bool strict, bool onlyChildren) {
    const auto found =
        GetComponentsInChildren<T>(object, includeInactive, skipThis, strict, false, onlyChildren);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> UIUtils::GetComponentsInParent(const engine::SceneObject& object,
                                               bool includeInactive, bool skipThis) {
    std::vector<T*> found;
    for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
        if (skipThis && at == &object) {
            continue;
        }
        if (!includeInactive && !at->ActiveInHierarchy()) {
            continue;
        }
        for (T* component : at->GetComponents<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

template <class T>
T* UIUtils::GetComponentInParent(const engine::SceneObject& object, bool includeInactive,
                                 bool skipThis) {
    const auto found = GetComponentsInParent<T>(object, includeInactive, skipThis);
    return found.empty() ? nullptr : found.front();
}
