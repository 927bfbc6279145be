// GuiBasePrefabs: the scene's holder of the interface camera, the roots and the templates that
// GuiBase copies (floating texts, the screenshot pop-up, the full-screen house ads, the small
// progress bar). It registers itself with GuiBase and saves a screenshot when Scroll Lock goes
// down with no Control, Alt or Shift held.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class ProgressBar;
class Root;
class UiCamera;
namespace canvas {
class Canvas;
}
}  // namespace toolkit
class Screenshot;
class TextAnimation;

class GuiBasePrefabs : public engine::Component {
public:
    engine::Ref<toolkit::UiCamera> GuiCamera;
    engine::Ref<toolkit::Root> uiRoot2D;
    engine::Ref<toolkit::canvas::Canvas> uiRootCanvas;
    engine::Ref<Screenshot> screenShotPopupPrefab;
    engine::Ref<Screenshot> screenShotPopup;
    engine::Ref<engine::SceneObject> houseAdsPrefabHorizontal;
    engine::Ref<engine::SceneObject> houseAdsPrefabVertical;
    engine::Ref<TextAnimation> floatingTextRedPrefab;
    engine::Ref<TextAnimation> floatingTextPrefab;
    engine::Ref<toolkit::ProgressBar> smallProgressBarPrefab;
    engine::Ref<toolkit::ProgressBar> smallProgressBar;
    bool smallProgressBarShown = false;

    void ManualAwake() { ManualAwakePrivate(); }
    // With a camera set: a fresh floating-text pool and the camera handed to GuiBase.
    void ManualAwakePrivate();
    // Makes the screenshot pop-up on first use and starts it.
    void TakeScreenshot();

    void Awake() override;
    void Update() override;
    void OnDestroyed() override;
};
