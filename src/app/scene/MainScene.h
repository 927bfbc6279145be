// The app's scene, built in code: the UI root with its camera, the background, and every
// screen with its widgets.
#pragma once

#include <memory>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scene {

// One entry of a game list: a rounded row that takes taps, the title, the track's length, and
// a bonus badge that the list shows for bonus games.
void BuildListEntry(engine::SceneObject& entry);

// Registers the object templates the screens copy ("ui/SelectionEntry").
void RegisterTemplates();

// Builds the whole user interface, detached, so that components can be wired to it before it
// comes to life.
std::unique_ptr<engine::SceneObject> BuildInterface();

}  // namespace scene
