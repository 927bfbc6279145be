/*
 * Answers a screen resize by passing the new shape on in steps. The root and the canvas get their
 * virtual size first, then the resize factor is refreshed, the named anchors are told to move in,
 * and last the panel's clip region is laid over the safe area in root units.
 */
#include "gui/UIRootWide.h"

#include <sstream>

void UIRootWide::OnResize() {
    const bool wide = IsWide();
    const float width = static_cast<float>(wide ? wideWidth : tallWidth);
    const float height = static_cast<float>(wide ? wideHeight : tallHeight);
    if (toolkit::Root* root = uiRoot.Get()) {
        root->SetManualSize(width, height);
    }
    if (toolkit::canvas::Canvas* canvas = uiRootCanvas.Get()) {
        canvas->referenceSize = {width, height};
    }
    const float k = UIOptimizedAnchor::ResizeKoef();
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    engine::ScreenRect safe = UIOptimizedAnchor::SafeAreaFromTop();
    if (testSafeArea && facts.authoring && !facts.playing) {
        safe = testSafeAreaRect;
    }
    toolkit::Label* label = debugLabel.Get();
    if (label) {
        label->SetText(UIOptimizedAnchor::DiagnosticText(safe, k));
    }
    for (const engine::Ref<UIOptimizedAnchor>& anchor :
         {uiOptimizedAnchor, uiOptimizedAnchorBottom, uiOptimizedAnchorLeft,
          uiOptimizedAnchorRight}) {
        if (UIOptimizedAnchor* a = anchor.Get()) {
            // Forced, so these anchors move even when their own respectSafeArea is off.
            a->FixRespectSafeArea(true);
        }
    }
    toolkit::Panel* panel = uiPanel.Get();
    if (!panel) {
        return;
    }
    // Kept to the safe area without cutting what reaches past it.
    panel->SetClipping(toolkit::Clipping::None);
    const float rootWidth = static_cast<float>(facts.screenWidth) / k;
    const float rootHeight = static_cast<float>(facts.screenHeight) / k;
    const float topOffset = safe.y / k;
    const float left = safe.x / k;
    const float bottomOffset = rootHeight - (topOffset + safe.height / k);
    const float right = rootWidth - (left + safe.width / k);
    panel->SetClipOffset({left, -topOffset});
    // Added to the clip offset, the centre becomes ((left - right) / 2, (bottom - top) / 2),
    // measured from the middle of the root. With insets of 51 at the top and 66 at the bottom, y
    // is -51 + 58.5 = 7.5.
    panel->SetBaseClipRegion({-0.5f * left - 0.5f * right, 0.5f * topOffset + 0.5f * bottomOffset,
                              safe.width / k, safe.height / k});
    if (label) {
        std::ostringstream text;
        text << "\r\n----\r\n"
             << "Top offset: " << topOffset << "\r\n"
             << "Bottom offset: " << bottomOffset << "\r\n"
             << "Height: " << safe.height / k << "\r\n";
        // Appending does not pile up over resizes, because the label's text was replaced earlier
        // in this call.
        label->SetText(label->Text() + text.str());
    }
}
