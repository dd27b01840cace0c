#include "core/LevelObjectUnspawner.h"

#include "engine/anim/AnimationEvents.h"

REGISTER_ANIMATION_EVENT(LevelObjectUnspawner, Unspawn);

void LevelObjectUnspawner::Unspawn() {
    if (LevelObject* actor = levelObject.Get()) {
        actor->MarkUnspawn();
    } else {
        Owner().Destroy();
    }
}
