// The gallery: a maintainer's page of every text effect and tween of the app at work, in
// English, Latvian and Russian text. Four pages of captioned cards: the deformation styles
// at three strengths each (two pages), the toolkit's tweens with the flight and slider tweens,
// and the label tweens with the font-style copy. It opens from a long press on the credits'
// logo and with --gallery; Escape or its back button closes it.
#pragma once

namespace engine {
class SceneObject;
}

class UIGalleryScreen;

namespace scene {

// Builds "Gallery" under the interface `ui`, hidden unless the app opens on it.
UIGalleryScreen& BuildGallery(engine::SceneObject& ui);

// Fits the gallery's header, pages and footer to the current screen.
void LayOutGallery(engine::SceneObject& gallery);

}  // namespace scene
