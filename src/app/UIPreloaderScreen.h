// UIPreloaderScreen: a spinning indicator over the interface while something loads. One is
// shown at a time, made from the template "Preloader Screen" under the scene's UI root.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ObjectTemplate;
}
namespace toolkit {
class Sprite;
}

class UIPreloaderScreen : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Preloader Screen";
    // Degrees a second, clockwise as seen on the screen.
    static constexpr float SPEED = 100;

    // Loaded on the first Show and kept; templates live for the whole run.
    static const engine::ObjectTemplate* loadedTemplate;
    // The preloader on screen, if any.
    static engine::Ref<UIPreloaderScreen> instance;

    engine::Ref<toolkit::Sprite> indicator;

    static void Show();
    static void Close();
    // Closes the shown preloader and removes this one's object too.
    void RemoveMe();

    void Update() override;
};
