#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}

namespace physics {
struct CollisionInfo;
}

class BulletEaterDef : public ObjectDef {
public:
    std::string explosionPath;
    float explosionScale = 1.0f;
    std::vector<float> growScales;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(BulletEaterDef);

// A big mouth on the ground that swallows every hit by growing a size, bursts when hit once more after its
// largest size, and kills the hero who runs into it unless he is invincible, which removes it instead.
class BulletEater : public LevelObject {
public:
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void Run(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    // True when the hit made it burst; false while it still grows, and once it is gone.
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    // Mirrors the picture only: it keeps no direction.
    void SetDirection(int value);

    int GetGrowLevel() const { return growLevel; }
    int GetNextGrowLevel() const { return nextGrowLevel; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    // Fields in their declared order.
    engine::Ref<engine::SceneObject> displayNode;
    float explosionScale = 1.0f;
    std::string explosionPath;
    std::vector<float> growScales;
    int growLevel = -1;
    int nextGrowLevel = -1;
    int maxGrowLevel = -1;
};
