/*
 * Writes a 2D physics position into a 3D scene object, resolving the handle afresh on every call.
 */
#include "core/PlayerObject.h"

PlayerObject::PlayerObject(engine::Transform& transform) : transform(&transform.Owner()) {}

void PlayerObject::SetPosition(physics::Vector2 p) {
    engine::SceneObject* object = transform.Get();
    if (object == nullptr) return;
    engine::Transform& t = object->GetTransform();
    t.SetPosition({p.x, p.y, t.Position().z});
}
