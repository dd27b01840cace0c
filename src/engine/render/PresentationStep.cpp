/*
 * Steps animators and particle systems from a single engine callback, with both frame deltas read
 * once so that all of them advance by the same times.
 */
#include "engine/render/PresentationStep.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void PresentationStep::Ensure() {
    // The static's initialiser runs once however often Ensure is called; a second registration
    // would advance everything twice a frame.
    static const bool registered = [] {
        Engine::Instance().AddAnimationStep(&PresentationStep::Run);
        return true;
    }();
    (void)registered;
}

void PresentationStep::Run() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    Animator::StepAll(scaled, unscaled);
    // By index: an event may add or remove systems.
    const auto& systems = ParticleSystem::All();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->FrameStep(scaled, unscaled);
}

}  // namespace engine
