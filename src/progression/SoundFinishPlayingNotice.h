#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/audio/AudioSource.h"

// Tells its owner once when the sound of its object has ended, then takes itself off.
class SoundFinishPlayingNotice : public engine::Behaviour {
public:
    std::function<void()> OnSoundFinish;
    engine::Ref<engine::AudioSource> audioSrc;

    void Awake() override;
    void Update() override;

private:
    bool told = false;
};

REGISTER_COMPONENT(SoundFinishPlayingNotice);
