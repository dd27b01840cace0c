#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "generation/BackgroundLayer.h"

class GameCamera;

namespace engine {
class Transform;
}
namespace physics {
class Body;
struct CollisionInfo;
}

// The background of an environment: it follows the camera sideways while each of its layers moves against it
// at its own parallax factor, far layers slowly and near ones quickly. Layers may carry sensor boxes the
// physics world reports contacts with (the game's water).
class Background : public engine::Behaviour {
public:
    using PhysicsObjectInfo = ::PhysicsObjectInfo;
    // A sensor body in the physics world, following a scene object of the background.
    struct PhysicsObject {
        physics::Body* body = nullptr;
        engine::Transform* transform = nullptr;
        std::string name;
    };
    using CollisionNotify = std::function<void(const physics::CollisionInfo&)>;

    engine::Transform* cachedTransform = nullptr;
    engine::Ref<GameCamera> gameCamera;
    std::vector<BackgroundLayerProcessor*> layerProcessors;
    engine::Ref<Background> subBackground;
    std::vector<PhysicsObject> physicsObjects;

    // The layers the template lists: each one above the renderer's shader level of detail is switched off and
    // left out, each faulty one too (logged); the rest are initialised and their sensors join the world.
    void Awake() override;
    void OnDestroy() override;

    // Once a frame after the physics steps: follow the camera, move the layers, carry the sensors along.
    void Run(float dt);
    void SetGameCamera(GameCamera* camera);
    // Every sensor of that name reports its contacts to the callback.
    void SetCollisionNotifyCallback(const std::string& name, const CollisionNotify& callback);
    void Reset();
    // Takes the sensors out of the world and retires the background with its scene object.
    void Kill();
    void SetSubBackground(Background* background);
    Background* GetSubBackground() const { return subBackground.Get(); }

    // "layerProcessors": paths of the layers' objects under the background's own.
    void ReadFields(const nlohmann::json& fields) override;

private:
    void AddPhysicObjects(const BackgroundLayerProcessor& layer);
    void RemovePhysicObjects();

    std::vector<std::string> layerPaths;
};

REGISTER_COMPONENT(Background);
