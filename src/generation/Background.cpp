/*
 * Drives an environment's parallax layers and the sensor bodies tied to them. Awake turns the
 * template's paths into layers, drops the unusable ones and adds the sensors to the game.
 * SetGameCamera has to follow, since without a camera Run moves no layer. Each Run hands the
 * camera's x to the layers and only then copies the followed objects' positions into the bodies,
 * so the sensors match what has just moved. A sub-background is chained behind with the same
 * camera and frame time.
 */
#include "generation/Background.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GameCamera.h"
#include "engine/platform/Log.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "physics/Body.h"
#include "physics/Shape.h"

void Background::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto found = fields.find("layerProcessors"); found != fields.end() && found->is_array()) {
        for (const auto& path : *found) {
            if (path.is_string()) layerPaths.push_back(path.get<std::string>());
        }
    }
}

void Background::Awake() {
    cachedTransform = &GetTransform();
    physicsObjects.clear();
    subBackground.Reset();
    layerProcessors.clear();
    const int maximumLOD = engine::ShaderGlobals::MaximumLOD();
    for (const std::string& path : layerPaths) {
        engine::SceneObject* node = Owner().FindChild(path);
        BackgroundLayerProcessor* layer = node != nullptr ? node->GetComponent<BackgroundLayerProcessor>() : nullptr;
        if (layer == nullptr) {
            engine::Log::Error("[Background] \"" + Owner().Name() + "\" lists no layer at \"" + path + "\"");
            continue;
        }
        // Too demanding for this device: it costs nothing from now on.
        if (layer->LevelOfDetailRequire > maximumLOD) {
            node->SetActive(false);
            continue;
        }
        layerProcessors.push_back(layer);
    }
    std::vector<BackgroundLayerProcessor*> kept;
    kept.reserve(layerProcessors.size());
    for (BackgroundLayerProcessor* layer : layerProcessors) {
        // A group initialises its members; one listed after its group is not initialised again.
        auto* discrete = dynamic_cast<BackgroundLayerDiscrete*>(layer);
        // Init clears multiOption, so running it on a member after its group would cut the link
        // the group has just made. A member listed before its group is initialised here and once
        // more by the group.
        if (discrete == nullptr || discrete->multiOption == nullptr) layer->Init();
        if (layer->IsRefused()) {
            layer->Owner().SetActive(false);
            continue;
        }
        // Done before group members are dropped from the list below, so a listed member still gets
        // its own sensors.
        AddPhysicObjects(*layer);
        kept.push_back(layer);
    }
    // Group members run once, by their group, however the template lists them.
    std::erase_if(kept, [](BackgroundLayerProcessor* layer) {
        auto* discrete = dynamic_cast<BackgroundLayerDiscrete*>(layer);
        return discrete != nullptr && discrete->multiOption != nullptr;
    });
    layerProcessors = std::move(kept);
    if (Game* game = Game::Instance()) {
        for (const PhysicsObject& sensor : physicsObjects) game->AddBody(sensor.body);
    }
}

void Background::AddPhysicObjects(const BackgroundLayerProcessor& layer) {
    Game* game = Game::Instance();
    if (game == nullptr) return;
    for (const PhysicsObjectInfo& info : layer.physicsObjectInfos) {
        // An empty path follows the layer itself; any other is looked up from the background's
        // object, not from the layer's.
        engine::SceneObject* follow = info.transform.empty() ? &layer.Owner() : Owner().FindChild(info.transform);
        if (follow == nullptr) {
            engine::Log::Error("[Background] Sensor \"" + info.name + "\" of \"" + layer.Owner().Path() +
                               "\" follows no object at \"" + info.transform + "\"; left out");
            continue;
        }
        physics::Body* body = game->GetBody();
        physics::Shape* shape = game->GetShape();
        body->Setup();
        shape->SetupBox({info.min.x, info.min.y}, {info.max.x, info.max.y}, 0.0f);
        body->AddShape(shape);
        // A provisional place. The body starts disabled, and Run gives it the followed object's
        // position before it can enable it.
        const engine::Vector3 at = layer.GetTransform().LocalPosition();
        body->SetPosition({at.x, at.y});
        body->SetGravityScale(0.0f);
        body->SetCategory(Game::BACKGROUND);
        body->SetMask(Game::PLAYER | Game::ENEMY);
        body->SetSensor(true);
        body->SetEnabled(false);
        body->SetStatic(false);
        physicsObjects.push_back({body, &follow->GetTransform(), info.name});
    }
}

// Emptying the list makes a second call do nothing, which Kill relies on: it calls this first, and
// OnDestroy calls it again.
void Background::RemovePhysicObjects() {
    if (Game* game = Game::Instance()) {
        for (const PhysicsObject& sensor : physicsObjects) game->RemoveBody(sensor.body);
    }
    physicsObjects.clear();
}

void Background::OnDestroy() {
    // Destroyed with its scene rather than killed: its sensors must not outlive the objects they follow.
    RemovePhysicObjects();
}

void Background::Run(float dt) {
    if (GameCamera* camera = gameCamera.Get()) {
        const float x = camera->GetDisplayPosition().x;
        engine::Transform& transform = *cachedTransform;
        transform.SetLocalPosition({x, transform.LocalPosition().y, 0.0f});
        for (BackgroundLayerProcessor* layer : layerProcessors) layer->Run(dt, x);
    }
    for (const PhysicsObject& sensor : physicsObjects) {
        const engine::Vector3 at = sensor.transform->Position();
        sensor.body->SetPosition({at.x, at.y});
        // Switching the followed object off disables its sensor from the next Run on.
        sensor.body->SetEnabled(sensor.transform->Owner().ActiveSelf());
    }
    // The chain is followed recursively, so it must never lead back to this background.
    if (Background* sub = subBackground.Get()) sub->Run(dt);
}

// Has to come after Awake: before it there are no layers to receive the camera, and the base Init
// of a layer drops the camera it held.
void Background::SetGameCamera(GameCamera* camera) {
    gameCamera = camera;
    for (BackgroundLayerProcessor* layer : layerProcessors) layer->SetCamera(camera);
    if (Background* sub = subBackground.Get()) sub->SetGameCamera(camera);
}

// Reaches only sensors that exist now, so it too belongs after Awake. An unknown name changes
// nothing.
void Background::SetCollisionNotifyCallback(const std::string& name, const CollisionNotify& callback) {
    for (const PhysicsObject& sensor : physicsObjects) {
        if (sensor.name == name) sensor.body->SetCollisionNotifyCallback(callback);
    }
}

// The sensors stay where they are until the next Run carries them along.
void Background::Reset() {
    for (BackgroundLayerProcessor* layer : layerProcessors) layer->Reset();
}

void Background::Kill() {
    RemovePhysicObjects();
    Owner().Destroy();
}

void Background::SetSubBackground(Background* background) {
    // The camera handed over may still be null; a later SetGameCamera is passed on. Giving null
    // here only unlinks the old sub-background and does not destroy it.
    subBackground = background;
    if (background != nullptr) background->SetGameCamera(gameCamera.Get());
}
