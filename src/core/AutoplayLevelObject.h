#pragma once

#include "core/LevelObject.h"

// An actor without logic of its own: its scene object plays an animation whose end unspawns it.
class AutoplayLevelObject : public LevelObject {
public:
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
};
