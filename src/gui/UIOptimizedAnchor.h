// UIOptimizedAnchor: a screen anchor that keeps clear of notches, camera cut-outs and rounded
// corners by moving in from its side by the safe area's inset there.
//
// The anchor is placed once when it shows and again on every screen-resize notification,
// never every frame. With `respectSafeArea` it works out its inset itself, every frame and
// on every resize; without, only the wide root's forced calls set it.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "toolkit/Anchor.h"
#include "toolkit/Label.h"

class UIOptimizedAnchor : public toolkit::Anchor {
public:
    bool respectSafeArea = false;
    engine::Ref<toolkit::Label> debugLabel;
    // The anchor's own offset from its side in the root's units, before the inset.
    engine::Vector2 designOffset;

    // Moves the anchor in by the safe area's inset on its side; nothing unless
    // `respectSafeArea` or `forced`.
    void FixRespectSafeArea(bool forced);
    // The screen changed: take the new inset and be placed again at this frame's layout.
    void UpdateAnchor();
    // The last inset offset, in screen pixels.
    engine::Vector2 SafeAreaPixelOffset() const { return safeOffset_; }

    // The inset offset in screen pixels of an anchor at `side`, for a safe area whose y counts
    // from the top of a `screenWidth` x `screenHeight` screen, at `k` pixels per root unit.
    static engine::Vector2 OffsetFor(Side side, const engine::ScreenRect& safeFromTop,
                                     float screenWidth, float screenHeight, float k);
    // The platform's safe area with its y counted from the top of the screen.
    static engine::ScreenRect SafeAreaFromTop();
    // The text that shows what the screen, root and safe area are.
    static std::string DiagnosticText(const engine::ScreenRect& safeFromTop, float k);
    // The interface's resize factor k, refreshed first (GuiBase owns it).
    static float ResizeKoef();

    // The screen-resize notification that anchors and listening layouts answer.
    static engine::Event<>& ScreenResized();
    // Raises it when anyone listens.
    static void OnResize();

    void Start() override;
    void OnActivated() override;
    void Update() override;
    void OnDeactivated() override;

private:
    engine::ScopedConnection resize_;
    engine::Vector2 safeOffset_;
};
