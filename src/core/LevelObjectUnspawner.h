#pragma once

#include "core/LevelObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/anim/AnimationEvents.h"

// Lets an animation end the life of what it plays on: the bound actor is marked for the spawner's next pass,
// and a scene object that no actor owns simply goes.
class LevelObjectUnspawner : public engine::Behaviour {
public:
    void SetLevelObject(LevelObject* actor) { levelObject = actor; }
    LevelObject* GetLevelObject() const { return levelObject.Get(); }

    // Called by a clip event.
    void Unspawn();

private:
    engine::Ref<LevelObject> levelObject;
};

REGISTER_COMPONENT(LevelObjectUnspawner);
// In the header for the same reason as the component: clip events name the method, not the file.
[[maybe_unused]] inline const bool gromble_unspawn_event_of_LevelObjectUnspawner =
    ::engine::AnimationEvents::RegisterMethod<LevelObjectUnspawner>("Unspawn", &LevelObjectUnspawner::Unspawn);
