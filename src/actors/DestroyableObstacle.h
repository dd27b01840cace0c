#pragma once

#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"

namespace physics {
struct CollisionInfo;
}

// A crate in the hero's way. He bursts it by running into it; on a device that can afford the effect its
// planks fly apart where it stood, and the burst goes on by itself after the crate has left the run.
class DestroyableObstacle : public LevelObject {
public:
    void SetSceneNode(engine::SceneObject* node) override;
    void SwapSceneNode(engine::SceneObject* next) override;
    void SetupBody() override;
    virtual void Explode();

    engine::SceneObject* GetExplodeNode() const { return ExplodeNode.Get(); }
    engine::SceneObject* GetDisplayNode() const { return DisplayNode.Get(); }

private:
    void FindNodes();
    void CollisionCheck(const physics::CollisionInfo& info);

    engine::Ref<engine::SceneObject> ExplodeNode;
    engine::Ref<engine::SceneObject> DisplayNode;
};

class DestroyableObstacleDef : public ObjectDef {};
REGISTER_OBJECT_DEF(DestroyableObstacleDef);
