#include "core/LevelObjectEventCaller.h"

#include "engine/anim/AnimationEvents.h"

REGISTER_ANIMATION_EVENT(LevelObjectEventCaller, CallEvent);

void LevelObjectEventCaller::CallEvent(const std::string& eventName) {
    if (LevelObject* actor = levelObject.Get()) actor->CallEvent(eventName);
}
