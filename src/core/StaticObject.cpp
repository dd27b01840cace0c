/*
 * Turns a scene transform into world-space collision points once, at construction, so later moves
 * are not followed. The object's name picks the outline: a unit square, a one-way segment or a
 * single point with a radius.
 */
#include "core/StaticObject.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

StaticObject::StaticObject(const engine::Transform& transform) {
    const engine::Vector3 position = transform.Position();
    const engine::Vector3 localScale = transform.LocalScale();
    translation = {position.x, position.y};
    scale = {localScale.x, localScale.y};
    rotation = transform.Rotation() * 0.017453292f;
    transformMatrix = physics::Matrix3x3::TRS(translation, rotation, scale);

    const std::string& name = transform.Owner().Name();
    // A name holding both words gives a box.
    if (name.find("Box") != std::string::npos) {
        origPoints = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    } else if (name.find("Line") != std::string::npos) {
        origPoints = {{-0.5f, 0.0f}, {0.5f, 0.0f}};
        isOneWay = true;
    } else {
        origPoints = {{0.0f, 0.0f}};
        radius = 1.0f;
    }
    numPoints = static_cast<int>(origPoints.size());
    points.reserve(origPoints.size());
    for (const physics::Vector2& local : origPoints) points.push_back(transformMatrix.MultiplyPoint(local));
}
