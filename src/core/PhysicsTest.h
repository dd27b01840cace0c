#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/PlayerObject.h"
#include "core/StaticObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "physics/CollisionInfo.h"
#include "physics/World.h"

// The physics engine's own test bench: a world built from the scene's objects, a capsule steered with the
// input axes (and a tap to jump), stepped at the engine's fixed rate and shown between steps, with every
// shape's outline drawn each frame. Nothing in the game depends on it.
//
// The scene objects it reads, found by name under its own object or at the top of the scene: "Environment",
// whose active children are the static ground; "Player", the capsule; "Enemy" and "Enemy2", falling bodies.
class PhysicsTest : public engine::Behaviour {
public:
    // Collision categories by id.
    enum class ObjecType { Environment = 0, Player = 1, Enemy = 2 };

    // Axis value 1 moves the capsule this fast, in units a second.
    static constexpr float MOVE_SPEED = 30.0f;
    static constexpr float JUMP_SPEED = 8.0f;
    // A touch that ends within this distance of where it began is a tap.
    static constexpr float TAP_SLOP_CM = 0.5f;

    void Awake() override;
    void Update() override;

    // One world step, with the jump asked for since the last one.
    void Run();
    // The capsule's contact callback: ground is a contact with the environment whose normal points up, steeper
    // than a wall.
    void PlayerCollisionCheck(const physics::CollisionInfo& info);

    std::unique_ptr<physics::World> world;
    std::vector<StaticObject> staticObjects;
    std::optional<PlayerObject> playerObject;
    float runTime = 0.0f;
    float prevTime = 0.0f;
    physics::Vector2 prevPosition;
    bool groundContact = false;
    float groundAngle = 0.0f;
    bool needJump = false;

private:
    engine::SceneObject* FindNode(std::string_view name) const;
    void BuildEnvironment();
    void BuildPlayer();
    void BuildEnemy(std::string_view name, bool continuous);
    // A dynamic body of mass 1 with the shape, at the object's position, of the type's category.
    physics::Body* NewDynamicBody(const engine::SceneObject& node, physics::Shape* shape, ObjecType type, int mask);
    void ReadTaps();

    // Where each finger down came down, in screen pixels.
    std::map<int, engine::Vector2> touchStarts;
};

REGISTER_COMPONENT(PhysicsTest);
