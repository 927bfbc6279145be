// The app's scene, built in code: the UI root with its camera, the background, and every
// screen with its widgets.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scene {

// Registers the object templates the screens copy ("ui/SelectionEntry").
void RegisterTemplates();

// Builds the whole user interface into `scene`; returns the UI root object.
engine::SceneObject& BuildInterface(engine::Scene& scene);

}  // namespace scene
