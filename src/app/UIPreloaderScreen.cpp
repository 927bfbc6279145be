/*
 * Puts a spinning overlay under the UI root and takes it away again. Show clones the cached
 * template and keeps the clone's component in instance, Close destroys what instance points at,
 * and Update turns the indicator while the overlay lives.
 */
#include "app/UIPreloaderScreen.h"

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

const engine::ObjectTemplate* UIPreloaderScreen::loadedTemplate = nullptr;
engine::Ref<UIPreloaderScreen> UIPreloaderScreen::instance;

namespace {

// Both statics outlive a scene, so a reset has to clear them; the next Show then loads the
// template again.
const engine::StaticReset kReset(engine::ResetLayer::App, "UIPreloaderScreen", [] {
    UIPreloaderScreen::loadedTemplate = nullptr;
    UIPreloaderScreen::instance.Reset();
});

}  // namespace

void UIPreloaderScreen::Show() {
    engine::Log::Info("UIPreloaderScreen cteated!", "UIPreloaderScreen");
    if (!loadedTemplate) {
        loadedTemplate = engine::Resources::LoadTemplate(kTemplatePath);
    }
    engine::Scene* scene = engine::Scene::Active();
    toolkit::Root* root = scene ? scene->FindObjectOfType<toolkit::Root>() : nullptr;
    if (!loadedTemplate || !root) {
        engine::Log::Error(!loadedTemplate ? "UIPreloaderScreen: no template \"Preloader Screen\""
                                           : "UIPreloaderScreen: no UI root in the scene",
                           "UIPreloaderScreen");
        return;
    }
    engine::SceneObject* shown = engine::Clone(*loadedTemplate, &root->Owner());
    // If the clone fails, instance is empty and a later Close has nothing to destroy.
    instance = shown ? shown->GetComponentInChildren<UIPreloaderScreen>(true) : nullptr;
}

void UIPreloaderScreen::Close() {
    if (UIPreloaderScreen* shown = instance.Get()) {
        engine::Destroy(shown->Owner());
    }
    instance.Reset();
}

void UIPreloaderScreen::RemoveMe() {
    // Read before Close, which empties instance: tested afterwards, the shown preloader would look
    // like a stray one and be destroyed twice.
    const bool isShown = instance.Get() == this;
    Close();
    if (!isShown) {
        engine::Destroy(Owner());
    }
}

void UIPreloaderScreen::Update() {
    if (indicator) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of
        // 0.02 s turns it 2 degrees, and a full turn takes 3.6 s.
        indicator->GetTransform().Rotate({0, 0, -1},
                                         SPEED * static_cast<float>(engine::Time::DeltaTime()));
    }
}
