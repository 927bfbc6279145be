/*
 * Holds the interface's shared static state and looks up missing pieces on demand. Cameras, roots
 * and templates are reached through GuiPrefabs, which finds a holder in the active scene and
 * remembers it. The sizing functions share resizeKoef, so UpdateResizeKoef has to run after a
 * screen or root change before the root's width and height are asked for. Big texts are limited by
 * the bigTextSpawned flag, while small ones are recycled through floatingTextList. When a template
 * or root is missing, the functions that hand out objects return null, so callers must check.
 */
#include "gui/GuiBase.h"

#include <algorithm>
#include <exception>

#include "catalogue/Prefs.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/ScreenManager.h"
#include "gui/ScreenSizeListener.h"
#include "gui/TextAnimation.h"
#include "gui/TweenRoundedFly.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Canvas.h"

engine::Ref<toolkit::UiCamera> GuiBase::guiCamera;
engine::Ref<GuiBasePrefabs> GuiBase::guiPrefabs;
bool GuiBase::bigTextSpawned = false;
std::vector<engine::Ref<TextAnimation>> GuiBase::floatingTextList;
float GuiBase::resizeKoef = 1;
engine::Ref<ScreenManager> GuiBase::screenManager;

namespace {

// Restores the same starting values as the definitions above, so a new static member needs a line
// here too. The factor goes back to 1 and not 0 because the root size is divided by it.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "GuiBase", [] {
    GuiBase::guiCamera = nullptr;
    GuiBase::guiPrefabs = nullptr;
    GuiBase::bigTextSpawned = false;
    GuiBase::floatingTextList.clear();
    GuiBase::resizeKoef = 1;
    GuiBase::screenManager = nullptr;
});

engine::Vector2 ScreenSize() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return {static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

// The size a root is laid out for: its manual size, or its design size on this screen.
engine::Vector2 RootSize(const toolkit::Root& root) {
    const engine::Vector2 manual = root.ManualSize();
    // The manual size counts only when both sides are positive: {0, 1280} falls back to the
    // virtual size.
    return manual.x > 0 && manual.y > 0 ? manual : root.VirtualSize();
}

TextAnimation* CloneText(const engine::SceneObject& original, engine::SceneObject* parent) {
    engine::SceneObject* copy = engine::Clone(original, parent);
    if (!copy) {
        return nullptr;
    }
    // The copy is switched on whatever state its template is kept in. The result is null when the
    // copied object carries no TextAnimation.
    copy->SetActive(true);
    return copy->GetComponent<TextAnimation>();
}

}  // namespace

toolkit::UiCamera* GuiBase::GuiCamera() {
    if (!guiCamera) {
        if (GuiBasePrefabs* prefabs = GuiPrefabs()) {
            // The holder passes its camera back through SetGuiCamera, which fills guiCamera for
            // the return below. The same call also empties the floating-text pool. A holder
            // without a camera does neither, and the result stays null.
            prefabs->ManualAwakePrivate();
        }
    }
    return guiCamera.Get();
}

void GuiBase::SetGuiCamera(toolkit::UiCamera* camera) {
    guiCamera = camera;
}

GuiBasePrefabs* GuiBase::GuiPrefabs() {
    // The scene is searched only while no holder is known. A find is remembered, but an empty
    // search is not, so the next call looks again.
    if (!guiPrefabs) {
        if (const engine::Scene* scene = engine::Scene::Active()) {
            const std::vector<GuiBasePrefabs*> found = scene->FindObjectsOfType<GuiBasePrefabs>();
            if (!found.empty()) {
                guiPrefabs = found.back();
            }
        }
    }
    return guiPrefabs.Get();
}

void GuiBase::SetGuiPrefabs(GuiBasePrefabs* prefabs) {
    guiPrefabs = prefabs;
}

toolkit::Root* GuiBase::UIRoot2D() {
    if (const GuiBasePrefabs* prefabs = GuiPrefabs()) {
        // A holder has the last word: if its own root is unset the answer is null, even when the
        // scene has other roots.
        return prefabs->uiRoot2D.Get();
    }
    const std::vector<toolkit::Root*> roots = toolkit::Root::All();
    return roots.empty() ? nullptr : roots.front();
}

toolkit::canvas::Canvas* GuiBase::UIRootCanvas() {
    const GuiBasePrefabs* prefabs = GuiPrefabs();
    return prefabs ? prefabs->uiRootCanvas.Get() : nullptr;
}

void GuiBase::ResizeScreen() {
    if (ScreenManager* manager = screenManager.Get()) {
        manager->ResizeScreen();
    } else {
        UpdateResizeKoef();
    }
}

void GuiBase::UpdateResizeKoef() {
    // A screen not yet sized counts as one pixel, as the root counts it, so k stays positive.
    const engine::Vector2 screen{std::max(1.0f, ScreenSize().x), std::max(1.0f, ScreenSize().y)};
    // The smaller ratio wins, so the whole minimal area fits on the screen. With a 720 x 1280
    // layout, a 1080 x 1920 screen gives 1.5 both ways, while 1440 x 1280 gives min(2, 1) = 1.
    resizeKoef = std::min(screen.x / GetMinimalWidth(), screen.y / GetMinimalHeight());
}

float GuiBase::GetMinimalWidth() {
    // A root takes precedence over a canvas, and the constant serves when there is neither.
    // GetMinimalHeight keeps the same order, so that width and height describe the same layout.
    if (const toolkit::Root* root = UIRoot2D()) {
        return RootSize(*root).x;
    }
    if (const toolkit::canvas::Canvas* canvas = UIRootCanvas()) {
        return canvas->referenceSize.x;
    }
    return kDefaultMinimalWidth;
}

float GuiBase::GetMinimalHeight() {
    if (const toolkit::Root* root = UIRoot2D()) {
        return RootSize(*root).y;
    }
    if (const toolkit::canvas::Canvas* canvas = UIRootCanvas()) {
        return canvas->referenceSize.y;
    }
    return kDefaultMinimalHeight;
}

float GuiBase::GetUIRootWidth() {
    // Uses the factor as last computed: 1080 pixels at 1.5 make 720 units. Along the side that did
    // not decide the factor, the result exceeds the minimal size.
    return ScreenSize().x / resizeKoef;
}

float GuiBase::GetUIRootHeight() {
    return ScreenSize().y / resizeKoef;
}

engine::SceneObject* GuiBase::GetPopupParent() {
    toolkit::Root* root = UIRoot2D();
    return root ? &root->Owner() : nullptr;
}

engine::SceneObject* GuiBase::GetPopupParentCanvas() {
    toolkit::canvas::Canvas* canvas = UIRootCanvas();
    return canvas ? &canvas->Owner() : nullptr;
}

TextAnimation* GuiBase::SpawnBigText(const std::string& text, std::function<void()> onFinishAction,
                                     float animDuration) {
    // A refused or failed text returns null and drops onFinishAction without calling it, so a
    // caller that waits for the action must check the result.
    if (bigTextSpawned) {
        return nullptr;
    }
    // The flag is raised before the copy is made. From here on, either onFinished or the catch
    // block has to lower it, or no big text could appear again.
    bigTextSpawned = true;
    try {
        const GuiBasePrefabs* prefabs = GuiPrefabs();
        const TextAnimation* prefab = prefabs ? prefabs->floatingTextRedPrefab.Get() : nullptr;
        TextAnimation* big = prefab ? CloneText(prefab->Owner(), GetPopupParent()) : nullptr;
        if (!big) {
            // Thrown so that a missing template takes the same path as a failure during set-up:
            // log, lower the flag, return null.
            throw std::runtime_error("no big text template to copy");
        }
        big->GetTransform().SetLocalPosition({0, 0, 0});
        big->StartAnimation(true);
        big->animDuration = animDuration;
        big->SetText(text, true);
        big->onFinished = [onFinishAction = std::move(onFinishAction)] {
            // The flag is lowered before the action runs, so the action itself may spawn the next
            // big text.
            bigTextSpawned = false;
            if (onFinishAction) {
                onFinishAction();
            }
        };
        return big;
    } catch (const std::exception& failure) {
        engine::Log::Error(failure.what(), "GuiBase");
        // Nothing shows, so nothing would ever finish: the next big text may come.
        bigTextSpawned = false;
        return nullptr;
    }
}

std::string GuiBase::ColoredText(int resources, int multiplier) {
    std::string text = std::to_string(resources);
    if (multiplier > 1) {
        text += " [ffffffaa]x" + std::to_string(multiplier) + "[-]";
    }
    return text;
}

TextAnimation* GuiBase::SpawnColoredText(engine::Vector3 spawnPosition, int resources, int color,
                                         int multiplier,
                                         const engine::SceneObject* specialTextPrefab) {
    TextAnimation* text = GetFloatingText(specialTextPrefab);
    if (!text) {
        engine::Log::Error("No text animation found", "GuiBase");
        return nullptr;
    }
    // The text may be a reused one, so its position, color and string are all set afresh.
    text->SetPosition(spawnPosition);
    text->SetColor(color);
    text->StartAnimation(false);
    text->SetText(ColoredText(resources, multiplier), true);
    return text;
}

TextAnimation* GuiBase::GetFloatingText(const engine::SceneObject* specialTextPrefab) {
    const GuiBasePrefabs* prefabs = GuiPrefabs();
    const TextAnimation* prefab = prefabs ? prefabs->floatingTextPrefab.Get() : nullptr;
    // The ordinary template is required even when a special one is passed, because this check
    // comes before either is used.
    if (!prefab) {
        engine::Log::Error("Not found guiPrefabs.floatingTextPrefab", "GuiBase");
        return nullptr;
    }
    // Texts destroyed with their scene drop out of the pool.
    std::erase_if(floatingTextList, [](const engine::Ref<TextAnimation>& text) { return !text; });
    // The list's size stands for "none found". The loop does not stop at the first idle text, so
    // the idle one nearest the end is taken.
    std::size_t candidate = floatingTextList.size();
    for (std::size_t i = 0; i < floatingTextList.size(); ++i) {
        if (floatingTextList[i]->IsIdle()) {
            candidate = i;
        }
    }
    if (candidate == floatingTextList.size() && floatingTextList.size() >= kFloatingTextPoolSize) {
        candidate = 0;  // all busy and no room: the oldest is cut short
    }
    if (candidate < floatingTextList.size()) {
        // The reference is copied out before the erase, which would otherwise remove it from the
        // list. Appending it again keeps the list ordered by last use: taking B from A, B, C
        // leaves A, C, B, and the front is the one to cut short next.
        engine::Ref<TextAnimation> text = floatingTextList[candidate];
        floatingTextList.erase(floatingTextList.begin() + static_cast<std::ptrdiff_t>(candidate));
        floatingTextList.push_back(text);
        text->Reset();
        return text.Get();
    }
    // The special template matters only when a new text is made. A reused text keeps the object it
    // was first copied from.
    TextAnimation* created =
        CloneText(specialTextPrefab ? *specialTextPrefab : prefab->Owner(), GetPopupParent());
    if (created) {
        floatingTextList.emplace_back(created);
    }
    return created;
}

void GuiBase::ResetFloatingTextList() {
    // Only forgets the references; nothing here removes the texts themselves.
    floatingTextList = {};
}

bool GuiBase::IsOnGuiElement(engine::Vector3 position) {
    const toolkit::UiCamera* camera = GuiCamera();
    // Without a registered camera the toolkit's current one is asked. With neither, no point
    // counts as on the interface.
    if (!camera) {
        camera = toolkit::UiCamera::Current();
    }
    return camera && camera->Raycast({position.x, position.y}) != nullptr;
}

engine::Vector3 GuiBase::GetRelativeToRootPosition(const engine::Transform& transform) {
    const engine::Vector3 position = transform.Position();
    return {position.x, position.y, 0};
}

void GuiBase::TweenRoundedFly(engine::SceneObject& flyObject, float time,
                              const engine::Transform& fromTransform,
                              engine::Vector3 toUIRootPosition, std::function<void()> action) {
    const engine::Vector2 from = GetUIPositionFromCameraWorldPosition(
        {fromTransform.Position().x, fromTransform.Position().y});
    flyObject.GetTransform().SetLocalPosition({from.x, from.y, 0});
    // The leading :: picks the tween class, since inside GuiBase the plain name means this method.
    auto& fly = ::TweenRoundedFly::Begin(flyObject, time, toUIRootPosition, false);
    fly.ignoreTimeScale = false;
    if (action) {
        fly.AddOnFinishedOnce(std::move(action));
    }
}

engine::SceneObject* GuiBase::CheckOrAddUIRoot() {
    // Null means either that a root already exists or that none could be made; only a missing
    // template is logged here.
    if (!toolkit::Root::All().empty()) {
        return nullptr;
    }
    const engine::ObjectTemplate* rootTemplate = engine::Resources::LoadTemplate("ui/UIRoot");
    if (!rootTemplate) {
        engine::Log::Error("No UI root in the scene and no template ui/UIRoot", "GuiBase");
        return nullptr;
    }
    engine::SceneObject* root = engine::Clone(*rootTemplate, nullptr);
    if (root) {
        root->SetName("!UIRoot");
    }
    return root;
}

void GuiBase::HideProgress() {
    GuiBasePrefabs* prefabs = GuiPrefabs();
    // The shown flag makes repeated calls harmless: the bar is switched off once and then left
    // alone.
    if (prefabs && prefabs->smallProgressBar && prefabs->smallProgressBarShown) {
        prefabs->smallProgressBar->Owner().SetActive(false);
        prefabs->smallProgressBarShown = false;
    }
}

engine::SceneObject* GuiBase::BigHouseAdsTemplate() {
    const GuiBasePrefabs* prefabs = GuiPrefabs();
    if (!prefabs) {
        return nullptr;
    }
    engine::SceneObject* wide = prefabs->houseAdsPrefabHorizontal.Get();
    engine::SceneObject* tall = prefabs->houseAdsPrefabVertical.Get();
    if (!wide && !tall) {
        engine::Log::Error("No interstitial house ads templates found", "GuiBase");
        return nullptr;
    }
    if (ScreenSizeListener::IsWide()) {
        return wide ? wide : tall;
    }
    return tall ? tall : wide;
}

engine::SceneObject* GuiBase::ShowBigHouseAds() {
    engine::SceneObject* chosen = BigHouseAdsTemplate();
    if (!chosen) {
        return nullptr;
    }
    engine::SceneObject* copy = engine::Clone(*chosen, nullptr);
    if (copy) {
        copy->SetActive(true);
    }
    return copy;
}

bool GuiBase::ShowShortcuts() {
    // With nothing stored the default of 1 applies, so shortcuts show until they are switched off.
    return Prefs::GetInt(PrefsKind::ShowShortcuts, 1) != 0;
}

void GuiBase::SetShowShortcuts(bool show) {
    Prefs::SetInt(PrefsKind::ShowShortcuts, show ? 1 : 0);
    Prefs::Save();
}
