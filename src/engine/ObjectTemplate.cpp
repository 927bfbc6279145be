/*
 * Keeps named recipes for scene objects and builds objects from them. RegisterTemplate files a
 * builder under a path, LoadTemplate finds it, and Clone runs it and hands the new tree to a
 * parent or to the active scene. Each built root remembers its template, which is how an existing
 * object can be cloned.
 */
#include "engine/ObjectTemplate.h"

#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

// Templates live for the whole process: objects built from them keep a pointer to them.
std::map<std::string, std::unique_ptr<ObjectTemplate>>& Templates() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>> templates;
    return templates;
}

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

std::unique_ptr<SceneObject> ObjectTemplate::Build() const {
    auto root = std::make_unique<SceneObject>(name_);
    root->template_ = this;
    if (builder_) {
        builder_(*root);
    }
    return root;
}

void Resources::RegisterTemplate(const std::string& path, ObjectTemplate::Builder builder) {
    const std::size_t slash = path.rfind('/');
    // The object name is the part after the last slash: "ui/Button" gives "Button", and a path
    // without a slash is used whole.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // For a new path operator[] puts in an empty pointer, which the else branch below fills.
    auto& slot = Templates()[path];
    if (slot) {
        // Keep the object alive for clones made earlier; only its recipe changes.
        *slot = ObjectTemplate(name, std::move(builder));
    } else {
        slot = std::make_unique<ObjectTemplate>(name, std::move(builder));
    }
}

const ObjectTemplate* Resources::LoadTemplate(const std::string& path) {
    const auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second.get();
}

SceneObject* Clone(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Scene* scene = parent ? parent->GetScene() : Scene::Active();
    // A scene is needed just when there is no parent, since AdoptChild takes the object otherwise.
    if (!parent && !scene) {
        Log::Error("Clone: there is no active scene to put " + objectTemplate.Name() + " in");
        return nullptr;
    }
    std::unique_ptr<SceneObject> built = objectTemplate.Build();
    // Ownership moves into the tree; the caller gets a plain pointer.
    return parent ? &parent->AdoptChild(std::move(built)) : &scene->AddRoot(std::move(built));
}

SceneObject* Clone(const SceneObject& original, SceneObject* parent) {
    if (!original.Template()) {
        Log::Error("Clone: " + original.Name() + " was not built from a template");
        return nullptr;
    }
    // Runs the recipe afresh, so changes made to the original since it was built are not copied,
    // and a path registered again yields the new recipe.
    return Clone(*original.Template(), parent);
}

}  // namespace engine
