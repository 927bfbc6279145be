// Transform: where a SceneObject sits in the tree and in space.
//
// A Transform holds its object's local position, rotation and scale, its parent and its
// ordered children. The children are owned here: destroying a parent destroys its subtree.
// World values are computed from the parent chain on demand (the app's trees are shallow).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }

    // Turns the object by `degrees` about `axis` in its own space.
    void Rotate(Vector3 axis, float degrees);

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    // A point in this object's space, in world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Matrix4 LocalToWorld() const;
    Matrix4 LocalMatrix() const {
        return Matrix4::TRS(localPosition_, localRotation_, localScale_);
    }

    Transform* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform& Child(std::size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject& owner_;
    Transform* parent_ = nullptr;  // not owned
    std::vector<std::unique_ptr<SceneObject>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
