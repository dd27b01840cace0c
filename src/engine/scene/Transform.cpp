/*
 * Derives world values by recursing up the owner's parents on each call, so a read costs one step
 * per ancestor. The setters go the other way: they store the local value that gives the wanted
 * world value under the present parent.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* p = owner->Parent();
    return p != nullptr ? &p->GetTransform() : nullptr;
}

Matrix4x4 Transform::LocalToWorld() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// The parent's matrix is enough, since an object's own rotation and scale act about its position.
Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* parent = Parent();
    localPosition = parent != nullptr ? parent->WorldToLocal().MultiplyPoint(worldPosition) : worldPosition;
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = Parent();
    // World 90 under a parent at 30 stores 60.
    localRotation = parent != nullptr ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

}  // namespace engine
