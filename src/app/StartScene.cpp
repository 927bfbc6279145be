#include "app/StartScene.h"

#include "app/Startup.h"
#include "engine/Scene.h"

void RegisterStartScene() {
    engine::Scene::RegisterScene(kStartSceneName, [](engine::Scene& scene) {
        auto root = std::make_unique<engine::SceneObject>("Main");
        root->AddComponent<Startup>();
        scene.AddRoot(std::move(root));
    });
}
