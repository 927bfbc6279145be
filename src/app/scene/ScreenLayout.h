// ScreenLayout: the UI root's re-layout for the app's screens. On top of the wide root's
// sizes and insets it fits what depends on the screen's shape: the main menu's cards into the
// room between header and footer, the lists and the game text to the safe height, and the
// credits' logo to a short screen. It lays out once for each new screen (size, safe area or
// root size), however often the resize notification comes.
#pragma once

#include "engine/platform/Platform.h"
#include "gui/UIRootWide.h"

namespace scene {

class ScreenLayout : public UIRootWide {
public:
    void OnResize() override;
    // How many times the screens were laid out (for tests: never twice for one screen).
    int LayoutCount() const { return layouts_; }

    // Lays out the screens under `ui` for the current screen.
    static void LayOutScreens(engine::SceneObject& ui);

private:
    struct Shape {
        int width = -1;
        int height = -1;
        engine::ScreenRect safe;
        engine::Vector2 root;
        bool operator==(const Shape&) const = default;
    };
    Shape last_;
    int layouts_ = 0;
};

}  // namespace scene
