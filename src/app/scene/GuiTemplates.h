// The interface's shared templates and their holder on the UI root: the floating text that the
// favourite switch shows as "+1" / "-1", the big text, and the pop-up that confirms a
// screenshot (Scroll Lock) by sliding in a small picture card under a fading flash.
#pragma once

namespace engine {
class SceneObject;
}

namespace scene {

inline constexpr const char* kFloatingTextTemplate = "ui/FloatingText";
inline constexpr const char* kBigTextTemplate = "ui/BigText";
inline constexpr const char* kScreenshotTemplate = "ui/ScreenshotPopup";

// Registers the templates, keeps one inactive pattern of each under `ui` and puts the holder
// (GuiBasePrefabs) on `ui`, whose root and camera it names.
void BuildGuiTemplates(engine::SceneObject& ui);

}  // namespace scene
