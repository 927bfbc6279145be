// UIRootWide: gives the UI root the virtual size that suits the screen's shape (960 x 960 on
// a wide or square screen, 720 x 1280 on a tall one), moves the named anchored groups in from
// the screen's edges by the safe area, and fits a panel to the safe area.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "gui/ScreenSizeListener.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/canvas/Canvas.h"

class UIRootWide : public ScreenSizeListener {
public:
    engine::Ref<toolkit::Root> uiRoot;
    engine::Ref<toolkit::canvas::Canvas> uiRootCanvas;
    int wideWidth = 960;
    int wideHeight = 960;
    int tallWidth = 720;
    int tallHeight = 1280;
    engine::Ref<UIOptimizedAnchor> uiOptimizedAnchor;
    engine::Ref<UIOptimizedAnchor> uiOptimizedAnchorBottom;
    engine::Ref<UIOptimizedAnchor> uiOptimizedAnchorLeft;
    engine::Ref<UIOptimizedAnchor> uiOptimizedAnchorRight;
    engine::Ref<toolkit::Panel> uiPanel;
    engine::Ref<toolkit::Label> debugLabel;
    // A pretend safe area for trying layouts in the authoring tools; pixels, y from the top.
    bool testSafeArea = false;
    engine::ScreenRect testSafeAreaRect{0, 102, 1242, 2454};

    void OnResize() override;
};
