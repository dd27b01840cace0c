/*
 * Passes a clip's event name to the bound actor, if any.
 */
#include "core/LevelObjectEventCaller.h"

void LevelObjectEventCaller::CallEvent(const std::string& eventName) {
    if (LevelObject* actor = levelObject.Get()) actor->CallEvent(eventName);
}
