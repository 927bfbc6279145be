// ObjectTemplate: objects that code creates from a recipe.
//
// A template is a builder function registered under a resource path ("Preloader Screen",
// "ui/UIRoot"). Building it makes a fresh detached object tree named after the template,
// which remembers the template, so a scene object built from one can itself be cloned:
//
//     Resources::RegisterTemplate("ui/ListEntry", BuildListEntry);
//     SceneObject* entry = Clone(*Resources::LoadTemplate("ui/ListEntry"), &grid);
//
// There is no member-wise copying: a clone is always built anew by its builder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Resources.h"

namespace engine {

class SceneObject;

class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject& root)>;

    ObjectTemplate(std::string name, Builder builder);
    const std::string& Name() const { return name_; }
    // A fresh, detached object tree; its components wake when it joins a scene.
    std::unique_ptr<SceneObject> Build() const;

private:
    std::string name_;
    Builder builder_;
};

// Builds `objectTemplate` as the last child of `parent`, or as a root of the active scene
// when `parent` is nullptr (nullptr, logged, when there is no active scene).
SceneObject* Clone(const ObjectTemplate& objectTemplate, SceneObject* parent);
// Clones the template that built `original`; nullptr (logged) when it was not built from one.
SceneObject* Clone(const SceneObject& original, SceneObject* parent);

}  // namespace engine
