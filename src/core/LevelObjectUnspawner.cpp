/*
 * Marks a bound actor for retirement, or destroys the owner directly.
 */
#include "core/LevelObjectUnspawner.h"

void LevelObjectUnspawner::Unspawn() {
    if (LevelObject* actor = levelObject.Get()) {
        actor->MarkUnspawn();
    } else {
        Owner().Destroy();
    }
}
