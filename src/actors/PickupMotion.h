#pragma once

#include "physics/Vector2.h"

namespace physics {
class Body;
}

// How medals and power-ups move: they wait among the static bodies and join the dynamic ones only while they fly.
namespace PickupMotion {

// The body to the dynamic tree, when it is in the static one.
void ToDynamicTree(physics::Body* body);
// The body back to the static tree, when it is in the dynamic one.
void ToStaticTree(physics::Body* body);
// Steers the body from `from` straight at the hero at speed. False, leaving the velocity as it was, while there is
// no living hero to fly to.
bool FlyToHero(physics::Body& body, physics::Vector2 from, float speed);

}  // namespace PickupMotion
