#pragma once

#include "physics/Vector2.h"

namespace physics {

class Shape;
struct CollisionPair;

struct CollisionPairNode {
    CollisionPair* value = nullptr;
    CollisionPairNode* next = nullptr;
    CollisionPairNode* prev = nullptr;
};

// One touching pair of shapes, lower pool id first. It sits in three lists at once:
// the active list and the contact list of each of its shapes. Its list nodes live in
// the pair itself, so a contact that begins or ends links and unlinks them without
// taking or giving back anything.
struct CollisionPair {
    Shape* shapeA = nullptr;
    Shape* shapeB = nullptr;
    float existingTime = 0.0f;
    Vector2 normal;  // from shapeA towards shapeB
    Vector2 hitOffsetA;
    Vector2 hitOffsetB;
    int key = 0;
    int frameId = 0;
    // Its place in the active list, in shape A's and in shape B's contact list; a node
    // whose value is null is in no list.
    CollisionPairNode nodes[3];
};

}  // namespace physics
