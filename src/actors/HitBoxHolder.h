#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/anim/AnimatedFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class SceneObject;
class Transform;
}

// A rectangle an actor's animation switches and sizes (a blast growing and fading): its clips drive
// "HitBoxHolder.isEnabled", "HitBoxHolder.min.x" and so on, and the actor reads them each step for its body.
class HitBoxHolder : public engine::Behaviour {
public:
    bool isEnabled = false;
    physics::Vector2 min;
    physics::Vector2 max;

    // Fields: "isEnabled", "min" and "max" ([x, y]), the rest before any clip plays.
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(HitBoxHolder);
REGISTER_ANIMATED_BOOL(HitBoxHolder, "isEnabled", [](HitBoxHolder& h, bool v) { h.isEnabled = v; });
REGISTER_ANIMATED_FLOAT(HitBoxHolder, "min.x", [](HitBoxHolder& h, float v) { h.min.x = v; });
REGISTER_ANIMATED_FLOAT(HitBoxHolder, "min.y", [](HitBoxHolder& h, float v) { h.min.y = v; });
REGISTER_ANIMATED_FLOAT(HitBoxHolder, "max.x", [](HitBoxHolder& h, float v) { h.max.x = v; });
REGISTER_ANIMATED_FLOAT(HitBoxHolder, "max.y", [](HitBoxHolder& h, float v) { h.max.y = v; });

// Names the animated part of an actor that hurts (a swung hammer): the actor follows hitObject's transform
// while its clips hold "HitObjectTrackerHolder.isEnabled" on.
class HitObjectTrackerHolder : public engine::Behaviour {
public:
    bool isEnabled = false;
    // The part's object; its transform is the tracked one.
    engine::Ref<engine::SceneObject> hitObject;

    // The named part, found on first use: a template builds an object's children after its components.
    engine::Transform* GetHitObject();
    // Fields: "isEnabled", and "hitObject", the path of the part below this object ("" is the object itself).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string hitObjectPath;
    bool hasPath = false;
};

REGISTER_COMPONENT(HitObjectTrackerHolder);
REGISTER_ANIMATED_BOOL(HitObjectTrackerHolder, "isEnabled", [](HitObjectTrackerHolder& h, bool v) { h.isEnabled = v; });
