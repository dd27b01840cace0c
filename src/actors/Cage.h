#pragma once

#include "core/LevelObject.h"
#include "engine/scene/Ref.h"

namespace physics {
struct CollisionInfo;
}

// The rescue cage: it shows the next hero locked inside, and frees him into the run when the playing hero
// touches it. A cage that scrolls away unopened hands its hero back, so the next cage shows him again.
class Cage : public LevelObject {
public:
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void PostInit() override;
    void Unspawn() override;

    engine::SceneObject* GetPlayerSceneNode() const { return playerSceneNode.Get(); }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    engine::Ref<engine::SceneObject> playerNode;
    engine::Ref<engine::SceneObject> playerSceneNode;
};
