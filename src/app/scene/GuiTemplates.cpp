/*
 * Registers builders for the floating text, the big text and the screenshot popup, and keeps one
 * ready copy of each for the interface to use. BuildGuiTemplates registers the builders first,
 * because Pattern then loads them by path and clones them under an inactive holder. The components
 * found on those clones go to GuiBasePrefabs on the interface object, next to its camera and root,
 * which must already be there.
 */
#include "app/scene/GuiTemplates.h"

#include <algorithm>

#include "app/scene/SceneKit.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/Screenshot.h"
#include "gui/TextAnimation.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/UiCamera.h"

namespace scene {
namespace {

using engine::SceneObject;

// Above every screen and the settings, below nothing: a floating text is never covered.
constexpr int kFloatingDepth = 30;
// Higher than kFloatingDepth, so the flash and the card draw over floating texts too.
constexpr int kScreenshotDepth = 40;

// The list of colours must not be empty: its first entry shades the gradient, and is read before
// the list is moved into the component.
void BuildText(SceneObject& root, int size, float width, std::vector<engine::Color> colors) {
    root.AddComponent<toolkit::Panel>().SetDepth(kFloatingDepth);
    auto& text = root.AddComponent<TextAnimation>();
    LabelStyle style;
    style.size = size;
    style.overflow = toolkit::Overflow::ResizeFreely;
    toolkit::Label& label = AddLabel(root, "Label", width, size * 1.5f, "", style);
    label.SetSupportsMarkup(true);
    // White at the top into the colour kind's shade at the bottom.
    label.SetGradient(true, palette::kWhite, colors.front());
    text.textLabel = label;
    text.colors = std::move(colors);
}

// The confirmation: a small card with the app's picture on it slides in from the corner and
// rests a moment while a white flash fades over the whole screen, then it goes.
void BuildScreenshotPopup(SceneObject& root) {
    root.AddComponent<toolkit::Panel>().SetDepth(kScreenshotDepth);
    auto& anchor = root.AddComponent<UIOptimizedAnchor>();
    anchor.side = toolkit::Anchor::Side::BottomRight;
    anchor.respectSafeArea = true;
    anchor.designOffset = {-150, 200};
    anchor.pixelOffset = anchor.designOffset;

    // Fully clear until the fade runs, so the popup does not begin as a white screen.
    auto& flash = AddSprite(root, "Flash", "white", 6000, 6000, engine::Color{1, 1, 1, 0});
    auto& fade = flash.Owner().AddComponent<toolkit::TweenAlpha>();
    fade.from = 0.85f;
    fade.to = 0;
    fade.duration = 0.35f;
    // Runs on real time, as the slide does, so a paused or slowed game does not hold the popup up.
    fade.ignoreTimeScale = true;
    // Both tweens are built switched off and the card inactive, so nothing plays merely because
    // the popup exists.
    fade.SetEnabled(false);

    SceneObject& card = root.CreateChild("XRoot");
    AddSprite(card, "Frame", "panel_frame", 220, 250, palette::kGroundDark,
              toolkit::SpriteType::Sliced);
    auto& photo = AddSprite(card, "Photo", "card_frame", 176, 206, palette::kWhite,
                            toolkit::SpriteType::Sliced);
    photo.SetDepth(1);
    auto& picture = AddSprite(card, "Picture", "logo", 140, 140);
    picture.SetDepth(2);
    Place(picture.Owner(), 0, 10);
    auto& slide = card.AddComponent<toolkit::TweenPosition>();
    slide.duration = 1.6f;
    slide.ignoreTimeScale = true;
    // In over the first quarter, easing out, then at rest until the card goes.
    slide.animationCurve = [](float v) {
        // At v = 0.1 the ease gets 0.4; from v = 0.25 it gets 1. Of the 1.6 s, the card moves for
        // 0.4 and rests for 1.2.
        return toolkit::Tweener::Ease(toolkit::Easing::EaseOut, std::min(1.0f, v * 4));
    };
    slide.SetEnabled(false);
    card.SetActive(false);

    auto& popup = root.AddComponent<Screenshot>();
    popup.XRoot = card;
    popup.Flash = flash.Owner();
    popup.showAnimation = true;
}

// Returns the clone's T, or null if there is no clone or no such component on it. The path must be
// registered already, as the loaded template is dereferenced unchecked.
template <class T>
T* Pattern(SceneObject& holder, const char* path) {
    SceneObject* pattern = engine::Clone(*engine::Resources::LoadTemplate(path), &holder);
    return pattern ? pattern->GetComponent<T>() : nullptr;
}

}  // namespace

void BuildGuiTemplates(SceneObject& ui) {
    engine::Resources::RegisterTemplate(kFloatingTextTemplate, [](SceneObject& root) {
        BuildText(root, 44, 200, {palette::kAccent, palette::kEntry});
    });
    engine::Resources::RegisterTemplate(kBigTextTemplate, [](SceneObject& root) {
        BuildText(root, kTitleSize + 12, 640, {palette::kAccent});
    });
    engine::Resources::RegisterTemplate(kScreenshotTemplate, BuildScreenshotPopup);

    SceneObject& holder = ui.CreateChild("Templates");
    // Switched off before the clones go in, so the patterns never show or run beneath it.
    holder.SetActive(false);
    auto& prefabs = ui.AddComponent<GuiBasePrefabs>();
    prefabs.GuiCamera = ui.GetComponent<toolkit::UiCamera>();
    prefabs.uiRoot2D = ui.GetComponent<toolkit::Root>();
    prefabs.floatingTextPrefab = Pattern<TextAnimation>(holder, kFloatingTextTemplate);
    prefabs.floatingTextRedPrefab = Pattern<TextAnimation>(holder, kBigTextTemplate);
    prefabs.screenShotPopupPrefab = Pattern<Screenshot>(holder, kScreenshotTemplate);
}

}  // namespace scene
