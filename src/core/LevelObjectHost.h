#pragma once

#include <string_view>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace physics {
class Body;
class Shape;
}  // namespace physics

// What a level object asks of the run it lives in: the physics world's pools and membership, the screen's right
// edge and the camera's right-bound arrows. Game serves these during play; tools and tests install their own.
// One host is current at a time; level objects reach it when they build, step and retire.
class LevelObjectHost {
public:
    virtual ~LevelObjectHost();

    // A body or shape from the world's pool; none when the pool is exhausted.
    virtual physics::Body* GetBody() = 0;
    virtual physics::Shape* GetShape() = 0;
    virtual void ReturnShape(physics::Shape* shape) = 0;
    virtual void ReturnBody(physics::Body* body) = 0;
    // Removing hands the body and its shapes back to the world's pools.
    virtual void AddBody(physics::Body* body) = 0;
    virtual void RemoveBody(physics::Body* body) = 0;

    virtual float GetScreenRight() const = 0;
    // A scene object made from the named effect template, hung on the camera's right bound; none when it
    // cannot be made.
    virtual engine::Transform* AddCameraRightBoundArrow(std::string_view templateName) = 0;
    // Takes back a scene object that AddCameraRightBoundArrow handed out.
    virtual void UnspawnSceneNode(engine::SceneObject& sceneNode);

    static LevelObjectHost* Current() { return current; }
    // Installs a host (none: level objects run without a world). Returns the one it replaces.
    static LevelObjectHost* SetCurrent(LevelObjectHost* host);

private:
    static inline LevelObjectHost* current = nullptr;
};
