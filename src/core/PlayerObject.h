#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "physics/Vector2.h"

namespace physics {
class Body;
}

// The physics test scene's capsule: the scene object that shows it and the body that moves it.
class PlayerObject {
public:
    explicit PlayerObject(engine::Transform& transform);

    // Moves the scene object to p, keeping its depth; nothing when the object is gone.
    void SetPosition(physics::Vector2 p);

    engine::Ref<engine::SceneObject> transform;  // held by handle: the scene may drop the object first
    physics::Body* body = nullptr;
};
