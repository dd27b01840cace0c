#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"

namespace physics {
struct CollisionInfo;
}

// A slab that gives way under the characters on it: it holds while it gathers their push, then drops with
// them still standing on it, until the spawner retires it below the screen.
class FallingPlatform : public LevelObject {
public:
    // How much harder a character running across pushes than one standing still, per unit of speed.
    static constexpr float MOVING_IMPULSE_SCALE = 2.5f;
    static constexpr float FALLING_MASS = 10.0f;

    float fallImpulse = 0.0f;
    float curImpulse = 0.0f;
    bool isFalling = false;
    float contactForce = 0.0f;

    void Reset() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void SetupBody() override;
    void Run(float dt) override;

private:
    void CollisionCheck(const physics::CollisionInfo& info);
};

class FallingPlatformDef : public ObjectDef {
public:
    float fallImpulse = 0.0f;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(FallingPlatformDef);
