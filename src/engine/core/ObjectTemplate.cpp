/*
 * Runs builders into detached object trees and hands each finished tree over to a parent or to the
 * active scene.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

std::unique_ptr<SceneObject> ObjectTemplate::Build() const {
    auto root = std::make_unique<SceneObject>(name_);
    // Set before the builder runs, so the builder already sees a root that knows its template.
    root->template_ = this;
    if (builder_) {
        builder_(*root);
    }
    return root;
}

SceneObject* Clone(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    // A detached parent gives a null scene here, and that is accepted: the tree goes under that
    // parent and the active scene is not consulted.
    Scene* scene = parent ? parent->GetScene() : Scene::Active();
    if (!parent && !scene) {
        Log::Error("Clone: there is no active scene to put " + objectTemplate.Name() + " in");
        return nullptr;
    }
    std::unique_ptr<SceneObject> built = objectTemplate.Build();
    return parent ? &parent->AdoptChild(std::move(built)) : &scene->AddRoot(std::move(built));
}

SceneObject* Clone(const SceneObject& original, SceneObject* parent) {
    if (!original.Template()) {
        Log::Error("Clone: " + original.Name() + " was not built from a template");
        return nullptr;
    }
    return Clone(*original.Template(), parent);
}

}  // namespace engine
