#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// Plays its object's particle system on real time, so an effect under a popup keeps sparkling while the game
// is paused (time scale 0). Time spent disabled is skipped rather than caught up in one jump.
class ParticleUnscaledTimeSimulator : public engine::Behaviour {
public:
    double lastTime = 0.0;  // real time of the last step, in seconds
    engine::Ref<engine::ParticleSystem> particle;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

REGISTER_COMPONENT(ParticleUnscaledTimeSimulator);
