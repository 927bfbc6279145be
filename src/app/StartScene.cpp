/*
 * Ties the start scene's name to the function that builds its objects.
 */
#include "app/StartScene.h"

#include "app/scene/AppScene.h"
#include "engine/Scene.h"

void RegisterStartScene() {
    engine::Scene::RegisterScene(kStartSceneName,
                                 [](engine::Scene& scene) { scene::BuildAppScene(scene); });
}
