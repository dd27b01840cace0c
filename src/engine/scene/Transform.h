#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// Where a scene object sits relative to its parent: position (z is depth), rotation in degrees about z, and
// scale. World values are derived through the parent chain on demand; nothing is cached, so a parent's move
// is seen by its children at once.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 p) { localPosition = p; }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) { localScale = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    // World rotation about z in degrees: the sum along the parent chain.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales along the parent chain (exact unless a rotated parent scales unevenly).
    Vector3 LossyScale() const;

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }

    void Translate(Vector3 delta) { localPosition += delta; }

private:
    SceneObject* owner;
    Vector3 localPosition;
    float localRotation = 0.0f;
    Vector3 localScale = Vector3::One();
};

}  // namespace engine
