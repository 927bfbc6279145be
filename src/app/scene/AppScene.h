// The app's start scene: the sound manager, the main controller and the interface, with every
// screen's component wired to its widgets and every button to its handler.
#pragma once

namespace engine {
class Scene;
}

namespace scene {

void BuildAppScene(engine::Scene& scene);

}  // namespace scene
