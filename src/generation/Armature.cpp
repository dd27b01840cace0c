#include "generation/Armature.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

void Armature::SetAnimatedNode(engine::SceneObject* node) { animatedNode = node; }

engine::Animator* Armature::GetAnimator() const {
    engine::SceneObject* node = animatedNode ? animatedNode.Get() : &Owner();
    return node->GetComponent<engine::Animator>();
}

bool Armature::Play(std::string_view animation, int times, float fadeInTime, int onLayer) {
    engine::Animator* animator = GetAnimator();
    if (animator == nullptr) {
        engine::Log::Warning("[Armature] " + Owner().Name() + " has no animator to play " + std::string(animation));
        return false;
    }
    // A finished play froze the animator on its last pose; a new one moves again.
    if (complete) animator->SetSpeed(heldSpeed);
    const bool started = fadeInTime > 0.0f ? animator->CrossFade(animation, fadeInTime, onLayer)
                                           : animator->Play(animation, onLayer, 0.0f);
    if (!started) return false;
    animationName = std::string(animation);
    layer = onLayer;
    playTimes = times;
    playsDone = 0;
    playing = true;
    complete = false;
    return true;
}

void Armature::AddEventListener(std::string_view type, Listener listener) {
    listeners.emplace_back(std::string(type), std::move(listener));
}

void Armature::Fire(std::string_view type) {
    const Event event{std::string(type), animationName, layer, playsDone};
    // A copy: a listener may add listeners or start another animation.
    const auto heard = listeners;
    for (const auto& [wanted, listener] : heard) {
        if (wanted == type) listener(event);
    }
}

void Armature::LateUpdate() {
    engine::Animator* animator = GetAnimator();
    if (!playing || animator == nullptr) return;
    // While fading in, the animation is the layer's next state.
    const engine::AnimatorStateInfo info = animator->IsInTransition(layer) ? animator->GetNextAnimatorStateInfo(layer)
                                                                            : animator->GetCurrentAnimatorStateInfo(layer);
    if (!info.IsName(animationName)) return;  // the animator has not started it yet
    const int passes = static_cast<int>(std::floor(info.normalizedTime));
    while (playing && playsDone < passes) {
        ++playsDone;
        Fire(LOOP_COMPLETE);
        if (playTimes > 0 && playsDone >= playTimes) {
            playing = false;
            complete = true;
            // Hold the end of the last pass rather than wrapping to the start of another.
            heldSpeed = animator->Speed();
            animator->SetSpeed(0.0f);
            animator->Play(animationName, layer, std::nextafter(1.0f, 0.0f));
            Fire(COMPLETE);
        }
    }
}
