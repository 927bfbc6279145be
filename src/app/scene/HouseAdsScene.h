// The house ads over the interface: the banner in the bottom-right corner of the main menu
// (inside the safe area, clear of the footer's buttons and the cards on tall and wide screens)
// and the full-screen ad when the user comes back to the main menu from a game, as often as its
// cool-down allows. Each has a close button. Built only when the run has an ad server.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scene {

// The full-screen ad's templates, one for tall screens and one for wide ones; the interface's
// template holder offers both, and the ad is made from the one that suits the screen.
inline constexpr const char* kHouseAdTallTemplate = "ui/HouseAdTall";
inline constexpr const char* kHouseAdWideTemplate = "ui/HouseAdWide";
void RegisterHouseAdTemplates();

// `mainMenu` and `play` are the screens the ads follow.
void BuildHouseAds(engine::Scene& scene, engine::SceneObject& mainMenu, engine::SceneObject& play);

}  // namespace scene
