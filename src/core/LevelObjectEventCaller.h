#pragma once

#include <string>

#include "core/LevelObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/anim/AnimationEvents.h"

// Forwards the animation events of an actor's scene object to the actor, whose record is not a component and
// so cannot receive them itself.
class LevelObjectEventCaller : public engine::Behaviour {
public:
    void SetLevelObject(LevelObject* actor) { levelObject = actor; }
    LevelObject* GetLevelObject() const { return levelObject.Get(); }

    // Called by a clip event; nothing happens while no actor is bound.
    void CallEvent(const std::string& eventName);

private:
    engine::Ref<LevelObject> levelObject;
};

REGISTER_COMPONENT(LevelObjectEventCaller);
// In the header for the same reason as the component: clip events name the method, not the file.
[[maybe_unused]] inline const bool gromble_callevent_event_of_LevelObjectEventCaller =
    ::engine::AnimationEvents::RegisterMethod<LevelObjectEventCaller>("CallEvent", &LevelObjectEventCaller::CallEvent);
