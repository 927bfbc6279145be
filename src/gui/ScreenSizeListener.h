// ScreenSizeListener: the base of layouts that lay themselves out anew when the screen
// changes, with the two questions about the screen's shape that they ask.
//
// A listener lays itself out when it is created, each time it is enabled, before its first
// frame, and on every screen-resize notification (the repeat one frame later included).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ScreenSizeListener : public engine::Component {
public:
    // The subclass's re-layout.
    virtual void OnResize() = 0;
    void CallResize() { OnResize(); }

    // Screen width over height; 16/9 while the screen has no height.
    static float GetScreenKoef();
    // A square screen counts as wide.
    static bool IsWide() { return GetScreenKoef() >= 1.0f; }

    void Awake() override;
    void Start() override { OnResize(); }
    void OnActivated() override { OnResize(); }
    void OnDestroyed() override { resize_.Disconnect(); }

private:
    engine::ScopedConnection resize_;
};
