// SceneObject: a named node of the scene tree with a Transform and components.
//
// Objects are created detached (owned by a std::unique_ptr, in no scene) or straight into the
// tree (Scene::CreateRoot, CreateChild). A detached object's components are not awoken until
// the object joins a scene, so a builder can assemble a whole subtree first and have it come
// to life at once, parents before children.
//
// Activation: ActiveSelf() is the object's own flag; ActiveInHierarchy() also needs every
// ancestor active and the object in a scene. Only components of objects active in the
// hierarchy get frame calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class ObjectTemplate;

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The scene the object is in; nullptr while detached.
    Scene* GetScene() const { return scene_; }

    // Hierarchy.
    SceneObject* Parent() const;
    std::size_t ChildCount() const { return transform_.ChildCount(); }
    SceneObject& Child(std::size_t index) const;
    SceneObject& CreateChild(std::string name);
    // Takes ownership of a detached object as the last child.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
    // Moves this object (which must be in a tree) under `parent`, or to the scene's roots
    // when `parent` is nullptr. Local position, rotation and scale are kept.
    void SetParent(SceneObject* parent);
    // A descendant by a path of names separated by '/', such as "Menu/ButtonPlay".
    SceneObject* Find(std::string_view path) const;
    // "Root/Menu/ButtonPlay": the names from the root down to this object.
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls `visit(T&)` for each, as GetComponents lists them, without making the list.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const;
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    std::size_t ComponentCount() const { return components_.size(); }

    // Survives Scene::Load. Applies to the object's root.
    void KeepAcrossSceneChange();
    bool KeptAcrossSceneChange() const { return keepAcrossSceneChange_; }

    // The template that built this object, when it was built from one (see Clone).
    const ObjectTemplate* Template() const { return template_; }

private:
    friend class Scene;
    friend class Component;
    friend class ObjectTemplate;

    Component& AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponent(Component& component);
    // Brings activeInHierarchy_ of this subtree in line with its flags and scene.
    void RefreshActivation();
    void SetSceneRecursive(Scene* scene);
    bool ParentActiveInHierarchy() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // not owned
    const ObjectTemplate* template_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keepAcrossSceneChange_ = false;
};

// Destroys at the end of the current frame; an object in no scene goes at once.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Destroys now: deactivation and OnDestroyed hooks run, then the memory goes. Called on an
// object whose own code is running right now, it falls back to Destroy with a warning.
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->destroyed_) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->destroyed_) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T, class Visit>
void SceneObject::ForEachComponent(Visit&& visit) const {
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->destroyed_) {
            visit(*found);
        }
    }
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
    if (!includeInactive && !activeSelf_) {
        return;
    }
    for (T* found : GetComponents<T>()) {
        out.push_back(found);
        if (firstOnly) {
            return;
        }
    }
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        Child(i).CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) {
        return nullptr;
    }
    if (T* found = GetComponent<T>()) {
        return found;
    }
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        if (T* found = Child(i).GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->Parent()) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
