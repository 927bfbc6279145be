// The more-games pop-up over the interface, and the main menu's button that opens it.
//
// The pop-up has a container for each orientation: on a tall screen the featured banner on
// top and the column of small banners below it, on a wide one the featured banner on the left
// and the column on the right, each in a panel inside the safe area over a dark cover that
// takes every tap, with a title and a close button. Its round button in the main menu's
// footer, beside the settings and the credits, opens it once the list has loaded. Built only
// when the run has an ad server, as the house ads are.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scene {

void BuildMoreGames(engine::Scene& scene, engine::SceneObject& mainMenu);

}  // namespace scene
