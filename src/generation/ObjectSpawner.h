#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/LevelObject.h"
#include "core/LinkManager.h"
#include "core/LinkedList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

class Background;

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// The one service of the game scene that turns names into objects and keeps every live level object in one of
// two lists: the static ones, never stepped, and the dynamic ones that Game steps. Least form: the two lists,
// adoption of objects made elsewhere, the pass that retires marked objects, and effects made from their
// templates; definitions, pools, sections and the spawn window come with the spawner itself.
class ObjectSpawner : public engine::Behaviour {
public:
    using LevelObjectList = LinkedList<LevelObject*>;

    // None until the game scene's spawner wakes.
    static ObjectSpawner* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // --- start-up and environments ---
    void Init() {}
    // Starts the warm-up of the pools, one pool a frame.
    void DelayInit() {}
    void LoadEnvironment(const std::string& name) { (void)name; }
    void ChangeEnvironment(const std::string& name) { (void)name; }
    // The layered background of an environment; none while no background template exists.
    Background* SpawnBackground(const std::string& name) {
        (void)name;
        return nullptr;
    }

    // --- effects ---
    // A scene object from the effect template of that name under "Templates" (an empty one named so when there
    // is none), placed under parent when given.
    engine::SceneObject* SpawnSceneNode(std::string_view name, engine::Transform* parent = nullptr);
    void DestroySceneNode(engine::SceneObject* node);

    // --- the live lists ---
    // Once a frame: objects marked for unspawn leave.
    void Run();
    // Lists an object made without the spawner, so that it is stepped and retired like the others.
    void ManageLevelObject(LevelObject* levelObject);
    void InsertLevelObjectToList(LevelObject* levelObject);
    void AddToPendingUnspawnList(LevelObject& levelObject);
    LevelObjectList& GetStaticLevelObjectList() { return staticLevelObjects; }
    LevelObjectList& GetDynamicLevelObjectList() { return dynamicLevelObjects; }
    // A restart: every listed object is marked and unspawned.
    void Reset();

private:
    void UnspawnPending();

    inline static engine::Ref<ObjectSpawner> instance;

    LinkManager<LevelObject*> levelObjectLinkManager;
    LevelObjectList staticLevelObjects;
    LevelObjectList dynamicLevelObjects;
    std::vector<LevelObject*> pendingUnspawnLevelObjects;
};

REGISTER_COMPONENT(ObjectSpawner);
