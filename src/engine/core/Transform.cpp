/*
 * Computes world-space values by recursing up the parent chain, with nothing cached, so a change
 * to an ancestor shows at the next read and the cost grows with depth. TransformPoint scales,
 * rotates and then offsets at each level; InverseTransformPoint undoes this in reverse, from the
 * root down. Sibling order is simply the position in the parent's children_.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::Rotate(Vector3 axis, float degrees) {
    localRotation_ = localRotation_ * Quaternion::AngleAxis(degrees, axis);
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    // Where the parent chain has a zero scale on an axis, the stored coordinate becomes 0 and
    // Position() will not return the requested point.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale().Scaled(localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With scale 2, no rotation and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0,
    // 0).
    const Vector3 inParent = localRotation_.Rotate(local.Scaled(localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Negating x, y and z inverts the rotation only for a quaternion of unit length.
    const Quaternion inverse{-localRotation_.x, -localRotation_.y, -localRotation_.z,
                             localRotation_.w};
    const Vector3 unrotated = inverse.Rotate(inParent - localPosition_);
    const auto safeDivide = [](float v, float s) { return s == 0 ? 0 : v / s; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

Matrix4 Transform::LocalToWorld() const {
    return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Transform& Transform::Child(std::size_t index) const {
    assert(index < children_.size() && "Transform::Child: index out of range");
    return children_[index]->GetTransform();
}

int Transform::SiblingIndex() const {
    // Roots are held by the scene, not by a Transform, so a root reports 0 whatever its place
    // there.
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &owner_) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    const int from = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from == to) {
        return;
    }
    auto moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // The target is the final index, counted after the removal: moving A to 2 in A, B, C, D leaves
    // B, C, D and then gives B, C, A, D.
    siblings.insert(siblings.begin() + to, std::move(moving));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
