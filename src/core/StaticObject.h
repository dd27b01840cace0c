#pragma once

#include <vector>

#include "physics/Matrix3x3.h"
#include "physics/Vector2.h"

namespace engine {
class Transform;
}

// A piece of the physics test scene's ground, read from a scene object: its name says the shape (a unit box for
// "Box", a one-way unit line for "Line", else a unit circle) and its transform places it.
class StaticObject {
public:
    explicit StaticObject(const engine::Transform& transform);

    // The world points, which a shape may use in place without copying: they stay put while this object lives.
    const std::vector<physics::Vector2>& GetPoints() const { return points; }

    std::vector<physics::Vector2> origPoints;
    std::vector<physics::Vector2> points;
    int numPoints = 0;
    physics::Matrix3x3 matrix = physics::Matrix3x3::identity();
    physics::Matrix3x3 transformMatrix = physics::Matrix3x3::identity();
    physics::Vector2 translation;
    physics::Vector2 scale{1.0f, 1.0f};
    physics::Vector2 skew;
    float rotation = 0.0f;  // radians
    bool isOneWay = false;
    float radius = 0.0f;
};
