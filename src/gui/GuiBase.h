// GuiBase: the shared facts and services of the interface, asked for by every screen: the
// interface camera, the holder of the interface's templates and roots, the resize factor k
// (screen pixels per unit of the UI root) with the root size that follows from it, the popup
// parents, the floating texts (a pool of at most 24 that reuses its texts, plus one big text
// at a time), the full-screen house ad in the shape that suits the screen, and the stored
// switch for showing shortcuts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace toolkit {
class Root;
class UiCamera;
namespace canvas {
class Canvas;
}
}  // namespace toolkit
class GuiBasePrefabs;
class ScreenManager;
class TextAnimation;

class GuiBase {
public:
    GuiBase() = delete;

    static constexpr std::size_t kFloatingTextPoolSize = 24;
    // Without any root the interface is taken to be laid out for a 720 x 1280 phone.
    static constexpr float kDefaultMinimalWidth = 720;
    static constexpr float kDefaultMinimalHeight = 1280;

    static engine::Ref<toolkit::UiCamera> guiCamera;
    static engine::Ref<GuiBasePrefabs> guiPrefabs;
    static bool bigTextSpawned;
    // Oldest first.
    static std::vector<engine::Ref<TextAnimation>> floatingTextList;
    static float resizeKoef;
    static engine::Ref<ScreenManager> screenManager;

    static toolkit::UiCamera* GuiCamera();
    static void SetGuiCamera(toolkit::UiCamera* camera);
    // The registered holder, else the last active one in the scene (possibly none).
    static GuiBasePrefabs* GuiPrefabs();
    static void SetGuiPrefabs(GuiBasePrefabs* prefabs);
    // The holder's UI root; without a holder, the scene's first root, so that screens built
    // without one still scale by their own root.
    static toolkit::Root* UIRoot2D();
    static toolkit::canvas::Canvas* UIRootCanvas();

    // The screen watcher's fan-out when there is one, else only the factor.
    static void ResizeScreen();
    static void UpdateResizeKoef();
    static float GetMinimalWidth();
    static float GetMinimalHeight();
    static float GetUIRootWidth();
    static float GetUIRootHeight();

    static engine::SceneObject* GetPopupParent();
    static engine::SceneObject* GetPopupParentCanvas();

    // One big text at a time over the middle of the interface; none while one shows.
    static TextAnimation* SpawnBigText(const std::string& text,
                                       std::function<void()> onFinishAction, float animDuration);
    // A floating number at `spawnPosition`, "x3" after it in a paler white for a multiplier.
    static TextAnimation* SpawnColoredText(engine::Vector3 spawnPosition, int resources, int color,
                                           int multiplier,
                                           const engine::SceneObject* specialTextPrefab = nullptr);
    // The text of a colored number: "25", or "25 [ffffffaa]x3[-]" for a multiplier above 1.
    static std::string ColoredText(int resources, int multiplier);
    // A text of the pool: the last idle one, else a new one while the pool has room, else the
    // oldest, cut short.
    static TextAnimation* GetFloatingText(const engine::SceneObject* specialTextPrefab = nullptr);
    static void ResetFloatingTextList();

    // Whether a tap at the screen point `position` (pixels, y down) lands on the interface.
    static bool IsOnGuiElement(engine::Vector3 position);
    // Conversions between the scene and the interface. This app's interface is its only world
    // (no game camera beside the interface's), so a scene point is where the interface shows
    // it and these pass points through, in the root's units from its centre.
    static engine::Vector2 SetPosition(engine::Vector2 globalPosition) { return globalPosition; }
    static engine::Vector2 FromUIPositionToWorld(engine::Vector2 uiWorldPosition) {
        return uiWorldPosition;
    }
    static engine::Vector2 GetUIPositionFromCameraWorldPosition(engine::Vector2 globalPosition) {
        return globalPosition;
    }
    static engine::Vector3 GetRelativeToRootPosition(const engine::Transform& transform);
    // Flies `flyObject` along a swinging curve from `fromTransform` to `toUIRootPosition` in
    // `time` seconds of game time, then calls `action` when there is one.
    static void TweenRoundedFly(engine::SceneObject& flyObject, float time,
                                const engine::Transform& fromTransform,
                                engine::Vector3 toUIRootPosition, std::function<void()> action);

    static void HideProgress();

    // Copies the full-screen house-ad template that suits the screen's shape to the top of
    // the scene; the copy runs by itself.
    static engine::SceneObject* ShowBigHouseAds();
    // The template ShowBigHouseAds copies: on a wide screen the wide one, on a tall one the
    // tall one, either standing in for the other when it is missing; none without both.
    static engine::SceneObject* BigHouseAdsTemplate();

    // A scene without any UI root gets a copy of the template "ui/UIRoot", named "!UIRoot".
    static engine::SceneObject* CheckOrAddUIRoot();

    static bool ShowShortcuts();
    static void SetShowShortcuts(bool show);
};
