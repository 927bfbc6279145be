/*
 * Ties the start scene's name to the code that fills it.
 */
#include "app/scene/StartScene.h"

#include "app/scene/AppScene.h"
#include "engine/core/Scene.h"

void RegisterStartScene() {
    engine::Scene::RegisterScene(kStartSceneName,
                                 [](engine::Scene& scene) { scene::BuildAppScene(scene); });
}
