#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// A looping sound placed in the level that follows an object: it starts once a living hero is in the run,
// holds while a menu is shown, and fades away once the hero has passed what it follows (or that is gone),
// after which it removes itself.
class DynamicAudioSource : public engine::Behaviour {
public:
    enum class Status : int { IDLE = 0, PLAY = 1, PAUSE = 2, UNPAUSE = 3 };

    // Fields: "targetToFollow" (a path from this object; ".." goes up), "timeToSilent" (seconds, 1).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnPostRender() override;

    Status GetStatus() const { return status; }
    bool IsBeginSilent() const { return isBeginSilent; }

    engine::Ref<engine::SceneObject> targetToFollow;
    engine::Ref<engine::AudioSource> audioSource;
    float timeToSilent = 1.0f;

private:
    std::string targetPath;
    Status status = Status::IDLE;
    float timer = 0.0f;
    bool isBeginSilent = false;
};

REGISTER_COMPONENT(DynamicAudioSource);
