#include "ui/ParticleUnscaledTimeSimulator.h"

#include "engine/scene/Time.h"

void ParticleUnscaledTimeSimulator::Awake() { particle = GetComponent<engine::ParticleSystem>(); }

void ParticleUnscaledTimeSimulator::OnEnable() { lastTime = engine::Time::RealtimeSinceStartup(); }

void ParticleUnscaledTimeSimulator::Update() {
    const double now = engine::Time::RealtimeSinceStartup();
    // The system with its children, carried on from where it is; simulating leaves it paused, so the frame's own
    // scaled step does not move it a second time.
    if (engine::ParticleSystem* system = particle.Get()) {
        system->Simulate(static_cast<float>(now - lastTime), true, false);
    }
    lastTime = now;
}
